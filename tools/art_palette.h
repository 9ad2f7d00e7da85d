// The 256 colours of the game and the indices the art tool paints with.
#pragma once

#include <allegro.h>

#include "resources.h"

// Indices the game itself draws with come from resources.h; these are the art's own.
constexpr int ART_NUMBER_1 = 3;   // neighbour counts, each in its own colour
constexpr int ART_NUMBER_2 = 4;
constexpr int ART_NUMBER_3 = 5;
constexpr int ART_NUMBER_4 = 6;
constexpr int ART_NUMBER_5 = 7;
constexpr int ART_NUMBER_6 = 8;
constexpr int ART_NUMBER_7 = 9;
constexpr int ART_NUMBER_8 = 12;
constexpr int ART_INK = 13;          // black outlines that are neither transparent nor menu text
constexpr int ART_FRAME_GREY = 14;   // panel grey that a lit menu row leaves alone
// Allegro draws its own mouse pointer in 15 (fill) and 16 (outline), the white and black it
// found in the default palette before ours was set; 16 is the dark edge, so 15 stays white.
constexpr int ART_POINTER_FILL = 15;
constexpr int ART_LED_OFF = 17;
constexpr int ART_FACE = 18;
constexpr int ART_FACE_SHADE = 19;
constexpr int ART_FACE_LIGHT = 20;
constexpr int ART_RED = 22;   // flag cloth, the exploded cell, the wrong-flag cross
constexpr int ART_MINE_GLINT = 24;
constexpr int ART_GOLD = 25;
constexpr int ART_GOLD_SHADE = 28;
constexpr int ART_GOLD_LIGHT = 29;
constexpr int ART_LENS_GLINT = 30;
constexpr int ART_LED_ON = 33;
constexpr int ART_SHEET_BACK = 31;    // background of the contact sheet
constexpr int ART_SHEET_CHECK = 32;   // the checkerboard that shows see-through pixels there
constexpr int ART_TITLE_FIRST = 64;   // title bars shade from dark to light blue over these
constexpr int ART_TITLE_STEPS = 32;

void make_palette(PALETTE pal);

// A palette level (0..63) as the 0..255 of image files.
unsigned char eight_bit_level(unsigned char six_bit);
