#pragma once
// Where a plot's bytes go: the outputs of the printed reports (a file put on the disk as a
// whole when the plot ends, the system printer, a string in tests) and two of the plotters'
// own: the null sink "NUL" and a serial plotter's port.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "console/FileSystem.h"
#include "console/SerialPort.h"
#include "report/PrintOutput.h"

namespace veldo {

using PlotOutput = PrintOutput;

// The "NUL" device: takes everything and keeps nothing.
class NullPlotOutput : public PlotOutput {
 public:
  bool write(std::string_view) override { return true; }
};

class SerialPlotOutput : public PlotOutput {
 public:
  bool open(const std::filesystem::path& device) { return port_.open(device); }
  bool write(std::string_view bytes) override { return port_.write(bytes); }
  bool close() override {
    port_.close();
    return true;
  }
  SerialPort& port() { return port_; }

 private:
  SerialPort port_;
};

// Opens the output for a program file name: NUL is the null sink, PRN and LPT1..LPT3 the
// system printer, COM1..COM4 a serial port (VELDO_COM1..), anything else a file (append:
// starting with what the file holds). nullptr when it cannot be opened.
std::unique_ptr<PlotOutput> openPlotOutput(FileSystem& fs, std::string_view name,
                                           bool append = false);

}  // namespace veldo
