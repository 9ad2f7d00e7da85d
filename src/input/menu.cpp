#include "input/menu.h"

#include <array>

#include "game/game.h"
#include "game_state.h"
#include "geometry.h"
#include "mouse_buttons.h"
#include "resources.h"
#include "shell/frame.h"
#include "shell/video.h"
#include "view/draw.h"

static constexpr int GAME_MENU = 1;
static constexpr int HELP_MENU = 2;

static constexpr int RELEASE_GUARD_TOP = PANEL_TOP;   // a press held from here down is waited out

// The hit tests redraw either drop-down through the game menu's window.
static constexpr int DROP_DOWN_W = catalogue[OBJ_GAME_MENU].w;
static constexpr int DROP_DOWN_H = catalogue[OBJ_GAME_MENU].h;

static constexpr int LIT_FROM = COL_PANEL;   // a highlighted row's background ...
static constexpr int LIT_TO = COL_MENU_LIT_BACK;
static constexpr int LIT_TEXT_FROM = COL_MENU_TEXT;   // ... and its text
static constexpr int LIT_TEXT_TO = COL_LIGHT_EDGE;

static constexpr int CHECK_SIZE = catalogue[OBJ_CHECK_MARK].w;

struct menu_layout {
   box title;
   box other_title;   // reaching it during a drag changes menus at once
   box area;          // counts as inside the open drop-down
   int lit_bar;       // bar picture with this title highlighted
   int drop_down;
   int drop_w, drop_h;   // the picture's size, drawn whole on opening
};

static constexpr menu_layout game_menu = {FIRST_TITLE,
                                          HELP_TITLE,
                                          GAME_MENU_AREA,
                                          OBJ_MENU_BAR_FIRST,
                                          OBJ_GAME_MENU,
                                          catalogue[OBJ_GAME_MENU].w,
                                          catalogue[OBJ_GAME_MENU].h};
static constexpr menu_layout help_menu = {HELP_TITLE,
                                          FIRST_TITLE,
                                          HELP_MENU_AREA,
                                          OBJ_MENU_BAR_SECOND,
                                          OBJ_SECOND_MENU,
                                          catalogue[OBJ_SECOND_MENU].w,
                                          catalogue[OBJ_SECOND_MENU].h};

static constexpr int ROW_NEW_GAME = 1;
static constexpr int ROW_FIRST_LEVEL = 2;   // rows 2..4 are the levels 1..3
static constexpr int ROW_CUSTOM = 5;
static constexpr int ROW_FIRST_MODE = 6;   // rows 6..8 are the screen modes
static constexpr int ROW_BEST_TIMES = 9;
static constexpr int ROW_EXIT = 10;

struct screen_mode {
   int w, h;
   int check_y;
};

static constexpr std::array<screen_mode, 3> modes = {{{640, 480, 94}, {800, 600, 109}, {1024, 768, 125}}};

// Check-mark rows of the levels, indexed by level: custom, beginner, intermediate, expert.
static constexpr std::array<int, 4> level_check_y = {79, 34, 49, 64};

static void draw_bar(int index)
{
   draw_hidden([&] { draw_picture(index, 0, 0); });
}

template <size_t N> static int row_under_pointer(const std::array<menu_row, N> &table)
{
   for (size_t i = 0; i < N; i++)
      if (pointer_in(table[i].hit))
         return static_cast<int>(i) + 1;
   return 0;
}

static void highlight(const box &b) { highlight_menu_row(b.x1, b.y1, b.x2, b.y2); }

int hit_test_game_menu()
{
   int row = row_under_pointer(game_menu_rows);
   if (row == 0)
      return 0;
   draw_hidden([&] {
      masked_blit(picture(OBJ_GAME_MENU), back_buffer, 0, 0, 0, 0, DROP_DOWN_W, DROP_DOWN_H);
      draw_menu_checks();
      highlight(game_menu_rows[row - 1].lit);
   });
   return row;
}

int hit_test_help_menu()
{
   int row = row_under_pointer(help_menu_rows);
   if (row == 0)
      return 0;
   draw_hidden([&] {
      // The game menu's window, clipped to this picture: its three rightmost columns keep what was there.
      masked_blit(picture(OBJ_SECOND_MENU), back_buffer, 0, 0, 0, 0, DROP_DOWN_W, DROP_DOWN_H);
      highlight(help_menu_rows[row - 1].lit);
   });
   return row;
}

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

