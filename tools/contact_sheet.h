// One PNG that shows every object of game.dat enlarged and labelled, for reviewing the art.
#pragma once

#include <allegro.h>
#include <array>

#include "resources.h"

// `pictures` holds the drawn objects by index (the palette's entry is unused); `names` label them.
int write_contact_sheet(const char *path, const std::array<BITMAP *, OBJ_COUNT> &pictures,
                        const std::array<const char *, OBJ_COUNT> &names, const RGB *pal);
