// Shared fixtures for the tests that run without a display.
#pragma once

#include <allegro.h>
#include <string>

// Every global back to its start-up value, no board, a cleared 800x600 back buffer and screen, no
// input; what the modules keep of game.cfg, of the screen, of a notice and of a record being taken as
// at start-up too; no game.cfg or screen.bmp in the current directory. Each test also ends with it.
void reset_game_state();

// Pixels of object `index` of game.dat that differ from the back buffer at (x, y); 0 is a match.
int picture_mismatches(int index, int x, int y);
int picture_mismatches(BITMAP *target, int index, int x, int y);

// Pixels of the back buffer's rectangle (inclusive corners) that are `colour`, and that are not.
int colour_count(int x1, int y1, int x2, int y2, int colour);
int off_colour(int x1, int y1, int x2, int y2, int colour);

// Whole content of a file of the current directory, "" when there is none; a name that is not a
// regular file, or a file of more than some megabytes, fails the test.
std::string read_file(const char *name);
void write_file(const char *name, const std::string &content);
