// The menu bar, its two drop-downs (the game menu and the help menu) and the game menu's commands.
#pragma once

void track_menu_bar();
int hit_test_game_menu();
int hit_test_help_menu();
void highlight_menu_row(int x1, int y1, int x2, int y2);
void draw_menu_checks();
void execute_menu_command(int menu, int row);
