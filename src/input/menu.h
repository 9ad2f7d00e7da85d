// The menu bar, its two drop-downs (the game menu and the second menu) and the game menu's commands.
#pragma once

void track_menu_bar();
int hit_test_game_menu();
int hit_test_second_menu();
void execute_menu_command(int menu, int row);
