// The Terminus sizes for the text cells, read from the font package once per run.

#include <array>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "console/graphics/BitmapFont.h"

namespace veldo {

namespace fs = std::filesystem;

namespace {

// State shared by all callers, used only under the lock. Loaded fonts are not removed or replaced,
// so the plain pointers handed out stay good after the lock is released.
struct FontShelf {
  std::mutex lock;
  std::map<int, std::unique_ptr<BitmapFont>> bySize;  // loaded sizes
  // Marks a size before its files are looked for, so that a missing font costs one search and not
  // one for each cell painted.
  std::map<int, bool> tried;
  std::string problem;
};

FontShelf& shelf() {
  static FontShelf s;
  return s;
}

// Cell sizes of the Terminus family (width x height).
constexpr std::array<std::array<int, 2>, 9> kSizes = {
    {{6, 12}, {8, 14}, {8, 16}, {10, 18}, {10, 20}, {11, 22}, {12, 24}, {14, 28}, {16, 32}}};

// A directory named in VELDO_FONT_DIR replaces the system ones; they are not searched as well.
std::vector<fs::path> fontDirectories() {
  std::vector<fs::path> dirs;
  if (const char* d = std::getenv("VELDO_FONT_DIR"); d && *d) {
    dirs.emplace_back(d);
    return dirs;
  }
  dirs.emplace_back("/usr/share/fonts/X11/misc");
  dirs.emplace_back("/usr/share/fonts/X11/terminus");
  return dirs;
}

// The caller must hold the shelf's lock.
const BitmapFont* loadSize(FontShelf& sh, int height) {
  if (auto it = sh.bySize.find(height); it != sh.bySize.end()) return it->second.get();
  if (sh.tried[height]) return nullptr;
  sh.tried[height] = true;
  const std::string name = "ter-u" + std::to_string(height) + "n_unicode.pcf";
  std::string error;
  for (const fs::path& dir : fontDirectories()) {
    for (const std::string& file : {name + ".gz", name}) {
      // With the error code, a directory that cannot be examined counts as lacking the file
      // instead of throwing.
      std::error_code ec;
      if (!fs::exists(dir / file, ec)) continue;
      if (auto f = BitmapFont::loadPcf(dir / file, error)) {
        const BitmapFont* p = f.get();
        sh.bySize[height] = std::move(f);
        return p;
      }
    }
  }
  // Only the first failing size is reported, and a file that was found but not loaded takes
  // precedence over the advice to install.
  if (sh.problem.empty())
    sh.problem = error.empty() ? "no Terminus font " + name +
                                     ".gz found (install the package xfonts-terminus)"
                               : error;
  return nullptr;
}

}  // namespace

// A 9 x 17 cell tries 8 x 16, then 8 x 14 and 6 x 12; a 5 x 10 cell fits none and starts from 6 x
// 12 upwards.
const BitmapFont* textFont(int cellWidth, int cellHeight) {
  FontShelf& sh = shelf();
  std::lock_guard<std::mutex> guard(sh.lock);
  // The largest size that fits the cell, else the nearest above it (scaled down).
  for (auto it = kSizes.rbegin(); it != kSizes.rend(); ++it)
    if ((*it)[0] <= cellWidth && (*it)[1] <= cellHeight)
      if (const BitmapFont* f = loadSize(sh, (*it)[1])) return f;
  for (const auto& s : kSizes)
    if (const BitmapFont* f = loadSize(sh, s[1])) return f;
  return nullptr;
}

std::string textFontProblem() {
  // Called before the lock is taken here, since textFont locks the same non-recursive mutex. If it
  // finds nothing it has tried every size, so an empty shelf means no font at all.
  textFont(8, 16);
  FontShelf& sh = shelf();
  std::lock_guard<std::mutex> guard(sh.lock);
  return sh.bySize.empty() ? sh.problem : std::string();
}

}  // namespace veldo
