// The game's transitions: new games and field sizes, a move, the dialogs that change them, and the
// repaint, which has the board judge the field.
#pragma once

void start_field();
void redraw_field();
void redraw_cleared_field();

void start_first_game();
void start_new_game();
void change_level(int chosen);
void choose_custom_field();
void show_best_times();
// At an end that comes while the new-record dialog is open: the record is kept, under the name
// typed so far, or the neutral name when none was.
void keep_record_being_taken();
// A screen mode from the menu; the one in force (by its width) changes nothing.
void change_mode(int w, int h);
// A finished board gesture: the clock starts and the cell under it takes the gesture's button.
void play_move(int button, int column, int row);
