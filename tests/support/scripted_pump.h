// A script of pointer and key states played by the headless platform's rest: the game's own loops
// run the real pump step by step without a display, each pass that rests moving on by one step.
#pragma once

#include <ctime>
#include <vector>

struct pump_step {
   int x = 0, y = 0, b = 0;   // mouse_x, mouse_y, mouse_b from this step on
   int key = 0;               // a readkey() value (scancode << 8 | character) put in the buffer, or 0
   int held = 0;              // a KEY_ index held down during this step, or 0
   time_t now = 0;            // the calendar second from this step on, or 0 to leave it
};

// Thrown from the pump's rest when a loop runs past the end of its script.
struct script_exhausted {};

// Applies the first step at once; every later rest of the pump applies the next one. It also clears
// the read script and the count of reads.
void script_start(const std::vector<pump_step> &steps);
int script_steps_left();
int script_rests();   // rests of the pump since script_start

// Moves of the pointer between two single reads of it through the platform (platform/mouse.h);
// reads are counted from script_start, whatever the pump does between them.
struct read_step {
   int read = 0;       // the pointer moves just before this read, the first being 0
   int x = 0, y = 0;   // to here; the buttons stay as the pump left them
};
void script_reads(const std::vector<read_step> &steps);   // in the order of their reads
int script_reads_made();
