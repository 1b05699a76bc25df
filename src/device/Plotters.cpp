/*
 * Settles which plotter a plot goes to and passes its pen commands and texts to the device routine
 * of that type. IPLSET comes first: it takes the type from memory, the defaults file or the menu,
 * and for a serial type has classifyPort decide between a COM port and a dump file. openPort
 * relies on that decision when it opens unit 9. The streams member carries the open output, the
 * error flag and the last file name from one call to the next. Menu choices are written to the
 * defaults file, so a later run can start without the menu.
 */
#include "device/Plotters.h"

#include <cctype>
#include <string>

#include "console/SerialPort.h"
#include "data/DataSetFileIO.h"
#include "device/StreamSupport.h"
#include "forms/DefaultsFile.h"
#include "forms/Fields.h"
#include "forms/InputState.h"

namespace veldo {

namespace {

// The key in front of an entry stands for the type number that penCommand and text switch on, with
// A for 10, so entries, accepted keys and both switches have to change together.
constexpr std::string_view kMenu =
    "CURRENT SUPPORTED PLOTTERS ARE AS FOLLOWS:;;"
    "1 - Calcomp Model 81;"
    "2 - Hewlett Packard 7475 or Equivalent;"
    "3 - Golden Software PLOTCALL version 1 printer package;"
    "4 - Golden Software PLOTCALL ver. 2, 3 printer package;"
    "5 - Houston Instruments DMPnn, DM/PL IV commands;"
    "6 - AutoCad Script File (.SCR);"
    "7 - HP 7596A (Draftmaster II) or equivalent;"
    "8 - Epson compatible dot matrix printer;"
    "9 - GEOSOFT Neutral plot file;"
    "A - Postscript compatible plot file;"
    "<esc> - Null Device - Abort Plot";

constexpr std::string_view kPortAdvice =
    "BE SURE TO SET THE PLOTTER PORT PARAMETERS BEFORE;PROGRAM EXECUTION.  For instance, "
    "your AUTOEXEC.BAT;file should contain a MODE command of the form;;    MODE "
    "COM1:1200,N,8,1,P (P for auto retry)    or;    MODE COM1:9600,E,7,2,P;;Please see your "
    "plotter manual and MS-DOS manual for;more detailed information.";

// The first 10 characters of the port name, kept in the defaults file's raster settings.
void portNameToDefaults(const FixedText<16>& name, Defaults& d) {
  // Two characters share one 16-bit value, the first in the low byte: "CO" (0x43, 0x4F) is stored
  // as 0x4F43. portNameFromDefaults has to unpack in the same order.
  for (std::size_t i = 0; i < 5; ++i) {
    const auto lo = static_cast<unsigned char>(name[2 * i]);
    const auto hi = static_cast<unsigned char>(name[2 * i + 1]);
    d.rasterParams[i] = static_cast<std::int16_t>(lo | (hi << 8));
  }
}

// The same five values may hold the dot-matrix printer's settings, so bytes outside 32..126 become
// blanks and a zero cannot get into the name as a control character.
FixedText<16> portNameFromDefaults(const Defaults& d) {
  std::string s;
  for (std::size_t i = 0; i < 5; ++i) {
    const auto v = static_cast<std::uint16_t>(d.rasterParams[i]);
    for (int k = 0; k < 2; ++k) {
      const auto ch = static_cast<unsigned char>(k == 0 ? v & 0xFF : v >> 8);
      s += ch >= 32 && ch <= 126 ? static_cast<char>(ch) : ' ';
    }
  }
  return FixedText<16>(s);
}

void writeDefaults(DeviceContext& dc) { GTIXDF(dc.console, dc.defaults, DefaultsIO::Write); }

}  // namespace

namespace {
void askForPlotFile(DeviceContext& dc, PlotterStreams& st, bool& written, std::string_view ext) {
  PLTFNM(dc, st, st.fileName, written, ext);
}
}  // namespace

Plotters::Plotters(char* defaultDrive) {
  streams.defaultDrive = defaultDrive;
  streams.openPlotFile = askForPlotFile;
}

int Plotters::IPLSET(DeviceContext& dc, bool ask, FixedText<16>& name) {
  Defaults& d = dc.defaults;
  int type = 0;
  bool fromDefaults = false;
  // The remembered choice counts only when the caller does not ask and no device setup is running.
  // A remembered 99 is returned as well, so an aborted menu stays quiet until forgetSelection sets
  // the selection to 0.
  if (!ask && !dc.pen.deviceSetup) {
    if ((selected >= 1 && selected <= 10) || selected == 99) {
      name = isSerialPlotter(selected) ? portName : FixedText<16>();
      return selected;
    }
    if (d.defaultsLoaded && d.plotterType >= 1 && d.plotterType <= 10) {
      type = d.plotterType;
      // Only the name is restored here; plotterPort is still unset for it, which is why
      // classifyPort runs further down for this path too.
      if (isSerialPlotter(type)) portName = portNameFromDefaults(d);
      fromDefaults = true;
    }
  }
  if (!fromDefaults) {
    const char key = dc.console.choose(kMenu, "123456789A\x1b");
    // A key of '\0' counts as Esc. This call answers 0, while 99 is remembered for later calls
    // that do not ask.
    if (key == '\x1b' || key == '\0') {
      selected = 99;
      name = FixedText<16>();
      return 0;
    }
    type = key == 'A' ? 10 : key - '0';
    if (type == 8) {
      // The flag is raised just for the length of setUp and must be down again before the Esc
      // test, or the next IPLSET would show the menu again.
      dc.pen.deviceSetup = true;
      const bool keep = raster.setUp(dc);
      dc.pen.deviceSetup = false;
      if (!keep) {  // Esc in the printer's port box gives up the plot
        selected = 99;
        name = FixedText<16>();
        return 0;
      }
    } else if (type == 10) {
      askRotation(dc);
    }
    // An explicit question writes the defaults even when the type is unchanged; otherwise the file
    // is touched only for a new type.
    if (ask || type != d.plotterType) {
      d.plotterType = static_cast<std::int16_t>(type);
      writeDefaults(dc);
    }
  }
  selected = type;
  // A serial plotter remembered in the defaults file goes to its port without asking.
  if (isSerialPlotter(type)) {
    if (!fromDefaults) askPort(dc);
    classifyPort(dc);
  }
  name = isSerialPlotter(type) ? portName : FixedText<16>();
  return type;
}

void Plotters::askRotation(DeviceContext& dc) {
  PlotterStreams& st = streams;
  // The width starts at 0 in the streams, so the first question offers 8 inches and later ones the
  // width last used.
  if (st.paperWidth <= 0) st.paperWidth = 8.0f;
  st.rotatePlot = dc.console.askYesNo("Rotate before before plotting?");
  if (!st.rotatePlot) return;
  Console& c = dc.console;
  int slot = 0;
  Attr attr = 7;
  constexpr int left = 18, top = 5, right = 61, bottom = 13;
  if (c.openWindow(left, top, right, bottom, slot, attr) != 0) return;
  c.windowText(top, left,
               "Paper width required for rotation:;;Width is          inches or          cm;;"
               "EDIT VALUE - PRESS <end>");
  Keyboard kb(c);
  constexpr int row = 9, inchCol = 29, cmCol = 48, width = 8;
  bool inches = true;
  for (;;) {
    // Inches are the stored value and centimetres are derived from them on each turn, so both
    // fields agree after an edit: 8 inches shows as 20.32 cm. The entry limit of 48 applies to the
    // number typed in either field, so 48 cm is about 18.9 inches.
    FPNOUT(c, row, inchCol, st.paperWidth, width);
    FPNOUT(c, row, cmCol, st.paperWidth * 2.54f, width);
    if (inches) {
      GETFPN(kb, row, inchCol, st.paperWidth, width, 0.0f, 48.0f, FieldEntry::InPlace);
    } else {
      float cm = st.paperWidth * 2.54f;
      GETFPN(kb, row, cmCol, cm, width, 0.0f, 48.0f, FieldEntry::InPlace);
      st.paperWidth = cm / 2.54f;
    }
    // Keys other than End and Esc that finish a field move on to the other unit.
    if (c.lastKey == key::scan::End || c.lastKey == key::scan::Esc) break;
    inches = !inches;
  }
  c.closeWindow(slot);
}

void Plotters::askPort(DeviceContext& dc) {
  Console& c = dc.console;
  c.message(kPortAdvice);
  int slot = 0;
  Attr attr = 7;
  constexpr int left = 24, top = 8, right = 55, bottom = 14;
  if (c.openWindow(left, top, right, bottom, slot, attr) == 0) {
    c.windowText(top, left,
                 "EDIT PORT NAME FOR PLOTTER;[" + portName.str() + "];or DUMP file name:");
    // The edit works on a copy, so Esc or a blank field leaves the port name as it was.
    FixedText<16> edited = portName;
    STREFS(c, 11, 27, std::span<char>(edited.c));
    c.closeWindow(slot);
    for (char& ch : edited.c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (c.lastKey != key::scan::Esc && !edited.blank()) portName = edited;
  }
}

void Plotters::classifyPort(DeviceContext& dc) {
  Console& c = dc.console;
  // A port is a port only where the system says which device it is (VELDO_COM1 ..);
  // any other name is the dump file.
  plotterPort = 99;
  const std::string first8 = portName.str().substr(0, 8);
  for (int n = 1; n <= 4; ++n) {
    const std::string port = "COM" + std::to_string(n);
    // The added blank gives a name at the end of the eight characters its delimiter. "COM1" and
    // "COM1:" match port 1, but "COM12" does not, because a 2 follows instead of a blank or colon.
    if ((first8 + " ").find(port + " ") == std::string::npos &&
        (first8 + " ").find(port + ": ") == std::string::npos)
      continue;
    const auto setting = c.files().environment()("VELDO_COM" + std::to_string(n));
    // The search ends at the first matching name even without a setting; plotterPort then stays 99
    // and the name is treated as a dump file.
    if (setting && !setting->empty()) plotterPort = n;
    break;
  }
  if (plotterPort == 99) {
    char drive = streams.defaultDrive ? *streams.defaultDrive : ' ';
    FixedText<16> completed;
    if (FLEXT(c, drive, portName.trimmed(), "DMP", completed) && !completed.blank())
      portName = completed;
  }
  // Stored after FLEXT has run, so the defaults remember the completed dump-file name and not the
  // one typed.
  portNameToDefaults(portName, dc.defaults);
  writeDefaults(dc);
}

void Plotters::forgetSelection(DeviceContext&) { selected = 0; }

void Plotters::openPort(DeviceContext& dc, const FixedText<16>& name) {
  streams.unit9.reset();
  streams.plotFileError = false;
  // Port 0, not yet classified, is handled like 99 and leads to a dump file.
  if (plotterPort == 99 || plotterPort == 0) {
    streams.toPort = false;
    bool written = true;  // the dump file's question names the port or last dump file
    streams.fileName = name;
    streams::openFile(dc, streams, written, "DMP");
    return;
  }
  streams.toPort = true;
  streams.portNumber = plotterPort;
  const auto device = serialPortPath(dc.console.files(), "COM" + std::to_string(plotterPort));
  auto out = std::make_unique<SerialPlotOutput>();
  if (device && out->open(*device)) {
    streams.unit9 = std::move(out);
  } else {
    // Unit 9 stays empty after this message, which endBrokenPlot takes as no plot being written.
    dc.console.message("CANNOT OPEN THE PLOTTER PORT " + name.trimmed() + ";THE PLOT IS NOT SENT");
  }
}

// Types 2 and 7 share the HP-GL routine and differ in its last argument. Types without a case,
// such as 99 for the null device, draw nothing.
void Plotters::penCommand(DeviceContext& dc, int type, float x, float y, int pen) {
  switch (type) {
    case 1:
      PLTXY1(dc, streams, x, y, pen);
      break;
    case 2:
      PLTXY2(dc, streams, x, y, pen, false);
      break;
    case 3:
      PLTXY3(dc, streams, x, y, pen);
      break;
    case 4:
      PLTXY4(dc, streams, x, y, pen);
      break;
    case 5:
      PLTXY5(dc, streams, x, y, pen);
      break;
    case 6:
      PLTXY6(dc, streams, x, y, pen);
      break;
    case 7:
      PLTXY2(dc, streams, x, y, pen, true);
      break;
    case 8:
      raster.PLTXY7(dc, streams, x, y, pen);
      break;
    case 9:
      PLTXY8(dc, streams, x, y, pen);
      break;
    case 10:
      PLTXY9(dc, streams, x, y, pen);
      break;
    default:
      break;
  }
}

// The type numbers must stay in step with penCommand, so that a plot's texts and lines reach the
// same device.
void Plotters::text(DeviceContext& dc, int type, float x, float y, float height, std::string_view t,
                    float angle, int n) {
  switch (type) {
    case 1:
      SYMBL1(dc, streams, x, y, height, t, angle, n);
      break;
    case 2:
    case 7:
      SYMBL2(dc, streams, x, y, height, t, angle, n);
      break;
    case 3:
      SYMBL3(dc, streams, x, y, height, t, angle, n);
      break;
    case 4:
      SYMBL4(dc, streams, x, y, height, t, angle, n);
      break;
    case 5:
      SYMBL5(dc, streams, x, y, height, t, angle, n);
      break;
    case 6:
      SYMBL6(dc, streams, x, y, height, t, angle, n);
      break;
    case 8:
      raster.SYMBL7(dc, x, y, height, t, angle, n);
      break;
    case 9:
      SYMBL8(dc, streams, x, y, height, t, angle, n);
      break;
    case 10:
      SYMBL9(dc, streams, x, y, height, t, angle, n);
      break;
    default:
      break;
  }
}

void Plotters::endBrokenPlot(DeviceContext& dc) {
  if (!streams.unit9) return;  // no plot is being written
  const int type = dc.pen.activePlotter;
  // The dot-matrix printer keeps its picture in memory: a broken-off plot prints nothing.
  if (type < 1 || type > 10 || type == 8) {
    streams.unit9.reset();
    return;
  }
  try {
    // The End command makes the device routine write its closing commands, so it has to come
    // before unit 9 is released.
    penCommand(dc, type, 0.0f, 0.0f, pen::End);
  } catch (const ProgramStop&) {
    // The run is already ending; a failure box that cannot be answered changes nothing.
  }
  streams.unit9.reset();
}

// These points are already in the neutral file's units, so they skip the type switch and its
// conversion from inches.
void Plotters::strokeEntry(DeviceContext& dc, int ix, int iy, int pen) {
  neutralStroke(dc, streams, ix, iy, pen);
}

}  // namespace veldo
