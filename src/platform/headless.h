// The platform the C++ tests run the game on, with no display, no thread of Allegro's and no wait:
// the pump's rest and wake, the calendar second and the reads of the pointer do what the test
// installs here. Each *_headless.cpp stands in for its real file as a whole, and CMake links the
// tests with them instead (the idle tests excepted, which test the real rest and wake).
#pragma once

#include <ctime>

// Each rest of the pump calls `rest` in place of waiting and returns what it returns, as
// rest_until_woken() does; with none installed, a rest returns -1 at once.
void headless_on_rest(int (*rest)());
// Each wake of the pump, the tick's among them, calls `wake`; with none, a wake does nothing.
void headless_on_wake(void (*wake)());

// Each read of the pointer (platform/mouse.h) calls `before` first, then reads Allegro's mouse_x,
// mouse_y or mouse_b: a test can move the pointer between two reads, as Allegro's input thread can.
void headless_on_pointer_read(void (*before)());

// The calendar second, pinned at `now` until unpinned; unpinned, it is the system's.
void pin_calendar_second(time_t now);
void unpin_calendar_second();
