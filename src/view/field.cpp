#include "view/field.h"

#include <array>
#include <cstring>

#include "board/board.h"
#include "game_state.h"
#include "geometry.h"
#include "layout.h"
#include "resources.h"
#include "view/draw.h"

static constexpr int MASK_LAST = MASK_VISITED;

// The picture of every board_mask code.
static constexpr std::array<int, MASK_LAST + 1> cell_picture = {
    OBJ_CELL_OPEN, OBJ_CELL_1,        OBJ_CELL_2,          OBJ_CELL_3,        OBJ_CELL_4,
    OBJ_CELL_5,    OBJ_CELL_6,        OBJ_CELL_7,          OBJ_CELL_8,        OBJ_CELL_MINE,
    OBJ_CELL_OPEN,   // 10 pressed
    OBJ_CELL_FLAG, OBJ_CELL_QUESTION, OBJ_CELL_WRONG_FLAG, OBJ_CELL_EXPLODED, OBJ_CELL_COVERED,
    OBJ_CELL_OPEN,   // 16 flood mark
};

// blit() goes through the line-switch hooks of both bitmaps for every row, which costs more than
// copying the row itself; a cell wholly inside the clip of a memory buffer is copied row by row.
static void draw_cell(int index, int x, int y)
{
   BITMAP *pic = picture(index);
   if (!is_memory_bitmap(back_buffer) || x < back_buffer->cl || x + CELL_SIZE > back_buffer->cr ||
       y < back_buffer->ct || y + CELL_SIZE > back_buffer->cb) {
      blit(pic, back_buffer, 0, 0, x, y, CELL_SIZE, CELL_SIZE);
      return;
   }
   for (int row = 0; row < CELL_SIZE; row++)
      memcpy(back_buffer->line[y + row] + x, pic->line[row], CELL_SIZE);
}

static void draw_frame()
{
   int right = window_right();
   int bottom = window_bottom();

   rectfill(back_buffer, 0, 0, right, MENU_BAR_BOTTOM, COL_PANEL);
   draw_picture(OBJ_MENU_BAR, 0, 0);
   // Top and left first, so the bottom-left and top-right corners end up dark.
   rect(back_buffer, 0, FRAME_TOP, right, FRAME_TOP + 1, COL_LIGHT_EDGE);
   rect(back_buffer, 0, FRAME_TOP, 1, bottom, COL_LIGHT_EDGE);
   rect(back_buffer, 0, bottom - 1, right, bottom, COL_DARK_EDGE);
   rectfill(back_buffer, right - 1, FRAME_TOP, right, bottom, COL_DARK_EDGE);
   rectfill(back_buffer, PANEL_LEFT, PANEL_TOP, right - FRAME_EDGE, bottom - FRAME_EDGE, COL_PANEL);
}

void paint_new_field()
{
   draw_frame();
   draw_picture(OBJ_FACE_NORMAL, face_x(), FACE_Y);
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++)
         draw_cell(OBJ_CELL_COVERED, cell_x(c), cell_y(r));
}

void paint_field()
{
   draw_frame();
   draw_picture(game_lost != 0 ? OBJ_FACE_LOST : OBJ_FACE_NORMAL, face_x(), FACE_Y);

   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++) {
         int mask = board_mask[c][r];
         if (mask < MASK_OPEN || mask > MASK_LAST)
            continue;
         draw_cell(cell_picture[mask], cell_x(c), cell_y(r));
         if (mask == MASK_PRESSED)
            draw_picture(OBJ_FACE_CELL_PRESSED, face_x(), FACE_Y);
      }
}
