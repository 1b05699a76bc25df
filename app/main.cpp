// The veldo program: options, the console on the terminal or on a script, then the run.

#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/Console.h"
#include "console/ScriptBackend.h"
#include "console/TerminalBackend.h"
// --- graphics screen: window, plot window of the terminal, PNG frames (device) ---
#include "console/graphics/BitmapFont.h"
#include "console/graphics/PlotWindowRelay.h"
#include "console/graphics/PngImage.h"
#include "console/graphics/SdlLibrary.h"
#include "console/graphics/WindowBackend.h"
// --- end graphics screen ---

#ifndef VELDO_VERSION
#define VELDO_VERSION "unknown"
#endif

namespace {

using namespace veldo;

struct Options {
  std::optional<std::string> script;  // keys from this file, transcript on standard output
  bool screens = false;               // with a script: the screen at every wait for a key
  bool commandMode = false;           // start in command mode
  bool help = false, version = false;
  std::optional<std::string> file;  // veldo FILE: a data set file to open or a text file to READ
  // --- graphics screen (device) ---
  bool window = false;                // the whole PC screen in a desktop window
  std::optional<std::string> frames;  // each finished screen plot as a PNG in this directory
  // --- end graphics screen ---
};

// One option of the command line. An option with an argument takes it as the next word or
// after "=" (--script=FILE). To add an option, add a row here and its effect in main.
struct OptionSpec {
  std::string_view name;
  std::string_view argument;  // empty: the option takes none
  std::string_view help;
  std::function<void(Options&, const std::string&)> apply;
};

const std::vector<OptionSpec>& optionTable() {
  static const std::vector<OptionSpec> table{
      {"--script", "FILE", "read the keys from FILE and write a transcript to standard output",
       [](Options& o, const std::string& v) { o.script = v; }},
      {"--screens", "", "with a script: also show the 25 x 80 screen at every wait for a key",
       [](Options& o, const std::string&) { o.screens = true; }},
      {"--command", "", "start in command mode (the COMMAND? line) instead of the menu",
       [](Options& o, const std::string&) { o.commandMode = true; }},
      // --- graphics screen (device) ---
      {"--window", "", "show the whole PC screen in a desktop window (SDL2)",
       [](Options& o, const std::string&) { o.window = true; }},
      {"--frames", "DIR", "write each finished screen plot as a PNG file into DIR",
       [](Options& o, const std::string& v) { o.frames = v; }},
      // --- end graphics screen ---
      {"--help", "", "show this help and exit",
       [](Options& o, const std::string&) { o.help = true; }},
      {"--version", "", "show the version and exit",
       [](Options& o, const std::string&) { o.version = true; }},
  };
  return table;
}

std::string usageLine() {
  std::string s = "Usage: veldo [FILE]";
  for (const auto& o : optionTable()) {
    s += " [";
    s += o.name;
    if (!o.argument.empty()) {
      s += ' ';
      s += o.argument;
    }
    s += ']';
  }
  return s;
}

void printHelp() {
  std::cout
      << usageLine() << "\n\n"
      << "Interpretation of well discharge (pumping) tests: enter the drawdowns of a test,\n"
      << "fit the Theis, Hantush or Neuman aquifer models, print reports and draw plots.\n"
      << "It starts in a full-screen menu of the commands; with --command at the COMMAND?\n"
      << "line, where HELP word describes a command. The commands are described in\n"
      << "docs/commands.md.\n\n"
      << "FILE: a data set file (.VLD) is opened at start-up instead of the sample KELDAR.VLD;\n"
      << "a text file (.csv, .txt, .tsv, .dat) is read with READ after start-up.\n\n"
      << "Options:\n";
  for (const auto& o : optionTable()) {
    std::string left = "  " + std::string(o.name);
    if (!o.argument.empty()) left += " " + std::string(o.argument);
    if (left.size() < 20)
      left.resize(20, ' ');
    else
      left += "  ";
    std::cout << left << o.help << "\n";
  }
  std::cout
      << "\nWhen standard input or output is not a terminal, the keys are read from standard\n"
      << "input as from a script. Every character is one key and a newline is Enter; special\n"
      << "keys are named in braces: {Esc}, {F3}, {Up}, {Ctrl-K}, {Alt-W}; {{ is a brace.\n";
}

// Whether a FILE of the command line is one the program can take: a data set file (.VLD;
// its name is a program file name of at most 16 characters) or a text file for READ.
bool startupFileKind(const std::string& file, std::string& why) {
  std::string ext = file.substr(
      file.find_last_of('.') == std::string::npos ? file.size() : file.find_last_of('.'));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".vld") {
    if (file.size() > 16) {
      why = "a data set file name has at most 16 characters; run veldo in its directory";
      return false;
    }
    return true;
  }
  if (ext == ".csv" || ext == ".txt" || ext == ".tsv" || ext == ".dat") {
    if (file.size() > 120) {
      why = "the name of a text file to read has at most 120 characters";
      return false;
    }
    return true;
  }
  why = "not a data set file (.VLD) or a text file (.csv, .txt, .tsv, .dat)";
  return false;
}

