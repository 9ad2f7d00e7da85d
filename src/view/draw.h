// Drawing into the back buffer, and where the mouse pointer lives meanwhile.
#pragma once

#include <allegro.h>

#include "game_state.h"
#include "resources.h"

// Where the pointer lives: Allegro draws it into the bitmap it is shown on, so it is hidden around
// every drawing into the back buffer. Afterwards the field repaint and the LED counters show it on the
// back buffer, where the next frame blit carries it to the screen; every other drawing step shows it on
// the screen. As the LED counters are drawn on every pump pass, it normally lives on the back buffer.
// Outside any drawing it moves to the screen only when the main loop begins and after a resolution
// switch, and is hidden at shutdown.
template <typename F> void draw_hidden(F draw, BITMAP *pointer_home = screen)
{
   show_mouse(nullptr);
   draw();
   show_mouse(pointer_home);
}

inline BITMAP *picture(int index) { return static_cast<BITMAP *>(game_data[index].dat); }
inline RGB *game_palette() { return static_cast<RGB *>(game_data[OBJ_PALETTE].dat); }

// Object `index` of game.dat, whole, at (x, y) of the back buffer; the pointer is already hidden.
void draw_picture(int index, int x, int y);

// The back buffer cleared to black, for a field of another size or what a dialog covered.
void clear_window();
