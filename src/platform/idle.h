// Sleeping while the game has nothing to do: until the next tick, a key or a mouse event.
// The pump's unit tests replace these three, to count the rests and wakes instead of sleeping; the
// idle tests drive the real ones through Allegro's own mouse and keyboard input.
#pragma once

constexpr int TICK_MS = 30;   // the redraw tick, and so the longest rest

void start_waking();   // after the mouse and keyboard are installed: their events end a rest
void wake_pump();      // ends the current or next rest; the tick calls it
// The rest of a pump pass that did nothing: -1 when it waited for the tick or an event, 0 when it
// returned at once, the loops still acting on a change of the buttons.
int rest_until_woken();
