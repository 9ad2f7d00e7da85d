// What game.dat must hold, as the platform's check of the file takes it: the kind and size of each
// object of the catalogue (resources.h), by index.
#pragma once

#include <array>

#include "platform/datafile.h"
#include "resources.h"

constexpr std::array<datafile_object, OBJ_COUNT> game_dat_objects = {{
#define GAME_DAT_OBJECT(index, name, kind, w, h, art) {kind, w, h},
    GAME_OBJECTS(GAME_DAT_OBJECT)
#undef GAME_DAT_OBJECT
}};
