// Loading game.dat safely: the file is walked before Allegro parses it, its objects checked after.
#pragma once

#include <allegro.h>

// What one object of the file must be, by its index.
struct datafile_object {
   int type;   // DAT_BITMAP or DAT_PALETTE
   int w, h;   // a picture's size; 0 for the palette
};

// Each checks the file's first `count` objects against `expected`; any further ones must be data
// that Allegro keeps as plain bytes.
int datafile_is_whole(const char *path, const datafile_object *expected, int count);
int catalogue_matches(DATAFILE *data, const datafile_object *expected, int count);
// nullptr for a file missing, cut short or unlike `expected`.
DATAFILE *load_game_data(const char *path, const datafile_object *expected, int count);
