// The frame pump that every loop calls, and the 30 ms tick that drives its blit.
#pragma once

constexpr int TICK_MS = 30;       // the redraw tick
constexpr int IDLE_REST_MS = 5;   // a pass with nothing to do gives the processor back this long

void tick_callback();
void pump_frame();
