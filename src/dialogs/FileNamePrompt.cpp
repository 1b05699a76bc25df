#include "dialogs/FileNamePrompt.h"

#include "dialogs/FileDialogs.h"
#include "forms/InputState.h"
#include "forms/WordReader.h"

namespace veldo {

std::string StatementFileNamePrompt::nextWord() {
  // Read in full so that a name too long for its field is refused rather than cut into
  // another name.
  FixedText<CommandLine::kLength> word;
  WORDIN(kb_, word, false);
  return word.trimmed();
}

void StatementFileNamePrompt::askFileName(FixedText<16>& name, std::string_view ext) {
  FileDialogContext dialog{kb_, defaultDrive_};
  GETFLN(dialog, name, ext);
}

}  // namespace veldo
