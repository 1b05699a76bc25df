/*
 * Opens the print output that a name stands for, a printer job or a report file, and carries out
 * their flushing. Names are checked up front so that the caller gets a reason in why, while the
 * job or file itself comes into being only later, at the first write or flush.
 */
#include "report/PrintOutput.h"

#include <string>

#include "console/FileService.h"
#include "console/FileSystem.h"

namespace veldo {

namespace {

// The system printer: text goes to a print job, which is handed to the spooler (closed) at
// every flush, so that each report prints when its command ends.
class PrinterPrintOutput : public PrintOutput {
 public:
  // Only a reference is kept, so the file system object must outlive this output.
  explicit PrinterPrintOutput(const FileSystem& fs) : fs_(fs) {}
  ~PrinterPrintOutput() override { close(); }

  bool write(std::string_view bytes) override {
    // Opened on demand: a command that writes nothing spools nothing, and the first write after a
    // flush starts a new job.
    if (!job_) job_ = fs_.openPrinter();
    return job_ && job_->write(bytes);
  }
  bool flush() override {
    if (!job_) return true;
    const bool ok = job_->close();
    // Dropped even when closing failed, so the next report begins with a fresh job.
    job_.reset();
    return ok;
  }
  bool close() override { return flush(); }

 private:
  const FileSystem& fs_;
  std::unique_ptr<PrintJob> job_;
};

// A bare file name has an empty parent path, which stands for the current directory.
std::filesystem::path directoryOf(const std::filesystem::path& path) {
  std::filesystem::path dir = path.parent_path();
  return dir.empty() ? std::filesystem::path(".") : dir;
}

}  // namespace

bool FilePrintOutput::canWrite(const std::filesystem::path& path, std::string* why) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    if (why) *why = "IS A DIRECTORY";
    return false;
  }
  const std::filesystem::path dir = directoryOf(path);
  if (!std::filesystem::is_directory(dir, ec)) {
    if (why) *why = "NO SUCH DIRECTORY";
    return false;
  }
  if (!mayCreateFilesIn(dir, why)) return false;
  return true;
}

bool FilePrintOutput::flush() {
  if (!dirty_) return true;
  // On failure dirty_ stays set and the text is kept, so a later flush tries the whole file again.
  if (!replaceFile(path_, text_)) return false;
  dirty_ = false;
  return true;
}

std::unique_ptr<PrintOutput> openPrintOutput(FileSystem& fs, std::string_view name,
                                             std::string* why) {
  std::string trimmed(name);
  // For a name of blanks only, npos + 1 wraps to 0 and everything is erased, which leads to NO
  // NAME.
  trimmed.erase(trimmed.find_last_not_of(' ') + 1);
  if (trimmed.empty()) {
    if (why) *why = "NO NAME";
    return nullptr;
  }
  if (FileSystem::isPrinterName(trimmed)) {
    if (fs.printerCommand().empty()) {
      if (why) *why = "NO PRINT SPOOLER (lp OR lpr) INSTALLED";
      return nullptr;
    }
    return std::make_unique<PrinterPrintOutput>(fs);
  }
  const ResolvedPath resolved = fs.resolve(trimmed);
  if (resolved.code != fserr::ok) {
    if (why) *why = resolved.code == fserr::invalidDrive ? "INVALID DRIVE" : "INVALID NAME";
    return nullptr;
  }
  if (!FilePrintOutput::canWrite(resolved.path, why)) return nullptr;
  return std::make_unique<FilePrintOutput>(resolved.path);
}

}  // namespace veldo
