// Sleeping while the game has nothing to do: until the next tick, a key or a mouse event.
// The C++ tests rest and wake headless (idle_headless.cpp), as each test says; the idle tests drive
// the real ones through Allegro's own mouse and keyboard input.
#pragma once

constexpr int TICK_MS = 30;   // the redraw tick, and so the longest rest

void start_waking();   // after the mouse and keyboard are installed: their events end a rest
void wake_pump();      // ends the current or next rest; the tick calls it
// The rest of a pump pass that did nothing: -1 when it waited for the tick or an event, 0 when it
// returned at once, the loops still acting on a change of the buttons.
int rest_until_woken();
// -1 when the last rest waited out its whole tick with no wake, 0 when a wake ended it or it did
// not wait. Only the idle tests ask: a wait a wake ended and one that ran out return alike, and
// without this only a clock would tell a wake kept too long or lost from one taken at once.
int last_rest_ran_out();
