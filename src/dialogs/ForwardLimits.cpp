/*
 * Shows the three forward-calculation settings, then edits them in turn directly in the caller's
 * settings. The two numbers are edited in local copies and stored only when in range, while the
 * yes/no option is edited in place. Esc is tested after each of the first two fields, so an
 * acceptable value ended with Esc still stands.
 */
#include "dialogs/ForwardLimits.h"

#include "console/Keys.h"
#include "forms/Fields.h"

namespace veldo {

namespace {

constexpr float kDivisionMin = 0.01f, kDivisionMax = 100.0f;
constexpr int kPerDecadeMin = 2, kPerDecadeMax = 20;

bool escaped(const Console& console) { return console.lastKey == key::scan::Esc; }

}  // namespace

void LIMIN(Keyboard& kb, ForwardSettings& settings) {
  Console& console = kb.console;
  console.clearScreen();
  console.writeText(5, 20, "FORWARD CALCULATION PARAMETERS:");
  console.writeText(7, 10, "FOR HANTUSH (1960) AND COOPER ET AL (1967) ONLY");
  console.writeText(8, 10, "DIVISION FACTOR:");
  FPNOUT(console, 8, 27, settings.divisionFactor, 10);
  console.writeText(10, 10, "SPLINED FIT FOR ALL MODELS:");
  NOYES(console, 10, 38, settings.splineAll);
  console.writeText(12, 10, "NUMBER OF SPLINED POINTS PER DECADE:");
  INTOUT(console, 12, 47, settings.splinePerDecade, 5);

  // The field editors let NONE through their range checks; neither setting has a meaning
  // for it, so such an answer keeps the value the setting had.
  float division = settings.divisionFactor;
  GETFPN(kb, 8, 27, division, 10, kDivisionMin, kDivisionMax);
  if (division >= kDivisionMin && division <= kDivisionMax) settings.divisionFactor = division;
  // Written again from the setting, so that a rejected answer does not stay on the screen.
  FPNOUT(console, 8, 27, settings.divisionFactor, 10);
  if (escaped(console)) return;

  GETANS(kb, 10, 38, settings.splineAll);
  if (escaped(console)) return;

  std::int16_t perDecade = settings.splinePerDecade;
  GETINT(kb, 12, 47, perDecade, 5, kPerDecadeMin, kPerDecadeMax);
  // Both limits are allowed: 2 and 20 are stored, 21 is not.
  if (perDecade >= kPerDecadeMin && perDecade <= kPerDecadeMax) {
    settings.splinePerDecade = perDecade;
  }
  INTOUT(console, 12, 47, settings.splinePerDecade, 5);
}

}  // namespace veldo
