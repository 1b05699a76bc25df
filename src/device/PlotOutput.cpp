#include "device/PlotOutput.h"

#include <unistd.h>

#include <cctype>

#include "console/FileService.h"

namespace veldo {

namespace {

std::string upperTrimmed(std::string_view name) {
  std::string s(name);
  s.erase(s.find_last_not_of(' ') + 1);
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

bool FilePlotOutput::flush() {
  if (!dirty_) return true;
  if (!replaceFile(path_, bytes_)) return false;
  dirty_ = false;
  return true;
}

bool canCreateFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  return std::filesystem::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) == 0;
}

std::unique_ptr<PlotOutput> openPlotOutput(FileSystem& fs, std::string_view name, bool append) {
  const std::string n = upperTrimmed(name);
  if (n.empty()) return nullptr;
  if (n == "NUL" || n == "NUL:") return std::make_unique<NullPlotOutput>();
  if (FileSystem::isPrinterName(n)) {
    auto job = fs.openPrinter();
    if (!job) return nullptr;
    return std::make_unique<PrinterPlotOutput>(std::move(job));
  }
  if (auto device = serialPortPath(fs, n)) {
    auto out = std::make_unique<SerialPlotOutput>();
    if (!out->open(*device)) return nullptr;
    return out;
  }
  const ResolvedPath resolved = fs.resolve(n);
  if (resolved.code != fserr::ok || !canCreateFile(resolved.path)) return nullptr;
  std::string initial;
  if (append) {
    if (auto old = readFile(resolved.path)) initial = std::move(*old);
  }
  return std::make_unique<FilePlotOutput>(resolved.path, std::move(initial));
}

}  // namespace veldo
