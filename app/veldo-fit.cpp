// veldo-fit: fits data sets from text files, data set files or standard input as BATCH fits
// a submitted data set, and prints one JSON object per data set (or a CSV table).
//   veldo-fit [options] [FILE ...]      (no FILE or "-": one data set on standard input)
// Exit status: 0 every data set fitted, 1 some failed (each failure in its own line), 2 bad
// usage.

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "command/FitRun.h"
#include "fit/KeptThreads.h"

namespace {

using namespace veldo;

// The default of 12 iterations is only quoted here: main leaves options.iterations as FitOptions
// sets it, so the two must be kept in step.
constexpr const char* kUsage =
    "usage: veldo-fit [options] [FILE ...]\n"
    "  FILE is a text file (the program's own format or a plain table, as READ takes it),\n"
    "  a data set file NAME.VLD (all its data sets, or those given with --name), or - for\n"
    "  one data set in text on standard input (also when no FILE is given).\n"
    "  Each data set is fitted as BATCH fits a submitted one: INVERT 12 and its resolution.\n"
    "  --iterations N   at most N iterations (as INVERT N; default 12)\n"
    "  --equivalence    also the equivalence analysis (as submitted with EQUIVALENCE)\n"
    "  --name NAME      only data set NAME of the .VLD files (may be repeated)\n"
    "  --csv            one CSV table instead of one JSON object per line\n"
    "  --jobs N         N threads (default: every core)\n"
    "  --store          write the results back into the .VLD files, as REPLACE does\n"
    "  exit status: 0 all fitted, 1 some failed, 2 bad usage\n";

// Takes a whole decimal number from 1 to 30000 and leaves out alone otherwise: "12" passes, "12x",
// "0" and "30001" do not. A number too large for long sets errno and is refused as well.
bool parseCount(const std::string& text, int& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || v < 1 || v > 30000) return false;
  out = static_cast<int>(v);
  return true;
}

struct Usage {
  std::string text;
};

}  // namespace

int main(int argc, char** argv) {
  FitOptions options;
  bool csv = false, store = false;
  int jobs = threadsFor(0);
  std::vector<std::string> files, names;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      // Takes the next word and moves i past it, so the loop does not see that word as an option
      // or a file. The word is taken whatever it looks like: "--name --csv" asks for a data set
      // called --csv.
      auto value = [&]() -> std::string {
        if (i + 1 >= argc) throw Usage{a + " needs a value"};
        return argv[++i];
      };
      if (a == "--help" || a == "-h") {
        std::cout << kUsage;
        return 0;
      } else if (a == "--iterations") {
        if (!parseCount(value(), options.iterations))
          throw Usage{"--iterations takes a number from 1 to 30000"};
      } else if (a == "--jobs") {
        if (!parseCount(value(), jobs)) throw Usage{"--jobs takes a number from 1 up"};
      } else if (a == "--name") {
        names.push_back(value());
      } else if (a == "--equivalence") {
        options.equivalence = true;
      } else if (a == "--csv") {
        csv = true;
      } else if (a == "--store") {
        store = true;
      } else if (a.size() > 1 && a[0] == '-' && a != "-") {
        throw Usage{"unknown option " + a};
      } else {
        files.push_back(a);
      }
    }
    // This waits until all options are read, so that "veldo-fit --csv" also turns to standard
    // input.
    if (files.empty()) files.push_back("-");
    int stdinCount = 0;
    for (const std::string& f : files) stdinCount += f == "-";
    if (stdinCount > 1) throw Usage{"standard input can be read only once"};
  } catch (const Usage& u) {
    std::cerr << "veldo-fit: " << u.text << "\n" << kUsage;
    return 2;
  }

  std::vector<FitTask> tasks;
  for (const std::string& f : files) {
    if (f == "-") {
      FitTask t;
      t.path = "-";
      t.fromText = true;
      // Standard input is read to its end here and travels in the task as text; a text file below
      // is passed on by its path alone.
      t.text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
      tasks.push_back(t);
    } else if (isDataSetFile(f)) {
      // One .VLD file can give several tasks, one for each data set chosen. The --name list acts
      // only here and has no effect on text input.
      for (FitTask& t : dataSetFileTasks(f, names)) tasks.push_back(t);
    } else {
      FitTask t;
      t.path = f;
      tasks.push_back(t);
    }
  }

  // Printing starts only after fitAll has returned, so no result appears while fits are still
  // running.
  const std::vector<FitOutcome> outcomes = fitAll(tasks, options, jobs);
  bool failed = false;
  if (csv) std::cout << outcomeCsvHeading() << "\n";
  for (const FitOutcome& o : outcomes) {
    failed = failed || !o.error.empty();
    std::cout << (csv ? outcomeCsvRow(o) : outcomeJson(o)) << "\n";
  }
  if (store) {
    // The outcomes are grouped by path so that storeOutcomes is called once for each file, even
    // one named twice on the command line. The pointers stay good because outcomes is const and
    // outlives the map. Failed fits and text input are left out.
    std::map<std::string, std::vector<const FitOutcome*>> byFile;
    for (const FitOutcome& o : outcomes)
      if (o.task.dataSetFile && o.error.empty()) byFile[o.task.path].push_back(&o);
    for (const auto& [path, list] : byFile)
      for (const std::string& message : storeOutcomes(path, list)) {
        std::cerr << "veldo-fit: not stored: " << message << "\n";
        // A result that could not be stored makes the exit status 1 even if every fit succeeded;
        // its line has already been printed by then.
        failed = true;
      }
  }
  std::cout.flush();
  return failed ? 1 : 0;
}
