// veldo-fit's work: data sets from text and data set files, fitted as BATCH fits them.

#include "command/FitRun.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "command/BatchFit.h"
#include "command/RunState.h"
#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "data/DataSetFileIO.h"
#include "data/DataSetText.h"
#include "data/Units.h"
#include "fit/Inversion.h"

namespace veldo {

namespace {

std::string upper(std::string s) {
  // The cast to unsigned char is needed because std::toupper is undefined for a negative char,
  // which a byte above 0x7F may be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A console and run state of its own for one data set file, its folder mapped to drive A
// (the file routines take the program's short names), the home directory there too so
// that nothing reaches the user's own.
struct FileSession {
  // Points into the backend that the console owns, so it is valid only as long as the console is.
  MemoryBackend* keys = nullptr;
  std::unique_ptr<Console> console;
  // Built on *console and therefore declared after it: members are destroyed in reverse order, so
  // the run state goes first.
  std::unique_ptr<RunState> rs;

  explicit FileSession(const std::filesystem::path& dir) {
    auto backend = std::make_unique<MemoryBackend>();
    // Taken before the move below, which leaves backend null.
    keys = backend.get();
    const std::string d = dir.empty() ? std::string(".") : dir.string();
    console = std::make_unique<Console>(
        std::move(backend),
        std::make_unique<FileSystem>(FileSystem::mapEnvironment(
            {{"VELDO_DRIVE_A", d}, {"HOME", d}, {"XDG_DATA_HOME", d}, {"XDG_CONFIG_HOME", d}})));
    rs = std::make_unique<RunState>(*console);
    rs->file.defaultDrive = 'A';
  }
  FileContext files() {
    FileContext f = rs->fileContext();
    f.mayCreate = false;
    f.openToRead = toRead;
    return f;
  }
  bool toRead = false;  // fetch only: the file is not held, so that parallel fits share it
  // The last line the file routines wrote, as the reason of a failure.
  std::string lastLine() const {
    std::istringstream in(keys->transcript);
    std::string line, last;
    while (std::getline(in, line)) {
      std::string t = line;
      // On a line of blanks find_first_not_of gives npos and erase removes the whole line, so
      // blank lines never replace last.
      t.erase(0, t.find_first_not_of(' '));
      while (!t.empty() && t.back() == ' ') t.pop_back();
      if (!t.empty()) last = t;
    }
    return last;
  }
  // Opens the file; false with a reason when it cannot be.
  bool open(const std::string& path, std::string& error) {
    const std::filesystem::path p(path);
    const std::string base = p.filename().string();
    const auto dot = base.rfind('.');
    // The dot's index is the length of the name before it, and size minus dot counts the extension
    // with its dot. WELLS.VLD gives 5 and 4 and passes; LONGNAME1.VLD gives 9 and is refused.
    if (dot == std::string::npos || dot > 8 || base.size() - dot > 4) {
      error = "A DATA SET FILE NEEDS A NAME OF AT MOST 8 CHARACTERS AND .VLD";
      return false;
    }
    if (!std::filesystem::is_regular_file(p)) {
      error = "CANNOT OPEN FILE \"" + path + "\"";
      return false;
    }
    // At most 2 + 8 + 4 = 14 characters, within the 16 of the field.
    FixedText<16> name("A:" + upper(base));
    FileContext f = files();
    try {
      OPNRFL(f, name, false);
    } catch (const ProgramStop&) {
      // A stop while opening counts as a failed open: with the flag cleared, the check below
      // reports the last line written instead of letting the exception out.
      rs->file.fileOpen = false;
    }
    if (!rs->file.fileOpen) {
      error = lastLine();
      if (error.empty()) error = "CANNOT OPEN FILE \"" + path + "\"";
      return false;
    }
    return true;
  }
};

bool fetchFromText(const FitTask& task, FitOutcome& out) {
  std::ifstream file;
  std::istringstream text(task.text);
  std::istream* in = &text;
  if (!task.fromText) {
    file.open(task.path, std::ios::binary);
    if (!file) {
      out.error = "CANNOT OPEN FILE \"" + task.path + "\"";
      return false;
    }
    in = &file;
  }
  DataSet ds;
  RunFlags flags;
  const TextReadResult r = readDataSetText(*in, DataSet{}, ds, flags);
  if (!r.ok) {
    out.error = "LINE " + std::to_string(r.line) + ": " + r.error;
    return false;
  }
  // A plain table without a name takes one from its file, cut to 8 characters: boring-site-3.txt
  // gives boring-s, and BORING-S after the upper-casing below.
  if (r.plainTable && !r.hasName) {
    const std::string stem =
        task.fromText ? std::string("STDIN") : std::filesystem::path(task.path).stem().string();
    ds.dataSetName.assign(stem.substr(0, 8));
  }
  ds.dataSetName.assign(upper(ds.dataSetName.str()));
  out.ds = ds;
  out.flags = flags;
  out.notes = r.notes;
  return true;
}

// Fits one data set in a session of its own. Each early return leaves a reason in out.error, and
// the outcome writers take an empty error as success.
FitOutcome fitOne(const FitTask& task, const FitOptions& options) {
  FitOutcome out;
  out.task = task;
  std::unique_ptr<FileSession> session;
  if (task.dataSetFile) {
    session = std::make_unique<FileSession>(std::filesystem::path(task.path).parent_path());
    // Must come before open, which builds its file context from it.
    session->toRead = true;
    if (!session->open(task.path, out.error)) return out;
    FixedText<8> name(upper(task.name));
    FileContext f = session->files();
    // A GET counts only if the data set now in the run state bears the name asked for; a true
    // result with another data set loaded is reported as not found.
    if (!FILEIO(f, name, FixedText<10>("GET")) ||
        session->rs->dataSet.dataSetName.trimmed() != name.trimmed()) {
      out.error = "DATA SET " + name.trimmed() + " IS NOT IN THE FILE";
      return out;
    }
  } else {
    if (!fetchFromText(task, out)) return out;
    session = std::make_unique<FileSession>(std::filesystem::path());
    session->rs->dataSet = out.ds;
    session->rs->flags = out.flags;
  }
  RunState& rs = *session->rs;
  if (rs.dataSet.nPoints <= 0) {
    out.error = "NO ACTIVE OBSERVATIONS";
    out.ds = rs.dataSet;
    return out;
  }
  rs.inv.threads = options.threadsPerFit;
  const BatchFitResult r = batchFit(rs, options.iterations, options.equivalence);
  out.ds = rs.dataSet;
  out.flags = rs.flags;
  out.iterations = r.iterations;
  out.converged = r.converged;
  out.equivalenceDone = r.equivalenceDone;
  // The results are already in the outcome here, but with error set the JSON and CSV writers give
  // the message in their place.
  if (!std::isfinite(rs.dataSet.fitError)) out.error = "THE FIT ERROR IS NOT A NUMBER";
  return out;
}

// --- output ------------------------------------------------------------------------------

std::string number(float v) {
  // JSON has no notation for NaN or infinity, so null stands for them, in the CSV rows too.
  if (!std::isfinite(v)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string modelOf(const DataSet& ds) { return upper(ds.model.modelCode.trimmed()); }

// Names of the parameter slots by model, as the reports head them.
std::string paramName(const std::string& model, int i) {
  switch (i) {
    case 0:
      return "S";
    case 1:
      return "T";
    case 2:
      return model == "NU75" ? "Sy" : model == "HT64" ? "r/B" : "beta";
    case 3:
      return "sqrt(Kz/Kr)";
    default:
      return "p" + std::to_string(i + 1);
  }
}

std::string transmissivityUnit(const DataSet& ds) {
  auto n = [](UnitTable t, int code) {
    std::string s(unitName(t, code));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  return n(UnitTable::Volume, ds.unitTransVolume) + "/" + n(UnitTable::Time, ds.unitTransTime) +
         "/" + n(UnitTable::Length, ds.unitTransLength);
}

// Limits the count to 0..kMaxModelParams, because the writers index the parameter arrays with it.
int paramCount(const DataSet& ds) { return std::clamp<int>(ds.model.nParams, 0, kMaxModelParams); }

std::string sourceOf(const FitOutcome& o) {
  return o.task.fromText ? std::string("-") : o.task.path;
}

}  // namespace

bool isDataSetFile(const std::string& path) {
  return upper(std::filesystem::path(path).extension().string()) == ".VLD";
}

std::vector<FitTask> dataSetFileTasks(const std::string& path,
                                      const std::vector<std::string>& names) {
  std::vector<FitTask> tasks;
  auto task = [&](const std::string& name) {
    FitTask t;
    t.path = path;
    t.dataSetFile = true;
    t.name = name;
    return t;
  };
  // Named data sets become tasks without opening the file; a wrong name shows only when fitOne
  // tries to fetch it.
  if (!names.empty()) {
    for (const std::string& n : names) tasks.push_back(task(n));
    return tasks;
  }
  FileSession s(std::filesystem::path(path).parent_path());
  std::string error;
  if (!s.open(path, error)) {
    tasks.push_back(task(""));  // fails again with the reason when fitted
    return tasks;
  }
  // The second bound keeps the index below kMaxDataSets even if the directory count is larger.
  for (int i = 0; i < s.rs->file.dirCount && i < kMaxDataSets; ++i)
    tasks.push_back(task(s.rs->file.dirName[i].trimmed()));
  return tasks;
}

// An exception that left a worker thread of fitAll would end the whole process, so a ProgramStop
// becomes an ordinary failed outcome here. The outcome is built anew because the one in fitOne is
// lost in unwinding.
FitOutcome fitTask(const FitTask& task, const FitOptions& options) {
  try {
    return fitOne(task, options);
  } catch (const ProgramStop& stop) {
    // The file routines asked for a key that no one can give.
    FitOutcome out;
    out.task = task;
    out.error = "STOPPED: " + stop.stopText;
    return out;
  }
}

std::vector<FitOutcome> fitAll(const std::vector<FitTask>& tasks, const FitOptions& options,
                               int jobs) {
  // Sized once and never grown, so each thread can write its own element without a lock.
  std::vector<FitOutcome> out(tasks.size());
  // No more threads than tasks: 8 jobs for 3 tasks give 3. The inner max keeps the upper bound at
  // 1 for an empty list, since std::clamp needs it not below the lower.
  const int n = std::clamp<int>(jobs, 1, static_cast<int>(std::max<std::size_t>(tasks.size(), 1)));
  // Fits side by side keep every core busy already: none starts workers of its own.
  FitOptions each = options;
  if (n > 1) each.threadsPerFit = 1;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // next++ hands each index to one thread only, and a thread that finishes early takes the next;
    // results go by index, whatever the finishing order.
    for (std::size_t i = next++; i < tasks.size(); i = next++) out[i] = fitTask(tasks[i], each);
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: n = 4 makes three threads.
  for (int k = 1; k < n; ++k) pool.emplace_back(work);
  work();
  // The joins must precede the return, as the threads use this function's locals by reference.
  for (std::thread& t : pool) t.join();
  return out;
}

// Writes one after another through a single session. It does not look at the error of an outcome,
// so the caller passes only those it wants stored.
std::vector<std::string> storeOutcomes(const std::string& path,
                                       const std::vector<const FitOutcome*>& outcomes) {
  std::vector<std::string> failed;
  FileSession s(std::filesystem::path(path).parent_path());
  std::string error;
  if (!s.open(path, error)) {
    failed.push_back(path + ": " + error);
    return failed;
  }
  for (const FitOutcome* o : outcomes) {
    s.rs->dataSet = o->ds;
    s.rs->flags = o->flags;
    FixedText<8> name = o->ds.dataSetName;
    FileContext f = s.files();
    bool ok = false;
    try {
      ok = FILEIO(f, name, FixedText<10>("REPLACE"));
    } catch (const ProgramStop&) {
      ok = false;
    }
    if (!ok) failed.push_back(path + ": " + name.trimmed() + ": " + s.lastLine());
  }
  return failed;
}

std::string outcomeJson(const FitOutcome& o) {
  const DataSet& ds = o.ds;
  std::string j = "{\"source\":" + jsonString(sourceOf(o));
  // A failed outcome may hold no data set, so it goes by the name the task asked for.
  j += ",\"name\":" + jsonString(o.error.empty() ? ds.dataSetName.trimmed() : o.task.name);
  if (!o.error.empty()) return j + ",\"error\":" + jsonString(o.error) + "}";
  const std::string model = modelOf(ds);
  const int n = paramCount(ds);
  if (!o.notes.empty()) {
    j += ",\"notes\":[";
    for (std::size_t i = 0; i < o.notes.size(); ++i) j += (i ? "," : "") + jsonString(o.notes[i]);
    j += "]";
  }
  j += ",\"model\":" + jsonString(model) + ",\"parameters\":[";
  for (int i = 0; i < n; ++i) {
    if (i) j += ",";
    // Only slot 1, the transmissivity, carries a unit; the others give an empty string.
    j += "{\"name\":" + jsonString(paramName(model, i)) +
         ",\"unit\":" + jsonString(i == 1 ? transmissivityUnit(ds) : std::string()) +
         ",\"value\":" + number(ds.model.param[i]) +
         ",\"fixed\":" + (ds.model.paramFixed[i] ? "true" : "false") + "}";
  }
  j += "],\"fitError\":" + number(ds.fitError) +
       ",\"fitErrorPercent\":" + number(ds.fitErrorPercent);
  j += ",\"iterations\":" + std::to_string(o.iterations);
  j += ",\"converged\":" + std::string(o.converged ? "true" : "false");
  if (!o.converged) j += ",\"why\":\"ITERATIONS EXHAUSTED\"";
  j += ",\"resolution\":";
  if (o.flags.resolutionValid) {
    j += "[";
    for (int i = 0; i < n; ++i) {
      j += i ? ",[" : "[";
      for (int k = 0; k < n; ++k) j += (k ? "," : "") + number(resolutionAt(ds, i, k));
      j += "]";
    }
    j += "]";
  } else {
    j += "null";
  }
  if (o.equivalenceDone) {
    j += ",\"equivalence\":{\"models\":[";
    // A flag and not p decides the comma, because fixed parameters are skipped: with parameter 0
    // fixed the first object comes from p = 1.
    bool first = true;
    for (int p = 0; p < n; ++p) {
      if (ds.model.paramFixed[p]) continue;
      for (int side = 0; side < 2; ++side) {
        // Two rows per parameter, upper bound first: p = 1 uses rows 2 and 3.
        const int m = 2 * p + side;
        j += first ? "{" : ",{";
        first = false;
        j += "\"parameter\":" + jsonString(paramName(model, p)) + ",\"bound\":\"" +
             (side ? "lower" : "upper") + "\",\"values\":[";
        for (int i = 0; i < n; ++i) j += (i ? "," : "") + number(ds.eqModel[m][i]);
        j += "],\"errorPercent\":" + number(ds.eqModelError[m]) + "}";
      }
    }
    j += "],\"low\":[";
    for (int i = 0; i < n; ++i) j += (i ? "," : "") + number(ds.paramLow[i]);
    j += "],\"high\":[";
    for (int i = 0; i < n; ++i) j += (i ? "," : "") + number(ds.paramHigh[i]);
    j += "]}";
  }
  return j + "}";
}

namespace {

std::string csvField(const std::string& s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

std::string outcomeCsvHeading() {
  return "source,name,model,p1,p2,p3,p4,fit_error,fit_error_percent,iterations,converged,error";
}

std::string outcomeCsvRow(const FitOutcome& o) {
  const DataSet& ds = o.ds;
  std::string r = csvField(sourceOf(o)) + "," +
                  csvField(o.error.empty() ? ds.dataSetName.trimmed() : o.task.name) + ",";
  // The commas leave the columns from model to converged empty, so that the message lands under
  // error.
  if (!o.error.empty()) return r + ",,,,,,,,," + csvField(o.error);
  r += csvField(modelOf(ds));
  const int n = paramCount(ds);
  // Always four fields: with n = 3 the p4 field is empty, so the later columns keep their places.
  for (int i = 0; i < 4; ++i) r += "," + (i < n ? number(ds.model.param[i]) : std::string());
  r += "," + number(ds.fitError) + "," + number(ds.fitErrorPercent) + "," +
       std::to_string(o.iterations) + "," + (o.converged ? "yes" : "no") + ",";
  return r;
}

}  // namespace veldo
