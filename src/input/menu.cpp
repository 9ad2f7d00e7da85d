#include "input/menu.h"

// Placeholder until this module is written.
void track_menu_bar() {}
int hit_test_game_menu() { return 0; }
int hit_test_second_menu() { return 0; }
void highlight_menu_row(int, int, int, int) {}
void draw_menu_checks() {}
void execute_menu_command(int, int) {}
void empty_menu_command() {}
