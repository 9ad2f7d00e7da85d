// Sleeping while the game has nothing to do: until the next tick, a key or a mouse event.
#pragma once

void start_waking();       // after the mouse and keyboard are installed: their events end a rest
void wake_pump();          // ends the current or next rest; the tick calls it
void rest_until_woken();   // the rest of a pump pass that did nothing
