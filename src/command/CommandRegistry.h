#pragma once
// The handlers of the command words. The dispatcher tries the words in its fixed order;
// each subsystem registers the commands it carries out, so that a command appears in the
// program by registering it, without an edit of the dispatcher.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace veldo {

struct RunState;

// Where the command loop goes on after a command.
enum class LoopEntry { Top, ResultsInvalid };

using CommandHandler = std::function<LoopEntry(RunState&)>;

// Start-up steps that other areas carry out (each may be left empty; the step is then
// skipped). Set them in the register function of the area.
struct StartupHooks {
  // Puts the built-in DEFAULT data set in rs.dataSet.
  std::function<void(RunState&)> builtInDataSet;
  // The non-interactive model-type check (sets modelValid).
  std::function<void(RunState&)> checkModelType;
  // The default data drive (file-name dialog, blank name).
  std::function<void(RunState&)> askDataDrive;
  // Opens rs.cmdFile ("KELDAR.VLD") without chaining.
  std::function<void(RunState&)> openSampleFile;
  // Lists the directory of the open file.
  std::function<void(RunState&)> showDirectory;
  // Parses the built-in menu definition.
  std::function<void(RunState&)> prepareMenu;
};

class CommandRegistry {
 public:
  StartupHooks startup;
  // The full-screen menu: leaves the chosen command in the command-line buffer. While it is
  // empty the program works in command mode only.
  std::function<void(RunState&)> menu;

  // word: the vocabulary word in upper case ("GET", "FORWARD", "TRANSFER").
  void add(std::string_view word, CommandHandler h) { handlers_[std::string(word)] = std::move(h); }
  const CommandHandler* find(std::string_view word) const {
    auto it = handlers_.find(std::string(word));
    return it == handlers_.end() ? nullptr : &it->second;
  }
  // Carries out word's command, as when one command goes on as another (FORWARD lists
  // through SHOW); a word without a handler goes back to the top of the loop.
  LoopEntry run(std::string_view word, RunState& rs) const {
    const CommandHandler* h = find(word);
    return h ? (*h)(rs) : LoopEntry::Top;
  }

 private:
  std::map<std::string, CommandHandler, std::less<>> handlers_;
};

// Each registers the commands of one area; the files are owned by those areas.
// COMMAND, MENU, EXIT (LoopCommands.cpp)
void registerLoopCommands(CommandRegistry&);
// GET SAVE REPLACE SUBMIT NEXT OPEN CLOSE PURGE RENAME EDIT-UNITS CONVERT READ WRITE
// (DataCommands.cpp)
void registerDataCommands(CommandRegistry&);
// SHOW PRINTER (ReportCommands.cpp)
void registerReportCommands(CommandRegistry&);
// FORWARD MODEL TRANSFER (ModelCommands.cpp)
void registerModelCommands(CommandRegistry&);
// INVERT ANALYZE BATCH (FitCommands.cpp)
void registerFitCommands(CommandRegistry&);
// VIEW PLOTTER ASSIGN, SET PLOTTER (PlotCommands.cpp)
void registerPlotCommands(CommandRegistry&);
void registerMenu(CommandRegistry&);               // the menu the program starts in (Menu.cpp)
void registerServiceCommands(CommandRegistry&);    // HELP SET SHELL (ServiceCommands.cpp)
void registerEditCommands(CommandRegistry&);       // EDIT DATA, EDIT MODEL, FIX (EditCommands.cpp)
void registerInterpretCommands(CommandRegistry&);  // INTERPRET MASK (InterpretCommands.cpp)

inline void registerAllCommands(CommandRegistry& r) {
  registerLoopCommands(r);
  registerDataCommands(r);
  registerReportCommands(r);
  registerModelCommands(r);
  registerFitCommands(r);
  registerPlotCommands(r);
  registerMenu(r);
  registerServiceCommands(r);
  registerEditCommands(r);
  registerInterpretCommands(r);
}

}  // namespace veldo
