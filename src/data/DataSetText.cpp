#include "data/DataSetText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>
#include <span>
#include <string_view>
#include <vector>

#include "data/DataSetOps.h"
#include "data/PlainTable.h"
#include "data/PlateLimits.h"
#include "data/Units.h"

namespace veldo {

namespace {

constexpr std::string_view kFormatName = "VELDO-1";
// Lines of a text file at most: a logger's long series, but not a disk's worth.
constexpr std::size_t kMaxTextLines = 500000;

// --- writing ------------------------------------------------------------------------

// The shortest text that reads back as the same float.
std::string num(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Characters a line cannot carry, a backslash and leading blanks are written as \xHH;
// trailing blanks are the field's padding and are left off.
std::string escape(std::string_view t) {
  std::size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  std::string s;
  bool leading = true;
  for (std::size_t i = 0; i < n; ++i) {
    auto u = static_cast<unsigned char>(t[i]);
    if (u < 32 || u > 126 || u == '\\' || (leading && u == ' ')) {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      s += buf;
    } else {
      s += static_cast<char>(u);
      leading = false;
    }
  }
  return s;
}

std::string nums(std::span<const float> v) {
  std::string s;
  for (float x : v) s += (s.empty() ? "" : " ") + num(x);
  return s;
}

std::string unitNames(const DataSet& ds) {
  std::string s;
  for (const UnitCodeField& u : kUnitCodeFields) {
    std::string n(unitName(u.table, ds.*u.code));
    while (!n.empty() && n.back() == ' ') n.pop_back();
    for (auto& ch : n)
      if (ch == ' ') ch = '-';
    s += (s.empty() ? "" : " ") + n;
  }
  return s;
}

std::string words(std::initializer_list<std::pair<bool, const char*>> flags) {
  std::string s;
  for (auto [on, w] : flags)
    if (on) s += (s.empty() ? "" : " ") + std::string(w);
  return s;
}

// The last index (1-based) of a non-zero value in the first n of a, at least from.
template <std::size_t N>
int lastUsed(const std::array<float, N>& a, int from) {
  int last = from;
  for (int i = from; i < static_cast<int>(N); ++i)
    if (a[static_cast<std::size_t>(i)] != 0.0f) last = i + 1;
  return last;
}

// --- reading ------------------------------------------------------------------------

struct Fail {
  int line;
  std::string what;
};

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> split(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == ',' || c == ';') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool parseFloat(std::string_view s, float& v) {
  std::string u = upper(std::string(s));
  if (u == "NONE" || u == "UNKNOWN") {
    v = kNone;
    return true;
  }
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseInt(std::string_view s, int& v) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

class Reader {
 public:
  Reader(DataSet& ds, RunFlags& flags) : ds_(ds), flags_(flags) {}

  int line = 0;
  bool own = false;       // the program's own format
  bool hasName = false;
  bool hasTest = false, hasModel = false, hasParams = false, hasPoints = false;
  bool hasFlowPoints = false;
  int rows = 0;           // observation rows read
  int flowRows = 0;       // schedule entries read

  [[noreturn]] void fail(std::string what) const { throw Fail{line, upper(std::move(what))}; }

  std::vector<float> reals(std::string_view v, std::size_t minCount, std::size_t maxCount,
                           std::string_view key) const {
    std::vector<float> out;
    for (const std::string& w : split(v)) {
      float x = 0;
      if (!parseFloat(w, x)) fail(std::string(key) + ": \"" + w + "\" IS NOT A NUMBER");
      out.push_back(x);
    }
    if (out.size() < minCount || out.size() > maxCount) {
      std::string want = minCount == maxCount ? std::to_string(minCount)
                                              : std::to_string(minCount) + " TO " + std::to_string(maxCount);
      fail(std::string(key) + ": " + want + " NUMBERS EXPECTED, " + std::to_string(out.size()) +
           " FOUND");
    }
    return out;
  }
  float real(std::string_view v, std::string_view key) const { return reals(v, 1, 1, key)[0]; }
  std::vector<int> ints(std::string_view v, std::size_t count, std::string_view key) const {
    std::vector<int> out;
    for (const std::string& w : split(v)) {
      int x = 0;
      if (!parseInt(w, x) || x < -32768 || x > 32767)
        fail(std::string(key) + ": \"" + w + "\" IS NOT AN INTEGER");
      out.push_back(x);
    }
    if (out.size() != count)
      fail(std::string(key) + ": " + std::to_string(count) + " INTEGERS EXPECTED, " +
           std::to_string(out.size()) + " FOUND");
    return out;
  }

  std::string unescape(std::string_view v, std::string_view key) const {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (v[i] == '\\' && i + 3 < v.size() + 0 && v[i + 1] == 'x') {
        int code = 0;
        auto r = std::from_chars(v.data() + i + 2, v.data() + i + 4, code, 16);
        if (r.ec != std::errc() || r.ptr != v.data() + i + 4)
          fail(std::string(key) + ": BAD ESCAPE \\" + std::string(v.substr(i + 1, 3)));
        s += static_cast<char>(code);
        i += 3;
      } else {
        s += v[i];
      }
    }
    return s;
  }

  template <std::size_t N>
  void text(FixedText<N>& field, std::string_view v, std::string_view key) const {
    std::string s = unescape(v, key);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.size() > N)
      fail(std::string(key) + " LONGER THAN " + std::to_string(N) + " CHARACTERS");
    field.assign(s);
  }

  void units(std::string_view v) {
    std::vector<std::string> w = split(v);
    if (w.size() != 9) fail("units: 9 UNIT NAMES EXPECTED, " + std::to_string(w.size()) + " FOUND");
    for (std::size_t i = 0; i < 9; ++i) {
      std::string want = upper(w[i]);
      std::replace(want.begin(), want.end(), '-', ' ');
      int code = 0;
      for (int c = 1; c <= 4; ++c) {
        std::string n = upper(std::string(unitName(kUnitCodeFields[i].table, c)));
        while (!n.empty() && n.back() == ' ') n.pop_back();
        if (n == want) code = c;
      }
      if (code == 0) fail("units: \"" + w[i] + "\" IS NOT A UNIT OF ITS QUANTITY");
      ds_.*kUnitCodeFields[i].code = static_cast<std::int16_t>(code);
    }
  }

  bool flagWords(std::string_view v, std::initializer_list<std::pair<const char*, std::function<void()>>> known,
                 std::string_view key) const {
    for (const std::string& w : split(v)) {
      bool found = false;
      for (const auto& [name, set] : known)
        if (upper(w) == upper(name)) {
          set();
          found = true;
        }
      if (!found) fail(std::string(key) + ": UNKNOWN WORD \"" + w + "\"");
    }
    return true;
  }

  void key(std::string k, std::string_view v) {
    AxisSettings& ax = ds_.axes;
    PlotPlate& p = ds_.plate;
    if (k == "format") {
      if (std::string_view(upper(std::string(v))) != kFormatName)
        fail("format: \"" + std::string(v) + "\" IS NOT " + std::string(kFormatName));
      own = true;
    } else if (k == "name") {
      text(ds_.dataSetName, v, k);
      hasName = !ds_.dataSetName.blank();
    } else if (k == "test") {
      std::string t = upper(unescape(v, k));
      if (t.size() != 4) fail("test: FOUR LETTERS EXPECTED");
      if (!own)
        for (std::size_t i = 0; i < 4; ++i)
          if (kTestCodeRows[i].find(t[i]) == std::string_view::npos)
            fail("test: LETTER " + std::to_string(i + 1) + " MUST BE ONE OF " +
                 std::string(kTestCodeRows[i]));
      ds_.testCode.assign(t);
      hasTest = true;
    } else if (k == "model") {
      std::string m = unescape(v, k);
      if (!own) m = upper(m);
      if (m.size() > 4) fail("model: FOUR CHARACTERS EXPECTED");
      ds_.model.modelCode.assign(m);
      if (!own && modelNumber(ds_.model.modelCode) == 0)
        fail("model: \"" + m + "\" IS NOT TH35, HT60, HT64 OR NU75");
      hasModel = true;
    } else if (k == "units") {
      units(v);
    } else if (k == "rate") {
      ds_.testRate = real(v, k);
    } else if (k == "radius") {
      ds_.obsRadius = real(v, k);
    } else if (k == "depth") {
      ds_.wellDepth = real(v, k);
    } else if (k == "thickness") {
      ds_.aquiferThickness = real(v, k);
    } else if (k == "casing-radius") {
      ds_.casingRadius = real(v, k);
    } else if (k == "water-table") {
      ds_.waterTable = real(v, k);
    } else if (k == "duration") {
      ds_.pumpDuration = real(v, k);
    } else if (k == "pump-screen") {
      auto r = reals(v, 2, 2, k);
      ds_.pumpScreenTop = r[0];
      ds_.pumpScreenBottom = r[1];
    } else if (k == "obs-screen") {
      auto r = reals(v, 2, 2, k);
      ds_.obsScreenTop = r[0];
      ds_.obsScreenBottom = r[1];
    } else if (k == "spare") {
      auto r = reals(v, 2, 2, k);
      ds_.screenSpare = {r[0], r[1]};
    } else if (k == "client") {
      text(ds_.client, v, k);
    } else if (k == "location") {
      text(ds_.location, v, k);
    } else if (k == "county") {
      text(ds_.county, v, k);
    } else if (k == "well") {
      text(ds_.obsWellNo, v, k);
    } else if (k == "project") {
      text(ds_.project, v, k);
    } else if (k == "date") {
      text(ds_.testDate, v, k);
    } else if (k == "aquifer") {
      text(ds_.aquiferName, v, k);
    } else if (k == "pumping-well") {
      text(ds_.pumpWellNo, v, k);
    } else if (k == "parameters") {
      int n = ints(v, 1, k)[0];
      if (n < 0 || n > kMaxModelParams) fail("parameters: 0 TO 4 EXPECTED");
      ds_.model.nParams = static_cast<std::int16_t>(n);
      hasParams = true;
    } else if (k == "param") {
      auto r = reals(v, 1, kParamSlots - 1, k);
      std::copy(r.begin(), r.end(), ds_.model.param.begin());
    } else if (k == "fixed") {
      for (const std::string& w : split(v)) {
        int slot = 0;
        if (!parseInt(w, slot) || slot < 1 || slot > kFixedFlags)
          fail("fixed: \"" + w + "\" IS NOT A SLOT 1 TO 18");
        ds_.model.paramFixed[static_cast<std::size_t>(slot - 1)] = true;
      }
    } else if (k == "results") {
      flagWords(v,
                {{"computed", [&] { flags_.modelComputed = true; }},
                 {"resolution", [&] { flags_.resolutionValid = true; }},
                 {"equivalence", [&] { flags_.equivalenceValid = true; }},
                 {"submitted", [&] { flags_.submitted = true; }},
                 {"equivalence-requested", [&] { flags_.equivRequested = true; }}},
                k);
    } else if (k == "fit-error") {
      auto r = reals(v, 2, 2, k);
      ds_.fitError = r[0];
      ds_.fitErrorPercent = r[1];
    } else if (k == "resolution") {
      auto r = reals(v, 0, 10, k);
      std::copy(r.begin(), r.end(), ds_.resolution.begin());
    } else if (k == "param-low" || k == "param-high") {
      auto r = reals(v, 0, kMaxModelParams, k);
      std::copy(r.begin(), r.end(), (k == "param-low" ? ds_.paramLow : ds_.paramHigh).begin());
    } else if (k == "eq-model") {
      auto r = reals(v, 2, kMaxModelParams + 1, k);
      int m = 0;
      if (!wholeNumber(r[0], 1, 2 * kMaxModelParams, m))
        fail("eq-model: MODEL NUMBER 1 TO 8 EXPECTED FIRST");
      std::copy(r.begin() + 1, r.end(), ds_.eqModel[static_cast<std::size_t>(m - 1)].begin());
    } else if (k == "eq-error") {
      auto r = reals(v, 0, 2 * kMaxModelParams, k);
      std::copy(r.begin(), r.end(), ds_.eqModelError.begin());
    } else if (k == "plate") {
      auto r = reals(v, 17, 17, k);
      float* f[17] = {&p.borderLeft, &p.borderRight, &p.borderBottom, &p.borderTop, &p.dataLeft,
                      &p.dataRight, &p.flowBottom, &p.flowTop, &p.dataBottom, &p.dataTop,
                      &p.modelLeft, &p.modelRight, &p.modelBottom, &p.modelTop,
                      &p.titleBlockSize, &p.shrinkFactor, &p.borderSpacing};
      for (int i = 0; i < 17; ++i) *f[i] = r[static_cast<std::size_t>(i)];
      if (!plateWithinLimits(p)) fail("plate: VALUES BEYOND THE PLATE LIMITS");
    } else if (k == "plate-lines") {
      const int lines = ints(v, 1, k)[0];
      if (lines < 0 || lines > kMaxBorderLines) fail("plate-lines: BEYOND THE PLATE LIMITS (0 TO 9)");
      p.borderLines = static_cast<std::int16_t>(lines);
    } else if (k == "plate-label") {
      text(p.plateLabel, v, k);
    } else if (k == "plate-flags") {
      p.labelPlate = p.draftCopy = p.plotEquivalent = false;
      flagWords(v,
                {{"label", [&] { p.labelPlate = true; }},
                 {"draft", [&] { p.draftCopy = true; }},
                 {"equivalent", [&] { p.plotEquivalent = true; }}},
                k);
    } else if (k == "axes") {
      auto r = reals(v, 10, 10, k);
      ax.xDivSize = r[0];
      ax.yDivSize = r[1];
      ax.xDivCount = toInt16(r[2], k);
      ax.yDivCount = toInt16(r[3], k);
      ax.xStart = r[4];
      ax.yStart = r[5];
      ax.xStep = r[6];
      ax.yStep = r[7];
      ax.xMinorCount = toInt16(r[8], k);
      ax.yMinorCount = toInt16(r[9], k);
    } else if (k == "axes-flags") {
      ax.xLog = ax.yLog = ax.yDown = ax.manualScale = false;
      flagWords(v,
                {{"x-log", [&] { ax.xLog = true; }},
                 {"y-log", [&] { ax.yLog = true; }},
                 {"y-down", [&] { ax.yDown = true; }},
                 {"manual", [&] { ax.manualScale = true; }}},
                k);
    } else if (k == "flow-axis") {
      auto r = reals(v, 5, 5, k);
      ax.altYDivSize = r[0];
      ax.altYDivCount = toInt16(r[1], k);
      ax.altYStart = r[2];
      ax.altYStep = r[3];
      ax.altYMinorCount = toInt16(r[4], k);
    } else if (k == "flow-axis-flags") {
      ax.altYLog = ax.altYDown = false;
      flagWords(v, {{"log", [&] { ax.altYLog = true; }}, {"down", [&] { ax.altYDown = true; }}}, k);
    } else if (k == "reserved") {
      auto r = reals(v, 2, 2, k);
      ds_.reservedReal = r[0];
      int byte = 0;
      if (!wholeNumber(r[1], 0, 255, byte)) fail("reserved: THE BYTE MUST BE 0 TO 255");
      ds_.reservedByte = static_cast<std::uint8_t>(byte);
    } else if (k == "points") {
      auto n = ints(v, 2, k);
      if (n[0] < 0 || n[0] > n[1] || n[1] > kMaxPoints)
        fail("points: 0 <= ACTIVE <= TOTAL <= 60 EXPECTED");
      ds_.nPoints = static_cast<std::int16_t>(n[0]);
      ds_.nPointsTotal = static_cast<std::int16_t>(n[1]);
      hasPoints = true;
    } else if (k == "flow-points") {
      auto n = ints(v, 2, k);
      if (n[0] < 0 || n[0] > n[1] || n[1] > kMaxFlow)
        fail("flow-points: 0 <= ACTIVE <= TOTAL <= 60 EXPECTED");
      ds_.nFlow = static_cast<std::int16_t>(n[0]);
      ds_.nFlowTotal = static_cast<std::int16_t>(n[1]);
      hasFlowPoints = true;
    } else if (k == "schedule") {
      auto r = reals(v, 2, 2, k);
      if (flowRows >= kMaxFlow) fail("schedule: MORE THAN 60 RATE CHANGES");
      auto i = static_cast<std::size_t>(flowRows++);
      ds_.flowTime[i] = r[0];
      ds_.flowRate[i] = r[1];
    } else if (k == "spare-point" || k == "spare-flow") {
      const bool pt = k == "spare-point";
      auto r = reals(v, pt ? 4 : 3, pt ? 4 : 3, k);
      int i = 0;
      if (!wholeNumber(r[0], 1, 60, i)) fail(k + ": INDEX 1 TO 60 EXPECTED FIRST");
      auto s = static_cast<std::size_t>(i - 1);
      if (pt) {
        ds_.obsTime[s] = r[1];
        ds_.obsDrawdown[s] = r[2];
        ds_.calcDrawdown[s] = r[3];
      } else {
        ds_.flowTime[s] = r[1];
        ds_.flowRate[s] = r[2];
      }
    } else {
      fail("UNKNOWN KEY \"" + k + "\"");
    }
  }

  // A row of the data: time, observation, model value (0 when left off).
  void row(std::string_view s) {
    std::vector<std::string> w = split(s);
    if (w.size() < 2 || w.size() > 3)
      fail("A DATA ROW HOLDS 2 OR 3 NUMBERS (TIME, DRAWDOWN, MODEL), " + std::to_string(w.size()) + " FOUND");
    float v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < w.size(); ++i)
      if (!parseFloat(w[i], v[i])) fail("\"" + w[i] + "\" IS NOT A NUMBER");
    if (rows >= kMaxPoints) fail("MORE THAN 60 OBSERVATIONS");
    auto i = static_cast<std::size_t>(rows);
    ds_.obsTime[i] = v[0];
    ds_.obsDrawdown[i] = v[1];
    ds_.calcDrawdown[i] = v[2];
    ++rows;
  }

