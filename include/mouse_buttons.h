// Bits of Allegro's mouse_b, and how often the loops read it.
#pragma once

constexpr int BUTTON_LEFT = 1;
constexpr int BUTTON_RIGHT = 2;
constexpr int BUTTON_MIDDLE = 4;

// The board gesture pumps this often on a pass that redrew, and reads mouse_b once a pass; every
// other loop reads it on every pump.
constexpr int PUMPS_PER_BOARD_PASS = 2;
