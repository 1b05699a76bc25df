/*
 * Asks two questions in turn, the data set number and a confirmation, and calls the storage only
 * after both are answered; each earlier return leaves the file unchanged.
 */
#include "dialogs/PurgeDialog.h"

#include <cstdint>
#include <string>

#include "data/DataSetFileIO.h"
#include "forms/Answers.h"
#include "forms/LineEditor.h"
#include "text/Words.h"

namespace veldo {

void PURGV(FileContext& ctx) {
  SHWFIL(ctx);
  DataSetFile& f = ctx.file;
  Console& c = ctx.console;
  if (!f.fileOpen) return;
  if (f.sharedReadOnly) {
    c.message(" FILE IN USE BY ANOTHER PROGRAM;OPEN TO READ ONLY -- NOTHING PURGED");
    return;
  }
  c.writeLine("");
  c.write(" ENTER NUMBER OF CURVE TO PURGE: ");
  FixedText<5> answer;
  KBDLIN(c, answer);
  c.writeLine("");
  std::int32_t k = 0;
  // Esc (27) and unreadable text both become 0, which the range check below rejects.
  if (answer[0] == 27 || !readIntField(answer.view(), k)) k = 0;
  if (k < 1 || k > f.dirCount) {
    c.message(" NOT AVAILABLE");
    return;
  }
  // Numbers shown to the user start at 1, the directory at 0: data set 3 is dirName[2].
  const auto slotK = static_cast<std::size_t>(k - 1);
  c.write(" PURGE " + f.dirName[slotK].str() + " ARE YOU SURE? ");
  FixedText<3> yn;
  KBDLIN(c, yn);
  c.writeLine("");
  if (!LANSW(c, yn.view().substr(0, 2))) return;
  purgeDataSet(ctx, static_cast<int>(k));
}

}  // namespace veldo
