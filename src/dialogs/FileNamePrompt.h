#pragma once
// OPNRFL's file name on the screen: the next word of the statement, else the file-name
// dialog with directory browsing (GETFLN).

#include <string>
#include <string_view>

#include "data/DataSetFileIO.h"

namespace veldo {

struct Keyboard;

class StatementFileNamePrompt : public FileNamePrompt {
 public:
  // defaultDrive: the drive the dialog completes names with; both outlive the prompt.
  StatementFileNamePrompt(Keyboard& kb, char& defaultDrive)
      : kb_(kb), defaultDrive_(defaultDrive) {}

  std::string nextWord() override;
  void askFileName(FixedText<16>& name, std::string_view ext) override;

 private:
  Keyboard& kb_;
  char& defaultDrive_;
};

}  // namespace veldo
