// Hand-made boards and pointer scripts for the tests of the mouse play, the menus and the dialogs.
#pragma once

#include <string>
#include <vector>

#include "board/board.h"
#include "game_state.h"
#include "geometry.h"
#include "resources.h"
#include "scripted_pump.h"

// A namespace of their own, so these never meet the board tests' helpers of the same names.
namespace input_test {

using board_text = std::vector<std::string>;

// Character of every board_mask code, by code.
inline const std::string mask_chars = "012345678*pF?X!#v";

// Lays out a field, '*' a mine: the counts are worked out here, and every cell starts covered.
inline void lay_board(const board_text &layout)
{
   rows = static_cast<int>(layout.size());
   cols = static_cast<int>(layout[0].size());
   mine_total = 1;   // the grids come from the real allocation
   create_board();

   mine_total = 0;
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++) {
         int mine = layout[r][c] == '*';
         mine_total += mine;
         board_mask[c][r] = CODE_COVERED;
         board_map[c][r] = mine ? CODE_MINE : 0;
      }
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++)
         for (int nr = r - 1; nr <= r + 1; nr++)
            for (int nc = c - 1; nc <= c + 1; nc++)
               if (board_map[c][r] != CODE_MINE && nc >= 0 && nc < cols && nr >= 0 && nr < rows &&
                   layout[nr][nc] == '*')
                  board_map[c][r]++;
}

inline void lay_masks(const board_text &masks)
{
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++)
         board_mask[c][r] = static_cast<int>(mask_chars.find(masks[r][c]));
}

inline board_text mask_picture()
{
   board_text picture(rows, std::string(cols, '~'));
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++)
         if (board_mask[c][r] >= 0 && board_mask[c][r] < static_cast<int>(mask_chars.size()))
            picture[r][c] = mask_chars[board_mask[c][r]];
   return picture;
}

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
