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
#include "text/FixedText.h"

namespace veldo {

class Console;

// The two reserved values of line 4: read into these, written back from them, never used.
struct PlateFileReserve {
  float reserved1 = 0.0f, reserved2 = 0.0f;
};

// Reads (op 'R') or writes (op 'W') the plate file name, completed with the extension
// "WND" and defaultDrive; nothing when the name cannot be completed. Failures show
// " CANNOT OPEN FILE.", " CANNOT READ FILE" or " CANNOT WRITE FILE." in a message window.
// The name is asked by WINDIO (dialogs/PlateFileDialog.h).
void plateFileIO(Console& con, char& defaultDrive, FixedText<16>& name, char op, PlotPlate& plate,
                 PlateFileReserve& reserve);

// The five lines of the file, each ended by "\n".
std::string plateFileText(const PlotPlate& plate, const PlateFileReserve& reserve);
// Reads the fields of lines 2 to 5 from text in file order. Fields read before a bad or
// missing one keep their new values; returns false at the first one that cannot be read.
bool readPlateFileText(std::string_view text, PlotPlate& plate, PlateFileReserve& reserve);

}  // namespace veldo