 private:
  // Whether f is a whole number from lo to hi, put into out. The range is checked before
  // the conversion: converting NaN, an infinity or a value beyond the integer's range is
  // undefined.
  static bool wholeNumber(float f, int lo, int hi, int& out) {
    if (!std::isfinite(f) || f < static_cast<float>(lo) || f > static_cast<float>(hi)) return false;
    out = static_cast<int>(f);
    return static_cast<float>(out) == f;
  }
  std::int16_t toInt16(float f, std::string_view key) const {
    int n = 0;
    if (!wholeNumber(f, -32768, 32767, n)) fail(std::string(key) + ": AN INTEGER EXPECTED");
    return static_cast<std::int16_t>(n);
  }
  DataSet& ds_;
  RunFlags& flags_;
};

// A data set with every field zero or blank: the start of a file in the own format.
DataSet emptyDataSet() {
  DataSet ds;
  ds.dataSetName.assign("");
  ds.testCode.assign("");
  ds.model.modelCode.assign("");
  ds.model.nParams = 0;
  ds.unitTime = ds.unitDrawdown = ds.unitFlowVolume = ds.unitFlowTime = ds.unitDistance =
      ds.unitRadius = ds.unitTransVolume = ds.unitTransLength = ds.unitTransTime = 1;
  ds.plate = PlotPlate{};
  ds.plate.plateLabel.assign("");
  ds.plate.borderLines = 0;
  ds.axes = AxisSettings{};
  return ds;
}

constexpr std::string_view kKeys[] = {
    "format", "name", "test", "model", "units", "rate", "radius", "depth", "thickness",
    "casing-radius", "water-table", "duration", "pump-screen", "obs-screen", "spare", "client",
    "location", "county", "well", "project", "date", "aquifer", "pumping-well", "parameters",
    "param", "fixed", "results", "fit-error", "resolution", "param-low", "param-high",
    "eq-model", "eq-error", "plate", "plate-lines", "plate-label", "plate-flags", "axes",
    "axes-flags", "flow-axis", "flow-axis-flags", "reserved", "points", "flow-points",
    "schedule", "spare-point", "spare-flow"};

}  // namespace

