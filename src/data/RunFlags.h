#pragma once
// Flags of the run. Those that belong to the data set are stored with it.

namespace veldo {

struct RunFlags {
  bool modelComputed = false;     // model curve and fit error are current
  bool resolutionValid = false;   // the resolution matrix is current
  bool equivalenceValid = false;  // equivalence results are current
  bool submitted = false;         // stored for batch processing
  bool equivRequested = false;    // batch equivalence asked for; also: interpretation running
  bool modelValid = false;        // modelCode is one of the four codes
  bool menuMode = true;           // menu mode (true) or command mode
  bool pauseBeforeMenu = false;   // wait for a key before the menu is drawn again

  // The results-invalid entry of the command loop.
  void invalidateResults() { modelComputed = resolutionValid = equivalenceValid = false; }

  bool operator==(const RunFlags&) const = default;
};

}  // namespace veldo
