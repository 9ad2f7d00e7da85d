// A pump_frame that plays a script of pointer and key states, so that the game's own
// loops run step by step without a display.
#pragma once

#include <ctime>
#include <vector>

struct pump_step {
   int x = 0, y = 0, b = 0;   // mouse_x, mouse_y, mouse_b from this step on
   int key = 0;               // a readkey() value (scancode << 8 | character) put in the buffer, or 0
   int held = 0;              // a KEY_ index held down during this step, or 0
   time_t now = 0;            // the calendar second from this step on, or 0 to leave it
};

// Thrown by pump_frame when a loop runs past the end of its script.
struct script_exhausted {};

// Applies the first step at once; every later pump_frame call applies the next one.
void script_start(const std::vector<pump_step> &steps);
int script_steps_left();
int script_pumps();   // pump_frame calls since script_start
