// Forced into the scripted tests' own copy of the board gesture (tests/CMakeLists.txt): past
// Allegro's declarations, every read of mouse_x, mouse_y or mouse_b there becomes a call of
// scripted_pointer_read, so that a test can move the pointer between two reads of one pass.
#pragma once

#include <allegro.h>

#include "scripted_pump.h"

// Inside its own expansion a macro's name is not expanded again: each reads the real variable.
#define mouse_x scripted_pointer_read(mouse_x)
#define mouse_y scripted_pointer_read(mouse_y)
#define mouse_b scripted_pointer_read(mouse_b)
