#pragma once
// READ PLATE and WRITE PLATE on the screen: the file-name dialog, then the plate file of
// the storage (plateFileIO).

#include <string_view>

#include "data/PlateFile.h"

namespace veldo {

struct Keyboard;

struct PlateFileContext {
  Keyboard& kb;
  char& defaultDrive;
  PlotPlate& plate;
  PlateFileReserve& reserve;
};

// operation is the command word: first letter R reads the file (name asked with GETFLN),
// W writes it (name asked with GETFLO after clearing the screen); any other letter beeps.
// Failures show " CANNOT OPEN FILE.", " CANNOT READ FILE" or " CANNOT WRITE FILE." in a
// message window.
void WINDIO(PlateFileContext& ctx, std::string_view operation);

}  // namespace veldo
