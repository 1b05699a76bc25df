#pragma once
// The command streams of the plotters and plot files: one device routine per plotter type
// that turns pen commands (x, y in plate inches relative to the origin; pen 1 begin, 2 draw,
// 3 move, 0 end) into the plotter's commands, and one text routine per type that writes a
// text in the device's own text command. Units, clip limits and the bytes written follow
// each device's command set: Calcomp 81, HP-GL (HP 7475 and Draftmaster), Houston
// Instruments DM/PL, Golden Software PLOTCALL (text and binary), AutoCAD script, GEOSOFT
// neutral plot file and PostScript.
//
// Deviations: PostScript strings also escape the backslash (a "\" in a description text
// would break the file otherwise), and a string is cut at 128 characters only between
// escapes. Text files end their lines with "\n" as every file of the program does.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/FixedText.h"
#include "device/Pen.h"
#include "device/PlotOutput.h"

namespace veldo {

// State shared by the device routines, kept between plots.
struct PlotterStreams {
  std::unique_ptr<PlotOutput> unit9;  // the port, dump file or plot file of this plot
  std::unique_ptr<PlotOutput> unit8;  // the batch file PLOTTHEM.BAT
  bool toPort = false;                // a serial plotter's unit 9 is its port (not a dump file)
  int portNumber = 0;                 // that port: 1..4 for COM1..COM4
  bool plotFileError = false;         // a write failed: the rest of the plot is dropped
  std::int16_t scriptPen = 0;         // last pen code of the AutoCAD script
  // Neutral plot file: bounding box of the points (file units) and the header value.
  std::int16_t neutralMinX = 32767, neutralMaxX = -32767;
  std::int16_t neutralMinY = 32767, neutralMaxY = -32767;
  std::int16_t neutralHeaderValue = 1;
  std::string neutralRecords;      // records from 6 on, written behind the header at the end
  std::int32_t p1X = 0, p1Y = 0;   // P1 corner of the large plotter (plotter units)
  std::string paperChoice = "EF";  // DM/PL paper: EF large, EH small
  int commandsOnLine = 0;          // HP-GL moves and draws on the current dump-file line
  std::string scriptPoint;         // AutoCAD: the start point remembered by a move
  // PostScript page: rotated by a quarter turn onto paper of this width (inches).
  bool rotatePlot = false;
  float paperWidth = 0;
  // Whether each file device already wrote a file during this run (PLOTCALL 1 and 2,
  // AutoCAD, neutral, PostScript), and the name of the last plot file.
  bool written3 = false, written4 = false, written6 = false, written8 = false, written9 = false;
  FixedText<16> fileName;
  // The drive that completes a plot file name without one.
  char* defaultDrive = nullptr;
  // Asks for and opens the plot file of a file device (unit9, and unit8 for the first
  // PLOTCALL file): PLTFNM unless a test sets it.
  std::function<void(DeviceContext&, PlotterStreams&, bool& written, std::string_view ext)>
      openPlotFile;
};

// Calcomp 81: 254 units per inch.
void PLTXY1(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen);
void SYMBL1(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n);
// HP-GL, 1021 units per inch; large: the Draftmaster (points shifted by its P1 corner).
void PLTXY2(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen, bool large);
void SYMBL2(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n);
// PLOTCALL version 1 text file, an 11 x 8 inch page turned by a quarter turn.
void PLTXY3(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen);
void SYMBL3(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n);
// PLOTCALL version 2, 3 binary file: records of 4-byte reals in absolute inches.
void PLTXY4(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen);
void SYMBL4(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n);
// Houston Instruments DM/PL, 1000 units per inch.
void PLTXY5(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen);
void SYMBL5(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n);
// AutoCAD script: LINE and TEXT commands in absolute inches.
void PLTXY6(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen);
void SYMBL6(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n);
// GEOSOFT neutral plot file: 16-bit points in 1/508 inch; texts as strokes of the screen font.
void PLTXY8(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen);
void SYMBL8(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n);
// The stroke entry of the neutral file: a point already in file units (pen 2 or 3).
void neutralStroke(DeviceContext& dc, PlotterStreams& st, int ix, int iy, int pen);
// PostScript page, 72 points per inch, one path stroked at the end.
void PLTXY9(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen);
void SYMBL9(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n);

// A text as a PostScript string's contents: "(", ")" and "\" escaped, at most 128
// characters, never ending inside an escape.
std::string postScriptString(std::string_view text);

// The direction of a text for HP-GL and DM/PL: an angle above 360 loses 360 once; run =
// 127 cos, rise = 127 sin, truncated.
void RUNRIS(float angle, int& run, int& rise);

// Fortran-style fields: an integer right-aligned in w columns, a real with d decimals in w
// columns (asterisks when it does not fit).
std::string intField(long value, int w);
std::string realField(double value, int w, int d);

}  // namespace veldo
