// Graphics modes (the start-up mode and the resolution switch of the menu), and the copy of the
// back buffer to the screen.
#pragma once

#include <allegro.h>

// The start-up mode, w x h, with `palette`: a refused mode ends the program with its message.
void set_first_video_mode(int w, int h, const RGB *palette);

// A switch from the mode in force, prev_w x prev_h, to w x h, with `palette` loaded in either case.
// Once the new mode is set *back_buffer is replaced by a cleared one of its size. A refused mode, or
// no memory for the new buffer, falls back to prev_w x prev_h and keeps *back_buffer; the program
// ends only when that is refused as well. -1 when w x h is in force, 0 after a fall-back.
int switch_video_mode(int w, int h, int prev_w, int prev_h, BITMAP **back_buffer, const RGB *palette);

// Copies to the screen what changed in `back_buffer` since the last copy; -1 if anything did.
int show_back_buffer(BITMAP *back_buffer);
// For a screen that no longer shows the last copy (a new mode, a cleared screen): copy it all again.
void forget_shown_frame();
