// Pictures of the three dialogs and their push buttons.
#pragma once

#include <allegro.h>

void draw_custom_dialog(BITMAP *bmp);
void draw_best_times_dialog(BITMAP *bmp);
void draw_record_dialog(BITMAP *bmp);
