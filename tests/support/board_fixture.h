// Hand-made boards drawn as text, one string a row, for the board, drawing and input tests.
#pragma once

#include <string>
#include <vector>

#include "board/board.h"
#include "game_state.h"

using board_text = std::vector<std::string>;

// Character of every board_mask code; 'v' is the flood's transient copy of its visit mark.
inline const std::string mask_chars = "012345678*pF?X!#v";

inline int mask_code(char ch) { return static_cast<int>(mask_chars.find(ch)); }

// Lays out a field: '*' a mine, any other character a safe cell; counts are worked out here,
// independently of the board module, and every cell starts covered.
inline void lay_board(const board_text &layout)
{
   rows = static_cast<int>(layout.size());
   cols = static_cast<int>(layout[0].size());
   mine_total = 1;   // the grids come from the real allocation
   create_board();

   mine_total = 0;
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++) {
         board_mask[c][r] = MASK_COVERED;
         board_map[c][r] = layout[r][c] == '*' ? MAP_MINE : MAP_EMPTY;
         mine_total += layout[r][c] == '*';
      }
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++) {
         if (board_map[c][r] == MAP_MINE)
            continue;
         for (int dr = -1; dr <= 1; dr++)
            for (int dc = -1; dc <= 1; dc++) {
               int nc = c + dc, nr = r + dr;
               if (nc >= 0 && nc < cols && nr >= 0 && nr < rows && layout[nr][nc] == '*')
                  board_map[c][r]++;
            }
      }
}

// Sets board_mask from a picture in mask_chars.
inline void lay_masks(const board_text &masks)
{
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++)
         board_mask[c][r] = mask_code(masks[r][c]);
}

// board_mask as a picture in mask_chars; a code outside the set shows as '~'.
inline board_text mask_picture()
{
   board_text picture(rows, std::string(cols, '~'));
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++) {
         int code = board_mask[c][r];
         if (code >= 0 && code < static_cast<int>(mask_chars.size()))
            picture[r][c] = mask_chars[code];
      }
   return picture;
}
