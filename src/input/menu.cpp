#include "input/menu.h"

#include <array>

#include "frame/frame.h"
#include "game/game.h"
#include "game_state.h"
#include "geometry.h"
#include "input/under_pointer.h"
#include "layout.h"
#include "mouse_buttons.h"
#include "platform/mouse.h"
#include "resources.h"
#include "view/menus.h"

static constexpr int RELEASE_GUARD_TOP = PANEL_TOP;   // a press held from here down is waited out

struct menu_layout {
   int menu;
   box title;
   box other_title;   // reaching it during a drag changes menus at once
   box area;          // counts as inside the open drop-down
   int lit_bar;       // bar picture with this title highlighted
};

static constexpr menu_layout game_menu = {GAME_MENU, FIRST_TITLE, SECOND_TITLE, GAME_MENU_AREA,
                                          OBJ_MENU_BAR_FIRST};
static constexpr menu_layout second_menu = {SECOND_MENU, SECOND_TITLE, FIRST_TITLE, SECOND_MENU_AREA,
                                            OBJ_MENU_BAR_SECOND};

static const box &hit_box(const menu_row &r) { return r.hit; }
static const box &hit_box(const game_menu_row &r) { return r.row.hit; }

template <typename Row, size_t N> static int row_under_pointer(const std::array<Row, N> &table)
{
   for (size_t i = 0; i < N; i++)
      if (pointer_in(hit_box(table[i])))
         return static_cast<int>(i) + 1;
   return 0;
}

// A row found is drawn lit; none leaves the last highlight as it was.
static int hit_test(int menu, int row)
{
   if (row != 0)
      draw_lit_row(menu, row);
   return row;
}

int hit_test_game_menu() { return hit_test(GAME_MENU, row_under_pointer(game_menu_rows)); }
int hit_test_second_menu() { return hit_test(SECOND_MENU, row_under_pointer(second_menu_rows)); }

static int hit_test(int menu) { return menu == GAME_MENU ? hit_test_game_menu() : hit_test_second_menu(); }

static void open_drop_down(int menu)
{
   menu_open = -1;
   draw_drop_down(menu);
}

static void close_drop_down()
{
   menu_open = 0;
   redraw_field();
}

// A drop-down opened by a press and released on its own title waits for the next press.
static int click_mode(const menu_layout &m, int pending)
{
   for (;;) {
      hit_test(m.menu);
      pump_frame();
      if (pointer_in(m.area) && pointer_buttons() == BUTTON_LEFT) {
         while (pointer_buttons() == BUTTON_LEFT) {
            pending = hit_test(m.menu);
            pump_frame();
         }
         break;
      }
      if (pointer_buttons() == BUTTON_LEFT) {
         // Closing on the title waits for the release, so the same press does not open the menu again.
         if (pointer_in(m.title))
            while (pointer_buttons() != 0)
               pump_frame();
         break;
      }
   }
   close_drop_down();
   return pending;
}

// One title: hovered, pressed, dragged or clicked; the result is the row to carry out, or 0.
static int track_title(const menu_layout &m)
{
   int pending = 0;

   draw_menu_bar(m.lit_bar);
   while (pointer_in(m.title)) {
      if (pointer_buttons() == BUTTON_LEFT) {
         open_drop_down(m.menu);
         // A press already let go before the first test counts as released on the title.
         int stay_open = -1;
         while (pointer_buttons() == BUTTON_LEFT) {
            if (pointer_in(m.area)) {
               stay_open = 0;
            }
            else if (pointer_in(m.title)) {
               stay_open = -1;
            }
            else {
               stay_open = 0;
               if (pointer_in(m.other_title))
                  break;
            }
            pending = hit_test(m.menu);
            pump_frame();
         }
         if (stay_open == 0)
            close_drop_down();
         else
            pending = click_mode(m, pending);
      }
      pump_frame();
   }
   draw_menu_bar(OBJ_MENU_BAR);
   return pending;
}

void track_menu_bar()
{
   int pending1 = 0;
   int pending2 = 0;

   if (pointer_in(FIRST_TITLE))
      pending1 = track_title(game_menu);
   if (pointer_in(SECOND_TITLE))
      pending2 = track_title(second_menu);

   // The press or release that closed a menu over the field must not become a board gesture.
   const box field = {FIELD_LEFT + 1, RELEASE_GUARD_TOP, cols * CELL_SIZE + FIELD_LEFT,
                      rows * CELL_SIZE + FIELD_TOP};
   if (pointer_in(field) && pointer_buttons() > 0)
      while (pointer_buttons() != 0)
         pump_frame();

   menu_open = 0;
   pump_frame();
   if (pending1 != 0)
      execute_menu_command(GAME_MENU, pending1);
   else if (pending2 != 0)
      execute_menu_command(SECOND_MENU, pending2);
}

// The second menu's rows only show text, so only the game menu has commands.
void execute_menu_command(int menu, int row)
{
   if (menu != GAME_MENU || row < 1 || row > static_cast<int>(game_menu_rows.size()))
      return;

   const game_menu_row &r = game_menu_rows[row - 1];
   switch (r.command) {
   case NEW_GAME_COMMAND:
      start_new_game();
      break;
   case LEVEL_COMMAND:
      change_level(r.level);
      break;
   case CUSTOM_COMMAND:
      choose_custom_field();
      break;
   case MODE_COMMAND:
      change_mode(r.screen_w, r.screen_h);
      break;
   case BEST_TIMES_COMMAND:
      show_best_times();
      break;
   case EXIT_COMMAND:
      quit_requested = -1;
      break;
   }
}
