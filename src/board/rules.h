// The game's rules beyond opening cells: the loss, what a repaint settles, the win, and the clock.
#pragma once

// What judge_field found.
constexpr int FIELD_IN_PLAY = 0;   // not won: a safe cell still closed, or a mine exploded
constexpr int FIELD_WON = 1;       // won, as already seen at an earlier repaint
constexpr int FIELD_WON_NOW = 2;   // won, seen for the first time at this repaint

// A mine opened: it shows exploded and the game is lost. The mines are revealed once the whole
// opening is done, so that a chord explodes every covered mine it reaches.
void explode_mine(int column, int row);

// What a repaint leaves behind: pressed cells spring back, flood marks clear and the mine counter
// counts the flags; then the field is judged, and a win sets game_won.
int judge_field();

// One pump pass of the clock: held at 0 while reset, and while running one second more at each
// change of the calendar second's parity, but none once the game is won.
void count_clock();