// Reads the options; false (with a message on standard error) when they are not valid.
bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word == "-h") word = "--help";
    if (!word.empty() && word[0] != '-') {
      if (options.file) {
        std::cerr << "veldo: one FILE only ('" << *options.file << "', '" << word << "')\n"
                  << usageLine() << "\n";
        return false;
      }
      std::string why;
      if (!startupFileKind(word, why)) {
        std::cerr << "veldo: " << word << ": " << why << "\n" << usageLine() << "\n";
        return false;
      }
      options.file = word;
      continue;
    }
    std::optional<std::string> inlineValue;
    if (const auto eq = word.find('='); word.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = word.substr(eq + 1);
      word.resize(eq);
    }
    const OptionSpec* option = nullptr;
    for (const auto& o : optionTable())
      if (o.name == word) option = &o;
    if (!option) {
      std::cerr << "veldo: unknown option '" << argv[i] << "'\n" << usageLine() << "\n";
      return false;
    }
    std::string value;
    if (!option->argument.empty()) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        std::cerr << "veldo: option '" << word << "' needs " << option->argument << "\n"
                  << usageLine() << "\n";
        return false;
      }
    } else if (inlineValue) {
      std::cerr << "veldo: option '" << word << "' takes no value\n" << usageLine() << "\n";
      return false;
    }
    option->apply(options, value);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) return 2;
  if (options.help) {
    printHelp();
    return 0;
  }
  if (options.version) {
    std::cout << "veldo " VELDO_VERSION "\n";
    // The window library is loaded only when a window is wanted; here only to tell.
    std::cout << "front ends: terminal, script"
              << (sdlAvailable() ? ", window" : " (no window: the SDL2 library is not installed)")
              << "\n";
    return 0;
  }

  std::unique_ptr<ConsoleBackend> backend;
  try {
    if (options.window && !options.script) {  // --window (device), unless keys come from a script
      std::string noWindow;
      backend = makeWindowBackend(noWindow);
      if (!backend) {
        std::cerr << "veldo: --window: " << noWindow << "\n";
        return 2;
      }
    } else if (options.script || !terminalAvailable()) {
      const std::string keys = options.script ? ScriptBackend::readFile(*options.script)
                                              : ScriptBackend::readStream(std::cin);
      backend =
          std::make_unique<ScriptBackend>(ScriptBackend::parseKeys(keys), std::cout, std::cerr,
                                          ScriptBackend::Options{.screens = options.screens});
    } else {
      backend = withPlotWindow(makeTerminalBackend());  // plots also in a window (device)
    }
  } catch (const std::exception& e) {
    std::cerr << "veldo: " << e.what() << "\n";
    return 2;
  }

  ProgramStop stop{"", 1};
  std::shared_ptr<PngFrameWriter> frameWriter;  // --frames (device)
  if ((options.frames || options.window) && !textFontProblem().empty())
    std::cerr << "veldo: " << textFontProblem()
              << "; text on the graphics screen is drawn plainly\n";
  {
    // The console (and with it the terminal) is given back before the stop text is shown.
    auto console = std::make_unique<Console>(std::move(backend));
    try {
      RunState rs(*console);
      rs.startInCommandMode = options.commandMode;
      if (options.file) rs.startupFile = *options.file;
      // --- graphics screen (device): PNG frames of the finished screen plots ---
      if (options.frames) {
        frameWriter = std::make_shared<PngFrameWriter>(*options.frames);
        rs.pen.frameSink = [frameWriter](const Surface& s) { (*frameWriter)(s); };
      }
      // --- end graphics screen ---
      CommandRegistry registry;
      registerAllCommands(registry);
      VELDO(rs, registry);
    } catch (const ProgramStop& s) {
      stop = s;
    } catch (const std::exception& e) {
      stop = ProgramStop{std::string("veldo: ") + e.what(), 1};
    }
  }
  if (frameWriter && !frameWriter->lastError().empty())
    std::cerr << "veldo: --frames: " << frameWriter->lastError() << "\n";
  if (stop.status == 0) {
    std::cout << stop.stopText << std::endl;
  } else if (stop.status != 3) {  // a script that ran out has said so itself
    std::cerr << stop.stopText << std::endl;
  }
  return stop.status;
}
