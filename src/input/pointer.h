// Pointer dispatch to the menu bar, the board or the face button; the new-game sequence.
#pragma once

void dispatch_pointer();
void start_new_game();
