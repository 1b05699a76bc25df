#pragma once
// The print output: where a listing goes when it is printed. A printer spool, a file or,
// in tests, a string. The listing channel owns the open one between PRINTER commands.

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
    if (failAfter_ >= 0 && static_cast<long>(text.size() + bytes.size()) > failAfter_)
      return false;
    text.append(bytes);
    return true;
  }
  // Makes every write fail once the text would grow past n bytes (to test write errors).
  void failAfterBytes(long n) { failAfter_ = n; }
  std::string text;

 private:
  long failAfter_ = -1;
};

}  // namespace veldo
