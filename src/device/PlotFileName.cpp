// The plot file dialog: the name asked for (completed with the device's extension), the
// file opened, and for the PLOTCALL files the batch file PLOTTHEM.BAT that prints them.

#include <cctype>
#include <string>

#include "data/DataSetFileIO.h"
#include "device/Plotters.h"
#include "forms/LineEditor.h"

namespace veldo {

namespace {

constexpr std::string_view kBatchName = "PLOTTHEM.BAT";

void toUpper(FixedText<16>& name) {
  for (char& ch : name.c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

// The plot goes to no file at all ("NUL": the plot is drawn for nothing).
void toNul(DeviceContext& dc, PlotterStreams& st, FixedText<16>& name) {
  name.assign("NUL");
  dc.console.write("\r\n PLEASE WAIT WHILE PLOT IS WRITTEN TO \"NUL\".");
  st.unit9 = std::make_unique<NullPlotOutput>();
}

void openBatchFile(DeviceContext& dc, PlotterStreams& st) {
  FileSystem& fs = dc.console.files();
  // Beside the plot files: on the default drive when there is one.
  std::string batchName(kBatchName);
  if (st.defaultDrive && *st.defaultDrive != ' ')
    batchName = std::string(1, *st.defaultDrive) + ":" + batchName;
  const ResolvedPath where = fs.resolve(batchName);
  std::error_code ec;
  bool append = false;
  if (where.code == fserr::ok && std::filesystem::exists(where.path, ec))
    append = dc.console.choose("FILE PLOTTHEM.BAT ALREADY EXISTS.;Replace or Append? (R,A):",
                               "RA") == 'A';
  st.unit8 = openPlotOutput(fs, batchName, append);
  if (!st.unit8) {
    dc.console.message("CANNOT WRITE PLOTTHEM.BAT FILE");
    return;
  }
  dc.console.message("Use MS/DOS Command \"PLOTTHEM\";After you EXIT to produce plots");
}

}  // namespace

void PLTFNM(DeviceContext& dc, PlotterStreams& st, FixedText<16>& name, bool& written,
            std::string_view ext) {
  Console& c = dc.console;
  const bool neutral = ext == "GEO";
  const bool binary = neutral || ext == "BNY";
  const std::string fileExt = binary ? std::string("PLT") : std::string(ext.substr(0, 3));
  st.unit9.reset();
  for (;;) {
    if (written) c.write("\r\n LAST PLOT FILE WRITTEN WAS " + name.trimmed());
    FixedText<16> typed;
    for (;;) {
      c.write("\r\n\r\n ENTER NAME OF PLOT FILE (name." + fileExt + "):");
      typed.assign("");
      KBDLIN(c, typed);
      if (typed[0] == '\x1b') {
        // Esc gives up the file: the plot is drawn for nothing, as after a failed open.
        toNul(dc, st, name);
        return;
      }
      if (typed.blank()) {
        c.message("FILE NAME CANNOT BE BLANK");
        continue;
      }
      toUpper(typed);
      char drive = st.defaultDrive ? *st.defaultDrive : ' ';
      FixedText<16> completed;
      if (!FLEXT(c, drive, typed.trimmed(), fileExt, completed) || completed.blank()) continue;
      name = completed;
      c.write(" " + name.trimmed());
      break;
    }
    st.unit9 = openPlotOutput(c.files(), name.view());
    if (st.unit9) break;
    c.message(" CANNOT OPEN FILE.;<ESC> TO ABORT PLOT");
    if (c.lastKey == key::scan::Esc) {
      toNul(dc, st, name);
      return;
    }
  }
  if (!written && fileExt == "PLT") {
    written = true;
    if (!neutral) openBatchFile(dc, st);
  }
}

}  // namespace veldo
