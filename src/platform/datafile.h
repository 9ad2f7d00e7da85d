// Loading game.dat safely: the file is walked before Allegro parses it, the catalogue checked after.
#pragma once

#include <allegro.h>

int datafile_is_whole(const char *path);
int catalogue_matches(DATAFILE *data);
DATAFILE *load_game_data(const char *path);
