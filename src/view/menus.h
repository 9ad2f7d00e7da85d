// Drawing the menu bar and its drop-downs into the back buffer, GAME_MENU or SECOND_MENU.
#pragma once

// The bar picture `index`: no title lit, or one of them.
void draw_menu_bar(int index);
// A drop-down as it opens: the whole picture, and the game menu's check marks.
void draw_drop_down(int menu);
// The drop-down drawn again with `row` (from 1) lit.
void draw_lit_row(int menu, int row);

void highlight_menu_row(int x1, int y1, int x2, int y2);
void draw_menu_checks();
