// The frame pump that every loop calls, and the 30 ms tick that drives its copy to the screen.
// The scripted tests replace both with a pump that plays a script of input, one step a pass.
#pragma once

void tick_callback();
void pump_frame();
