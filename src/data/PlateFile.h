#pragma once
// The plate parameter file (extension WND): five text lines holding the plot plate layout,
// so that a layout can be reused for other data sets (READ PLATE, WRITE PLATE).
//
//  line 1  " VELDO WINDOW PARAMETERS:"       (only its first character is read)
//  line 2  borderLines (5 columns), draftCopy, labelPlate (T or F, columns 6 and 7)
//  line 3  borderLeft borderRight borderBottom borderTop dataLeft dataRight
//  line 4  dataBottom dataTop titleBlockSize reserved1 reserved2 borderSpacing
//  line 5  flowBottom flowTop modelLeft modelRight modelBottom modelTop
// The reals of lines 3 to 5 stand in 12 columns each with 4 decimals.

#include <string>
#include <string_view>

#include "data/PlotSettings.h"

namespace veldo {

struct Keyboard;

// The two reserved values of line 4: read into these, written back from them, never used.
struct PlateFileReserve {
  float reserved1 = 0.0f, reserved2 = 0.0f;
};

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

// The five lines of the file, each ended by "\n".
std::string plateFileText(const PlotPlate& plate, const PlateFileReserve& reserve);
// Reads the fields of lines 2 to 5 from text in file order. Fields read before a bad or
// missing one keep their new values; returns false at the first one that cannot be read.
bool readPlateFileText(std::string_view text, PlotPlate& plate, PlateFileReserve& reserve);

}  // namespace veldo
