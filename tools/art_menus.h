// Pictures of the menu bar, its two drop-downs and the check mark.
#pragma once

#include <allegro.h>

enum bar_title { TITLE_NONE, TITLE_FIRST, TITLE_SECOND };
void draw_menu_bar(BITMAP *bmp, int lit_title);
void draw_game_menu(BITMAP *bmp);
void draw_second_menu(BITMAP *bmp);
void draw_check_mark(BITMAP *bmp);
