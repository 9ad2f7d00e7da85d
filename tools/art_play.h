// Pictures of the play field: cells, LED digits and the face button.
#pragma once

#include <allegro.h>

void draw_cell_covered(BITMAP *bmp);
void draw_cell_open(BITMAP *bmp);
void draw_cell_number(BITMAP *bmp, int count);
void draw_cell_flag(BITMAP *bmp);
void draw_cell_question(BITMAP *bmp);
void draw_cell_mine(BITMAP *bmp);
void draw_cell_exploded(BITMAP *bmp);
void draw_cell_wrong_flag(BITMAP *bmp);

constexpr int LED_BLANK = 10;   // the digit value of the unlit digit
void draw_led_digit(BITMAP *bmp, int digit);

enum face_look { FACE_SMILE, FACE_OH, FACE_SMILE_PRESSED, FACE_LOST, FACE_WON };
void draw_face(BITMAP *bmp, int look);
