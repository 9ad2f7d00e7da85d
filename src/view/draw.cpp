/*
 * Copies datafile pictures into the back buffer and clears it, hiding the pointer itself only for
 * the clearing.
 */
#include "view/draw.h"

#include "game_state.h"
#include "resources.h"

void draw_picture(int index, int x, int y)
{
   BITMAP *pic = picture(index);
   blit(pic, back_buffer, 0, 0, x, y, pic->w, pic->h);
}

void clear_window()
{
   draw_hidden([] { clear_bitmap(back_buffer); });
}
