// Pointer dispatch to the menu bar, the board or the face button; the new-game sequence.
#pragma once

// Bits of mouse_b.
constexpr int BUTTON_LEFT = 1;
constexpr int BUTTON_RIGHT = 2;
constexpr int BUTTON_MIDDLE = 4;

void dispatch_pointer();
void start_new_game();
