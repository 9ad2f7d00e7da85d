/*
 * Draws the menu bar, the drop-downs and their lit rows into the back buffer. A drop-down is its
 * picture copied to the top left corner. To light a row the picture is copied again, which takes
 * away the previous highlight, and then the pixels of the new row are recoloured. The copy also
 * covers the game menu's check marks, so they are laid again each time.
 */
#include "view/menus.h"

#include "game_state.h"
#include "layout.h"
#include "resources.h"
#include "view/draw.h"

// Both drop-downs are drawn again through the game menu's window.
static constexpr int DROP_DOWN_W = catalogue[OBJ_GAME_MENU].w;
static constexpr int DROP_DOWN_H = catalogue[OBJ_GAME_MENU].h;

static constexpr int LIT_FROM = COL_PANEL;   // a highlighted row's background ...
static constexpr int LIT_TO = COL_MENU_LIT_BACK;
static constexpr int LIT_TEXT_FROM = COL_MENU_TEXT;   // ... and its text
static constexpr int LIT_TEXT_TO = COL_LIGHT_EDGE;

static constexpr int CHECK_SIZE = catalogue[OBJ_CHECK_MARK].w;

void draw_menu_bar(int index)
{
   draw_hidden([&] { draw_picture(index, 0, 0); });
}

static int drop_down_picture(int menu) { return menu == GAME_MENU ? OBJ_GAME_MENU : OBJ_SECOND_MENU; }

void draw_drop_down(int menu)
{
   int index = drop_down_picture(menu);
   draw_hidden([&] {
      masked_blit(picture(index), back_buffer, 0, 0, 0, 0, catalogue[index].w, catalogue[index].h);
      if (menu == GAME_MENU)
         draw_menu_checks();
   });
}

static void highlight(const box &b) { highlight_menu_row(b.x1, b.y1, b.x2, b.y2); }

// The row indexes its table unchecked, row 1 being element 0, so callers must pass a row that the
// menu has.
void draw_lit_row(int menu, int row)
{
   draw_hidden([&] {
      // The second menu is clipped to its picture: its three rightmost columns keep what was there.
      masked_blit(picture(drop_down_picture(menu)), back_buffer, 0, 0, 0, 0, DROP_DOWN_W, DROP_DOWN_H);
      if (menu == GAME_MENU) {
         draw_menu_checks();
         highlight(game_menu_rows[row - 1].row.lit);
      }
      else {
         highlight(second_menu_rows[row - 1].lit);
      }
   });
}

// Recolours pixel by pixel, both corners included: (10, 5) to (12, 6) covers 3 by 2 pixels. Only
// the background and text colours change, so anything else in the row stays as it is. The pointer
// must be hidden, or its pixels would be read and changed too.
void highlight_menu_row(int x1, int y1, int x2, int y2)
{
   for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++) {
         int colour = getpixel(back_buffer, x, y);
         if (colour == LIT_FROM)
            putpixel(back_buffer, x, y, LIT_TO);
         else if (colour == LIT_TEXT_FROM)
            putpixel(back_buffer, x, y, LIT_TEXT_TO);
      }
}

// Level and custom rows compare the level, mode rows the screen width alone, so the modes offered
// need different widths. A row with another command is not marked.
static int in_force(const game_menu_row &r)
{
   if (r.command == LEVEL_COMMAND || r.command == CUSTOM_COMMAND)
      return level == r.level ? -1 : 0;
   if (r.command == MODE_COMMAND)
      return screen_w == r.screen_w ? -1 : 0;
   return 0;
}

// Leaves the pointer alone, as the callers here already run inside draw_hidden().
void draw_menu_checks()
{
   BITMAP *check = picture(OBJ_CHECK_MARK);
   for (const game_menu_row &r : game_menu_rows)
      if (r.check_y != NO_CHECK && in_force(r))
         blit(check, back_buffer, 0, 0, CHECK_X, r.check_y, CHECK_SIZE, CHECK_SIZE);
}
