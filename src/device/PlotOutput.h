#pragma once
// Where a plot's bytes go: a plot or dump file, a serial plotter port, the system printer,
// the null sink, or (in tests) a string. A plot file is written as a whole when the plot
// ends (beside its old version, then renamed over it), so that a failed plot never leaves
// a half-written file in place of the last good one.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "console/FileSystem.h"
#include "console/SerialPort.h"

namespace veldo {

class PlotOutput {
 public:
  virtual ~PlotOutput() = default;
  // Appends bytes; false when the output refused them.
  virtual bool write(std::string_view bytes) = 0;
  // Makes what was written so far durable (a file on the disk); false when that failed.
  virtual bool flush() { return true; }
  // The last flush, then the output is given up. Called once; false when that failed.
  virtual bool close() { return flush(); }
  // The serial port behind the output, for the plotters that are asked questions.
  virtual SerialPort* port() { return nullptr; }
};

// Keeps the bytes in memory (tests; the null sink keeps nothing).
class MemoryPlotOutput : public PlotOutput {
 public:
  bool write(std::string_view bytes) override {
    if (failAfter_ >= 0 && static_cast<long>(text.size() + bytes.size()) > failAfter_)
      return false;
    text.append(bytes);
    return true;
  }
  bool close() override { return !failClose_; }
  // Every write fails once the text would grow past n bytes (a full disk).
  void failAfterBytes(long n) { failAfter_ = n; }
  void failOnClose() { failClose_ = true; }
  std::string text;

 private:
  long failAfter_ = -1;
  bool failClose_ = false;
};

// The "NUL" device: takes everything and keeps nothing.
class NullPlotOutput : public PlotOutput {
 public:
  bool write(std::string_view) override { return true; }
};

// A host file: initial is what it starts with (an existing file that is appended to).
class FilePlotOutput : public PlotOutput {
 public:
  FilePlotOutput(std::filesystem::path path, std::string initial = {})
      : path_(std::move(path)), bytes_(std::move(initial)), dirty_(true) {}
  bool write(std::string_view bytes) override {
    bytes_.append(bytes);
    dirty_ = true;
    return true;
  }
  bool flush() override;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string bytes_;
  bool dirty_;
};

class SerialPlotOutput : public PlotOutput {
 public:
  bool open(const std::filesystem::path& device) { return port_.open(device); }
  bool write(std::string_view bytes) override { return port_.write(bytes); }
  bool close() override {
    port_.close();
    return true;
  }
  SerialPort* port() override { return &port_; }

 private:
  SerialPort port_;
};

// A job on the system's print spooler, handed over when the plot ends.
class PrinterPlotOutput : public PlotOutput {
 public:
  explicit PrinterPlotOutput(std::unique_ptr<PrintJob> job) : job_(std::move(job)) {}
  bool write(std::string_view bytes) override { return job_ && job_->write(bytes); }
  bool close() override {
    if (!job_) return true;
    const bool ok = job_->close();
    job_.reset();
    return ok;
  }

 private:
  std::unique_ptr<PrintJob> job_;
};

// Whether a new file can be created at path (its directory exists and takes new files,
// the name is not a directory).
bool canCreateFile(const std::filesystem::path& path);

// Opens the output for a program file name: NUL is the null sink, PRN and LPT1..LPT3 the
// system printer, COM1..COM4 a serial port (VELDO_COM1..), anything else a file (append:
// starting with what the file holds). nullptr when it cannot be opened.
std::unique_ptr<PlotOutput> openPlotOutput(FileSystem& fs, std::string_view name,
                                           bool append = false);

}  // namespace veldo
