// What lies under the mouse pointer, read afresh like every test of the mouse.
#pragma once

#include "layout.h"
#include "platform/mouse.h"

inline int pointer_in(const box &b)
{
   return (pointer_x() >= b.x1 && pointer_x() <= b.x2 && pointer_y() >= b.y1 && pointer_y() <= b.y2) ? -1 : 0;
}