struct TextHeader::Impl {
  Impl(DataSet& ds, RunFlags& flags) : reader(ds, flags) {}
  Reader reader;
};

TextHeader::TextHeader(DataSet& ds, RunFlags& flags) : impl_(std::make_unique<Impl>(ds, flags)) {}
TextHeader::~TextHeader() = default;

bool TextHeader::knows(std::string_view key) {
  return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

std::optional<std::string> TextHeader::apply(const std::string& key, std::string_view value) {
  try {
    impl_->reader.key(key, value);
  } catch (const Fail& f) {
    return f.what;
  }
  return std::nullopt;
}

int TextHeader::scheduleRows() const { return impl_->reader.flowRows; }

void writeDataSetText(const DataSet& ds, const RunFlags& flags, std::ostream& file) {
  // Lines are made here and written without trailing blanks (an empty value leaves none).
  std::ostringstream out;
  const int n = std::clamp<int>(ds.model.nParams, 0, kMaxModelParams);
  const PlotPlate& p = ds.plate;
  const AxisSettings& ax = ds.axes;
  out << "# VELDO data set: the program's own text format (docs/data-files.md)\n";
  out << "format: " << kFormatName << "\n";
  out << "name: " << escape(ds.dataSetName.view()) << "\n";
  out << "test: " << escape(ds.testCode.view()) << "\n";
  out << "model: " << escape(ds.model.modelCode.view()) << "\n";
  out << "parameters: " << ds.model.nParams << "\n";
  out << "units: " << unitNames(ds) << "\n";
  out << "rate: " << num(ds.testRate) << "\n";
  out << "radius: " << num(ds.obsRadius) << "\n";
  out << "depth: " << num(ds.wellDepth) << "\n";
  out << "thickness: " << num(ds.aquiferThickness) << "\n";
  out << "casing-radius: " << num(ds.casingRadius) << "\n";
  out << "water-table: " << num(ds.waterTable) << "\n";
  out << "duration: " << num(ds.pumpDuration) << "\n";
  out << "pump-screen: " << num(ds.pumpScreenTop) << " " << num(ds.pumpScreenBottom) << "\n";
  out << "obs-screen: " << num(ds.obsScreenTop) << " " << num(ds.obsScreenBottom) << "\n";
  out << "spare: " << num(ds.screenSpare[0]) << " " << num(ds.screenSpare[1]) << "\n";
  out << "client: " << escape(ds.client.view()) << "\n";
  out << "location: " << escape(ds.location.view()) << "\n";
  out << "county: " << escape(ds.county.view()) << "\n";
  out << "well: " << escape(ds.obsWellNo.view()) << "\n";
  out << "project: " << escape(ds.project.view()) << "\n";
  out << "date: " << escape(ds.testDate.view()) << "\n";
  out << "aquifer: " << escape(ds.aquiferName.view()) << "\n";
  out << "pumping-well: " << escape(ds.pumpWellNo.view()) << "\n";
  out << "param: " << nums(std::span(ds.model.param.data(), kParamSlots - 1)) << "\n";
  std::string fixed;
  for (int i = 0; i < kFixedFlags; ++i)
    if (ds.model.paramFixed[static_cast<std::size_t>(i)]) fixed += " " + std::to_string(i + 1);
  out << "fixed:" << fixed << "\n";
  std::string res = words({{flags.modelComputed, "computed"},
                           {flags.resolutionValid, "resolution"},
                           {flags.equivalenceValid, "equivalence"},
                           {flags.submitted, "submitted"},
                           {flags.equivRequested, "equivalence-requested"}});
  out << "results:" << (res.empty() ? "" : " " + res) << "\n";
  out << "fit-error: " << num(ds.fitError) << " " << num(ds.fitErrorPercent) << "\n";
  out << "resolution: " << nums(std::span(ds.resolution.data(), static_cast<std::size_t>(n * (n + 1) / 2))) << "\n";
  out << "param-low: " << nums(std::span(ds.paramLow.data(), static_cast<std::size_t>(n))) << "\n";
  out << "param-high: " << nums(std::span(ds.paramHigh.data(), static_cast<std::size_t>(n))) << "\n";
  for (int m = 0; m < 2 * n; ++m)
    out << "eq-model: " << (m + 1) << " "
        << nums(std::span(ds.eqModel[static_cast<std::size_t>(m)].data(), static_cast<std::size_t>(n))) << "\n";
  out << "eq-error: " << nums(std::span(ds.eqModelError.data(), static_cast<std::size_t>(2 * n))) << "\n";
  const float plate[17] = {p.borderLeft, p.borderRight, p.borderBottom, p.borderTop, p.dataLeft,
                           p.dataRight, p.flowBottom, p.flowTop, p.dataBottom, p.dataTop,
                           p.modelLeft, p.modelRight, p.modelBottom, p.modelTop,
                           p.titleBlockSize, p.shrinkFactor, p.borderSpacing};
  out << "plate: " << nums(plate) << "\n";
  out << "plate-lines: " << p.borderLines << "\n";
  out << "plate-label: " << escape(p.plateLabel.view()) << "\n";
  std::string pf = words({{p.labelPlate, "label"}, {p.draftCopy, "draft"}, {p.plotEquivalent, "equivalent"}});
  out << "plate-flags:" << (pf.empty() ? "" : " " + pf) << "\n";
  const float axes[10] = {ax.xDivSize, ax.yDivSize, static_cast<float>(ax.xDivCount),
                          static_cast<float>(ax.yDivCount), ax.xStart, ax.yStart, ax.xStep,
                          ax.yStep, static_cast<float>(ax.xMinorCount),
                          static_cast<float>(ax.yMinorCount)};
  out << "axes: " << nums(axes) << "\n";
  std::string af = words({{ax.xLog, "x-log"}, {ax.yLog, "y-log"}, {ax.yDown, "y-down"}, {ax.manualScale, "manual"}});
  out << "axes-flags:" << (af.empty() ? "" : " " + af) << "\n";
  const float alt[5] = {ax.altYDivSize, static_cast<float>(ax.altYDivCount), ax.altYStart,
                        ax.altYStep, static_cast<float>(ax.altYMinorCount)};
  out << "flow-axis: " << nums(alt) << "\n";
  std::string ff = words({{ax.altYLog, "log"}, {ax.altYDown, "down"}});
  out << "flow-axis-flags:" << (ff.empty() ? "" : " " + ff) << "\n";
  out << "reserved: " << num(ds.reservedReal) << " " << static_cast<int>(ds.reservedByte) << "\n";
  // Counts are kept within the tables (a data set in memory always is).
  const int np = std::clamp<int>(ds.nPointsTotal, 0, kMaxPoints);
  const int nf = std::clamp<int>(ds.nFlowTotal, 0, kMaxFlow);
  out << "flow-points: " << std::clamp<int>(ds.nFlow, 0, nf) << " " << nf << "\n";
  for (int i = 0; i < nf; ++i)
    out << "schedule: " << num(ds.flowTime[static_cast<std::size_t>(i)]) << " "
        << num(ds.flowRate[static_cast<std::size_t>(i)]) << "\n";
  // Values beyond the counts mean nothing, but they are stored: carried so that the data
  // set saved again is the same to the byte.
  for (int i = nf; i < std::max(lastUsed(ds.flowTime, nf), lastUsed(ds.flowRate, nf)); ++i)
    out << "spare-flow: " << (i + 1) << " " << num(ds.flowTime[static_cast<std::size_t>(i)]) << " "
        << num(ds.flowRate[static_cast<std::size_t>(i)]) << "\n";
  for (int i = np; i < std::max({lastUsed(ds.obsTime, np), lastUsed(ds.obsDrawdown, np),
                                  lastUsed(ds.calcDrawdown, np)});
       ++i)
    out << "spare-point: " << (i + 1) << " " << num(ds.obsTime[static_cast<std::size_t>(i)]) << " "
        << num(ds.obsDrawdown[static_cast<std::size_t>(i)]) << " "
        << num(ds.calcDrawdown[static_cast<std::size_t>(i)]) << "\n";
  out << "points: " << std::clamp<int>(ds.nPoints, 0, np) << " " << np << "\n";
  out << "# time, observed drawdown (or flow rate), model value\n";
  out << "data:\n";
  for (int i = 0; i < np; ++i) {
    auto k = static_cast<std::size_t>(i);
    out << num(ds.obsTime[k]) << " " << num(ds.obsDrawdown[k]) << " " << num(ds.calcDrawdown[k]) << "\n";
  }
  std::istringstream lines(out.str());
  for (std::string l; std::getline(lines, l);) {
    while (!l.empty() && l.back() == ' ') l.pop_back();
    file << l << "\n";
  }
}

TextReadResult readDataSetText(std::istream& in, const DataSet& /*base*/, DataSet& out,
                               RunFlags& flagsOut) {
  TextReadResult result;
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    // A spreadsheet's UTF-8 byte-order mark is no part of the first line.
    if (lines.empty() && l.rfind("\xEF\xBB\xBF", 0) == 0) l.erase(0, 3);
    lines.push_back(l);
    if (lines.size() > kMaxTextLines) {
      result.line = static_cast<int>(lines.size());
      result.error = "FILE TOO LONG FOR A DATA SET";
      return result;
    }
  }
  // The own format is marked by its format: line before the data.
  bool own = false;
  for (const std::string& l : lines) {
    std::string t = l;
    t.erase(0, t.find_first_not_of(" \t"));
    if (t.rfind("format:", 0) == 0) own = true;
    if (t.rfind("data:", 0) == 0) break;
  }
  if (!own) return readPlainTable(lines, out, flagsOut);
  DataSet ds = emptyDataSet();
  RunFlags flags = flagsOut;
  flags.modelComputed = flags.resolutionValid = flags.equivalenceValid = false;
  flags.submitted = flags.equivRequested = false;
  Reader r(ds, flags);
  r.own = true;
  try {
    bool inData = false;
    for (const std::string& raw : lines) {
      ++r.line;
      std::string_view l = raw;
      while (!l.empty() && (l.back() == ' ' || l.back() == '\t')) l.remove_suffix(1);
      std::size_t first = l.find_first_not_of(" \t");
      if (first == std::string_view::npos || l[first] == '#') continue;
      l.remove_prefix(first);
      if (inData) {
        r.row(l);
        continue;
      }
      std::size_t colon = l.find(':');
      bool isKey = colon != std::string_view::npos && colon > 0 &&
                   std::all_of(l.begin(), l.begin() + static_cast<long>(colon), [](char c) {
                     return std::isalpha(static_cast<unsigned char>(c)) || c == '-';
                   });
      if (isKey) {
        std::string k(l.substr(0, colon));
        for (auto& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string_view v = l.substr(colon + 1);
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
        if (k == "data") {
          if (!v.empty()) r.fail("NOTHING MAY FOLLOW \"data:\" ON ITS LINE");
          inData = true;
          continue;
        }
        r.key(k, v);
        continue;
      }
      r.fail("NEITHER \"key: value\" NOR A ROW OF NUMBERS");
    }
    r.line = static_cast<int>(lines.size());
    if (r.rows == 0) r.fail("NO OBSERVATIONS IN THE FILE");
    if (!r.hasPoints) r.fail("\"points:\" MISSING");
    if (r.rows != ds.nPointsTotal)
      r.fail("\"points:\" SAYS " + std::to_string(ds.nPointsTotal) + " ROWS, " +
             std::to_string(r.rows) + " FOUND");
    if (r.hasFlowPoints && r.flowRows != ds.nFlowTotal)
      r.fail("\"flow-points:\" SAYS " + std::to_string(ds.nFlowTotal) + " SCHEDULE LINES, " +
             std::to_string(r.flowRows) + " FOUND");
  } catch (const Fail& f) {
    result.line = f.line;
    result.error = f.what;
    return result;
  }
  out = ds;
  flagsOut = flags;
  result.ok = true;
  result.hasName = r.hasName;
  return result;
}

}  // namespace veldo
