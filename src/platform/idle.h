// Sleeping while the game has nothing to do: until the next tick, a key or a mouse event.
// The pump's unit tests replace these three, to count the rests and wakes instead of sleeping.
#pragma once

constexpr int TICK_MS = 30;   // the redraw tick, and so the longest rest

void start_waking();       // after the mouse and keyboard are installed: their events end a rest
void wake_pump();          // ends the current or next rest; the tick calls it
void rest_until_woken();   // the rest of a pump pass that did nothing
