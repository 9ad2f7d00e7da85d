// Pointer scripts for the tests of the mouse play, the menus and the dialogs.
#pragma once

#include <string>
#include <vector>

#include "board_fixture.h"
#include "geometry.h"
#include "resources.h"
#include "scripted_pump.h"

namespace input_test {

// The pointer in the middle of a cell.
inline int point_x(int c) { return cell_x(c) + CELL_SIZE / 2; }
inline int point_y(int r) { return cell_y(r) + CELL_SIZE / 2; }

struct hold {
   int c, r;   // the cell under the pointer
   int b;      // mouse_b
};

// Each state lasts three pump passes, more than a change pass needs.
inline std::vector<pump_step> held(const std::vector<hold> &holds)
{
   std::vector<pump_step> steps;
   for (const hold &h : holds)
      for (int i = 0; i < 3; i++)
         steps.push_back({point_x(h.c), point_y(h.r), h.b});
   return steps;
}

// The same, then every button let go over the last cell; a change pass may pump past the first step.
inline std::vector<pump_step> released(const std::vector<hold> &holds)
{
   std::vector<pump_step> steps = held(holds);
   steps.insert(steps.end(), 2, pump_step{point_x(holds.back().c), point_y(holds.back().r), 0});
   return steps;
}

}   // namespace input_test
