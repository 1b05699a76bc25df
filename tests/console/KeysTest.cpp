// Keys: codes, names, the waiting and typed-ahead model, LKILL, time and sound.

#include "ConsoleFixture.h"
#include "console/KeyNames.h"

namespace veldo::test {
namespace {

using KeysTest = ConsoleTest;

// Checks the table of key names and codes, then how the console takes keys from mem. Keys queued
// with press or type are meant for a wait, while pressAhead and typeAhead make them visible to a
// poll at once, and waitKey, keyNoWait, flushKeys and LKILL are tested against that difference.
// LKILL keeps its armed and requested state from one call to the next, so the order of its calls
// matters. The clock, the sounds and the stop exception follow.
TEST(KeyNames, CharactersAndNamesGiveThePcCodes) {
  struct Case {
    const char* name;
    key::Code code;
  };
  // The high byte is the scan code and the low byte the character: Enter is scan 0x1C with
  // character 0x0D, and F1 is scan 0x3B with no character. Names are matched in any case.
  const Case cases[] = {
      {"Esc", 0x011B},    {"Enter", 0x1C0D}, {"F1", 0x3B00},    {"F10", 0x4400},
      {"Up", 0x4800},     {"pgdn", 0x5100},  {"Del", 0x5300},   {"Ctrl-K", 0x250B},
      {"ctrl-c", 0x2E03}, {"Alt-W", 0x1100}, {"ALT-S", 0x1F00}, {"Backspace", 0x0E08},
      {"Tab", 0x0F09},    {"Home", 0x4700},  {"Ins", 0x5200},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(keyByName(c.name).has_value()) << c.name;
    EXPECT_EQ(*keyByName(c.name), c.code) << c.name;
  }
  EXPECT_FALSE(keyByName("F11"));
  EXPECT_FALSE(keyByName("Ctrl-1"));
  EXPECT_FALSE(keyByName("Banana"));
  // The same key with and without shift: the scan code 0x1E is shared, and only the character byte
  // changes from 0x61 to 0x41.
  EXPECT_EQ(keyForChar('a'), 0x1E61);
  EXPECT_EQ(keyForChar('A'), 0x1E41);
  EXPECT_EQ(keyForChar('1'), 0x0231);
  EXPECT_EQ(keyForChar(' '), 0x3920);
  EXPECT_EQ(keyForChar('?'), 0x353F);
  EXPECT_EQ(keyForChar('\n'), key::Enter);
  EXPECT_EQ(keyName(key::ctrl('K')), "Ctrl-K");
  EXPECT_EQ(keyName(key::alt('W')), "Alt-W");
  EXPECT_EQ(keyName(key::PgUp), "PgUp");
  EXPECT_EQ(*keyByName(keyName(key::F7)), key::F7);
}

TEST_F(KeysTest, WaitKeySetsLastKeyAndShowsTheScreenFirst) {
  mem->press(key::F3);
  // The count of screen updates must rise during the wait, since the user has to see the prompt
  // before answering it.
  const int shown = mem->presents;
  EXPECT_EQ(con->waitKey(), key::F3);
  EXPECT_GT(mem->presents, shown);
  EXPECT_EQ(con->lastKey, key::scan::F3);
  EXPECT_EQ(con->lastKeyCode, key::F3);
}

TEST_F(KeysTest, RunningOutOfKeysStopsInsteadOfHanging) {
  // With the queue empty a wait could never end, so it throws ProgramStop with a status other than
  // 0.
  try {
    con->waitKey();
    FAIL() << "no stop";
  } catch (const ProgramStop& s) {
    EXPECT_NE(s.status, 0);
  }
}

TEST_F(KeysTest, KeyNoWaitSeesOnlyKeysTypedAhead) {
  mem->type("a");
  EXPECT_EQ(con->keyNoWait(), 0);  // typed when the program waits, not yet
  mem->clearKeys();
  mem->pressAhead(key::Down);
  EXPECT_EQ(con->keyNoWait(), key::Down);
  EXPECT_EQ(con->lastKey, key::scan::Down);
  EXPECT_EQ(con->keyNoWait(), 0);
}

TEST_F(KeysTest, AProgramThatOnlyPollsStillGetsItsKey) {
  mem->type("z");
  key::Code k = 0;
  // The limit on polls ends the loop if the key is never delivered, so the test fails instead of
  // hanging.
  int polls = 0;
  while ((k = con->keyNoWait()) == 0 && polls < 1000000) ++polls;
  EXPECT_EQ(k, keyForChar('z'));
}

TEST_F(KeysTest, FlushKeysDiscardsAtMostTwentyWaitingKeys) {
  // 20 of the 25 keys are dropped, which leaves 5, and lastKey does not record the dropped ones.
  for (int i = 0; i < 25; ++i) mem->pressAhead(keyForChar('x'));
  con->lastKey = 0;
  con->flushKeys();
  EXPECT_EQ(mem->pendingKeys(), 5u);
  EXPECT_EQ(con->lastKey, 0);
}

TEST_F(KeysTest, LkillIsQuietUntilArmed) {
  mem->pressAhead(key::ctrl('K'));
  EXPECT_FALSE(con->LKILL(0));  // disarmed at start: the key stays
  EXPECT_EQ(mem->pendingKeys(), 1u);
  // 1 arms the check, 0 polls it and -1 disarms it. The Ctrl-K left in the queue is found by the
  // first armed poll; the request then holds with no key waiting, until -1 clears it.
  EXPECT_FALSE(con->LKILL(1));
  EXPECT_TRUE(con->LKILL(0));
  EXPECT_TRUE(con->LKILL(0));  // stays requested
  EXPECT_FALSE(con->LKILL(-1));
  EXPECT_FALSE(con->LKILL(0));
}

TEST_F(KeysTest, LkillConsumesKeysTypedDuringTheComputation) {
  con->LKILL(1);
  mem->typeAhead("SHOW\n");
  EXPECT_FALSE(con->LKILL(0));
  EXPECT_EQ(mem->pendingKeys(), 0u);  // not taken as the next command
  // At most 20 keys per poll.
  for (int i = 0; i < 22; ++i) mem->pressAhead(keyForChar('a'));
  // This is the 23rd key. The first poll takes 20 of the letters, and the second takes the other 2
  // and then reaches Ctrl-K.
  mem->pressAhead(key::ctrl('K'));
  EXPECT_FALSE(con->LKILL(0));
  EXPECT_TRUE(con->LKILL(0));
}

TEST_F(KeysTest, LkillSeesCtrlKPressedDuringTheComputationButLeavesTheRest) {
  // A key meant for the next prompt is not eaten; a Ctrl-K next in line stops.
  con->LKILL(1);
  mem->type("E");
  EXPECT_FALSE(con->LKILL(0));
  EXPECT_EQ(mem->pendingKeys(), 1u);
  mem->clearKeys();
  mem->press(key::ctrl('K'));
  EXPECT_TRUE(con->LKILL(0));
  con->LKILL(-1);
}

TEST_F(KeysTest, TimeOfDayInThePcForm) {
  // 13:45:07.42 counted in hundredths of a second since midnight, which is 4950742.
  mem->setClock(((13L * 60 + 45) * 60 + 7) * 100 + 42);
  int hm = 0, sh = 0;
  con->getTime(hm, sh);
  // Each result packs two values into one number: hour and minute give 3373, and second and
  // hundredths give 1834.
  EXPECT_EQ(hm, 13 * 256 + 45);
  EXPECT_EQ(sh, 7 * 256 + 42);
}

TEST_F(KeysTest, SoundAndPause) {
  con->beep();
  ASSERT_EQ(mem->sounds.size(), 1u);
  EXPECT_EQ(mem->sounds[0], std::make_pair(60, 1000));
  con->pause(60, 1000);
  EXPECT_EQ(mem->sounds.size(), 1u);  // no sound
  EXPECT_EQ(mem->sleptHundredths, 10);
}

TEST_F(KeysTest, StopThrowsTheStopText) {
  try {
    con->stop("EXIT");
  } catch (const ProgramStop& s) {
    EXPECT_EQ(s.stopText, "EXIT");
    EXPECT_EQ(s.status, 0);
  }
}

}  // namespace
}  // namespace veldo::test