void draw_menu_checks()
{
   BITMAP *check = picture(OBJ_CHECK_MARK);
   for (const screen_mode &m : modes)
      if (screen_w == m.w)
         blit(check, back_buffer, 0, 0, CHECK_X, m.check_y, CHECK_SIZE, CHECK_SIZE);
   if (level >= LEVEL_CUSTOM && level <= LEVEL_EXPERT)
      blit(check, back_buffer, 0, 0, CHECK_X, level_check_y[level], CHECK_SIZE, CHECK_SIZE);
}

static int hit_test(int menu) { return menu == GAME_MENU ? hit_test_game_menu() : hit_test_help_menu(); }

static void open_drop_down(int menu, const menu_layout &m)
{
   menu_open = -1;
   draw_hidden([&] {
      masked_blit(picture(m.drop_down), back_buffer, 0, 0, 0, 0, m.drop_w, m.drop_h);
      if (menu == GAME_MENU)
         draw_menu_checks();
   });
}

static void close_drop_down()
{
   menu_open = 0;
   redraw_field();
}

// A drop-down opened by a press and released on its own title waits for the next press.
static int click_mode(int menu, const menu_layout &m, int pending)
{
   for (;;) {
      hit_test(menu);
      pump_frame();
      if (pointer_in(m.area) && mouse_b == BUTTON_LEFT) {
         while (mouse_b == BUTTON_LEFT) {
            pending = hit_test(menu);
            pump_frame();
         }
         break;
      }
      if (mouse_b == BUTTON_LEFT) {
         // Closing on the title waits for the release, so the same press does not open the menu again.
         if (pointer_in(m.title))
            while (mouse_b != 0)
               pump_frame();
         break;
      }
   }
   close_drop_down();
   return pending;
}

// One title: hovered, pressed, dragged or clicked; the result is the row to carry out, or 0.
static int track_title(int menu, const menu_layout &m)
{
   int pending = 0;

   draw_bar(m.lit_bar);
   while (pointer_in(m.title)) {
      if (mouse_b == BUTTON_LEFT) {
         open_drop_down(menu, m);
         // A press already let go before the first test counts as released on the title.
         int stay_open = -1;
         while (mouse_b == BUTTON_LEFT) {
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
            pending = hit_test(menu);
            pump_frame();
         }
         if (stay_open == 0)
            close_drop_down();
         else
            pending = click_mode(menu, m, pending);
      }
      pump_frame();
   }
   draw_bar(OBJ_MENU_BAR);
   return pending;
}

void track_menu_bar()
{
   int pending1 = 0;
   int pending2 = 0;

   if (pointer_in(FIRST_TITLE))
      pending1 = track_title(GAME_MENU, game_menu);
   if (pointer_in(HELP_TITLE))
      pending2 = track_title(HELP_MENU, help_menu);

   // The press or release that closed a menu over the field must not become a board gesture.
   const box field = {FIELD_LEFT + 1, RELEASE_GUARD_TOP, cols * CELL_SIZE + FIELD_LEFT,
                      rows * CELL_SIZE + FIELD_TOP};
   if (pointer_in(field) && mouse_b > 0)
      while (mouse_b != 0)
         pump_frame();

   menu_open = 0;
   pump_frame();
   if (pending1 != 0)
      execute_menu_command(GAME_MENU, pending1);
   else if (pending2 != 0)
      execute_menu_command(HELP_MENU, pending2);
}

static void choose_mode(const screen_mode &m)
{
   if (screen_w == m.w)
      return;
   prev_screen_w = screen_w;
   prev_screen_h = screen_h;
   screen_w = m.w;
   screen_h = m.h;
   set_video_mode();
   redraw_field();
   show_mouse(screen);
}

// The help menu's rows only show text, so only the game menu has commands.
void execute_menu_command(int menu, int row)
{
   if (menu != GAME_MENU)
      return;

   if (row == ROW_NEW_GAME)
      start_new_game();
   else if (row >= ROW_FIRST_LEVEL && row < ROW_FIRST_LEVEL + LEVEL_EXPERT)
      change_level(LEVEL_BEGINNER + row - ROW_FIRST_LEVEL);
   else if (row == ROW_CUSTOM)
      choose_custom_field();
   else if (row >= ROW_FIRST_MODE && row < ROW_FIRST_MODE + static_cast<int>(modes.size()))
      choose_mode(modes[row - ROW_FIRST_MODE]);
   else if (row == ROW_BEST_TIMES)
      show_best_times();
   else if (row == ROW_EXIT)
      quit_requested = -1;
}
