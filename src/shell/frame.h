// The frame pump that every loop calls, and the 30 ms tick that drives its copy to the screen.
#pragma once

constexpr int TICK_MS = 30;   // the redraw tick

void tick_callback();
void pump_frame();
