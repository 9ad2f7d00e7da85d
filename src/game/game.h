// The game's transitions: new games and field sizes, a move, the dialogs that change them, and the
// repaint that judges the field.
#pragma once

void start_field();
void redraw_field();
void redraw_cleared_field();

void start_first_game();
void start_new_game();
void change_level(int chosen);
void choose_custom_field();
void show_best_times();
// A screen mode from the menu; the one in force (by its width) changes nothing.
void change_mode(int w, int h);
// A finished board gesture: the clock starts and the cell under it takes the gesture's button.
void play_move(int button, int column, int row);
