/*
 * Checks how single keys are read: waiting for one, taking those already waiting, and mapping scan
 * codes to movements. Each test queues keys in the memory console, calls the routine and compares
 * the returned codes, the screen and the keys left over. The order of queuing matters, because a
 * Ctrl-C takes the next key as the answer to its question. Screens that exist only during a wait
 * are captured by a hook set before the call.
 */
#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "forms/Keyboard.h"

namespace veldo {
namespace {

class KeyboardTest : public test::FormsTest {};

TEST_F(KeyboardTest, KbdinGivesCharacterAndScanCode) {
  mem->press(key::F3);
  mem->type("a");
  int ch = -1, scan = -1;
  KBDIN(*con, ch, scan);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, key::scan::F3);
  EXPECT_EQ(con->lastKey, key::scan::F3);
  // Here lastKey itself is the output argument, and it must still end up with the scan code of the
  // key.
  KBDIN(*con, ch, con->lastKey);
  EXPECT_EQ(ch, 'a');
  EXPECT_EQ(con->lastKey, 30);
}

TEST_F(KeyboardTest, CtrlCAsksAndNoGoesOnWaiting) {
  // The first wait takes Ctrl-C and the second belongs to the question, so the capture shows the
  // window while it is open.
  captureAtWaitNumber(2);
  mem->press(key::ctrl('C'));
  mem->type("nx");
  int ch = 0, scan = 0;
  KBDIN(*con, ch, scan);
  EXPECT_EQ(ch, 'x');
  ASSERT_TRUE(captured);
  // The yes/no window of a 30-character text: columns 22..55, text at row 12, column 24.
  EXPECT_EQ(text(*captured, 12, 24, 30), "EXIT TO SYSTEM - are you sure?");
  // Twelve characters centred in columns 22 to 55 leave 11 columns on either side, hence column
  // 33.
  EXPECT_EQ(text(*captured, 14, 33, 12), "PRESS Y OR N");
  EXPECT_EQ(row(12, 24, 30), std::string(30, ' '));  // closed again
}

TEST_F(KeyboardTest, CtrlCYesEndsTheRun) {
  mem->press(key::ctrl('C'));
  mem->type("y");
  try {
    key::Code k = KBDIN(*con);
    FAIL() << "returned " << k;
  } catch (const ProgramStop& s) {
    EXPECT_EQ(s.stopText, "CONTROL-C EXIT");
    // Status 0 tells this exit apart from the status 3 of a run that has no keys left.
    EXPECT_EQ(s.status, 0);
  }
}

TEST_F(KeyboardTest, BlinkingCursorBlinksWhileWaitingAndIsRemovedAfter) {
  con->writeText(4, 10, "Q");
  con->setCursor(4, 10);
  mem->onWait = nullptr;
  mem->type("z");  // handed out after the program has polled a while
  const long before = mem->hundredthsOfDay();
  EXPECT_EQ(key::charOf(KBDIN(*con, KeyWait::BlinkingCursor)), 'z');
  // The clock counts hundredths of a second, so more than 0.2 seconds must have passed.
  EXPECT_GT(mem->hundredthsOfDay() - before, 20);  // it waited on the clock, not busily
  EXPECT_EQ(con->grid().cells[4][10].ch, 'Q');
  int r = 0, c = 0;
  con->getCursor(r, c);
  EXPECT_EQ(r, 4);
  EXPECT_EQ(c, 10);
  EXPECT_TRUE(mem->sounds.empty());

  // With no key to come the mark stays on and the wait ends as every wait does.
  captureAtWait();
  // The wait ends by an exception here, yet the Q under the mark must be put back on the way out.
  EXPECT_TRUE(runsOutOfKeys([&] { KBDIN(*con, KeyWait::BlinkingCursor); }));
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->cells[4][10].ch, '_');
  EXPECT_EQ(con->grid().cells[4][10].ch, 'Q');
}

TEST_F(KeyboardTest, KbdemtTakesWaitingKeysOnly) {
  std::array<int, kMaxWaitingKeys> scans{}, chars{};
  EXPECT_EQ(KBDEMT(*con, scans, chars), 0);
  mem->pressAhead(key::Down);
  mem->typeAhead("k");
  EXPECT_EQ(KBDEMT(*con, scans, chars), 2);
  EXPECT_EQ(scans[0], key::scan::Down);
  EXPECT_EQ(chars[1], 'k');
  // With 25 keys waiting, one call takes 20 and leaves 5 for the next.
  for (int i = 0; i < 25; ++i) mem->typeAhead("a");
  EXPECT_EQ(KBDEMT(*con, scans, chars), 20);
  EXPECT_EQ(mem->pendingKeys(), 5u);
}

TEST_F(KeyboardTest, IfaxCountsTheHeldKey) {
  // The key that led to the call counts as one, even with nothing waiting. Two more Downs make 3,
  // while the Up between them is taken but not counted.
  EXPECT_EQ(IFAX(*con, key::scan::Down), 1);
  mem->pressAhead(key::Down);
  mem->pressAhead(key::Up);
  mem->pressAhead(key::Down);
  EXPECT_EQ(IFAX(*con, key::scan::Down), 3);
  EXPECT_EQ(mem->pendingKeys(), 0u);  // all taken, also the Up
}

TEST(Keyfig, MovementOfTheCursorKeys) {
  EXPECT_EQ(KEYFIG(key::scan::Up), 1);
  EXPECT_EQ(KEYFIG(key::scan::Left), 2);
  EXPECT_EQ(KEYFIG(key::scan::Right), 3);
  EXPECT_EQ(KEYFIG(key::scan::Down), 4);
  EXPECT_EQ(KEYFIG(key::scan::End), 5);
  EXPECT_EQ(KEYFIG(key::scan::Esc), 5);
  EXPECT_EQ(KEYFIG(key::scan::PgDn), 0);
  EXPECT_EQ(KEYFIG(key::scan::Enter), 0);
}

TEST_F(KeyboardTest, KeyholPromptsAndIsBlankedAfterTheKey) {
  con->writeText(6, 0, "SOME OUTPUT");
  captureAtWait();
  mem->press(key::Esc);
  KEYHOL(*con);
  ASSERT_TRUE(captured);
  EXPECT_EQ(text(*captured, 7, 0, 29), " PRESS ANY KEY TO CONTINUE...");
  EXPECT_EQ(row(7, 0, 40), std::string(40, ' '));
  EXPECT_EQ(row(6, 0, 11), "SOME OUTPUT");
  EXPECT_EQ(con->lastKey, key::scan::Esc);
}

}  // namespace
}  // namespace veldo
