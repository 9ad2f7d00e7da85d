// The frame pump that every loop calls, and the 30 ms tick that drives its copy to the screen.
// Every test runs this pump itself; only its rest is replaced (platform/idle.h says where).
#pragma once

void tick_callback();
void pump_frame();
