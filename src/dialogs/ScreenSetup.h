#pragma once
// The form that chooses the screen adapter: asked once per run unless the defaults file
// holds the choice. The pen routines call it through PenDevice::chooseScreen.

namespace veldo {

struct DeviceContext;

// Fills pen.screen for the chosen adapter, asking when it was not chosen during this run
// and the defaults file holds none.
void SCRSET(DeviceContext& dc);

}  // namespace veldo
