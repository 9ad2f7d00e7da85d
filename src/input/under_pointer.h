// What lies under the mouse pointer, read afresh like every test of the mouse.
#pragma once

#include <allegro.h>

#include "layout.h"

inline int pointer_in(const box &b)
{
   return (mouse_x >= b.x1 && mouse_x <= b.x2 && mouse_y >= b.y1 && mouse_y <= b.y2) ? -1 : 0;
}
