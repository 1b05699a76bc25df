#pragma once
// The print output: where a listing goes when it is printed. A printer spool, a file or,
// in tests, a string. The listing channel owns the open one between PRINTER commands.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace veldo {

class PrintOutput {
 public:
  virtual ~PrintOutput() = default;
  // Appends bytes; false when the output refused them (disk full, spooler gone).
  virtual bool write(std::string_view bytes) = 0;
  // Makes everything written so far durable (on the disk, handed to the spooler).
  virtual bool flush() { return true; }
  // Ends the output: the last flush, then the file or the print job is closed.
  // Returns false when that failed. Called once; the destructor closes too.
  virtual bool close() { return flush(); }
};

// Collects the print output in memory (tests, previews).
class StringPrintOutput : public PrintOutput {
 public:
  bool write(std::string_view bytes) override {
    if (failAfter_ >= 0 && static_cast<long>(text.size() + bytes.size()) > failAfter_) return false;
    text.append(bytes);
    return true;
  }
  // Makes every write fail once the text would grow past n bytes (to test write errors).
  void failAfterBytes(long n) { failAfter_ = n; }
  std::string text;

 private:
  long failAfter_ = -1;
};

class FileSystem;

// Opens the print output named by a program name: PRN, LPT1, LPT2 or LPT3 print on the
// system printer (one print job per report), any other name is a file of the program's
// file names (drive letters as mapped). nullptr when it cannot be opened; why then says
// what went wrong.
std::unique_ptr<PrintOutput> openPrintOutput(FileSystem& fs, std::string_view name,
                                             std::string* why = nullptr);

// A report file. Everything written since it was opened is kept, and each flush puts the
// whole file on the disk at once (a new file, synced, then renamed over the old one), so
// the file is always either as it was or holds complete reports.
class FilePrintOutput : public PrintOutput {
 public:
  explicit FilePrintOutput(std::filesystem::path path) : path_(std::move(path)) {}
  ~FilePrintOutput() override { close(); }
  // Whether the file can be written where it is named (its directory exists and takes a
  // new file; the name is not a directory).
  static bool canWrite(const std::filesystem::path& path, std::string* why);

  bool write(std::string_view bytes) override {
    text_.append(bytes);
    dirty_ = true;
    return true;
  }
  bool flush() override;
  bool close() override { return flush(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string text_;
  bool dirty_ = false;
};

}  // namespace veldo
