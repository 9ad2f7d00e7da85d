// Graphics modes (the start-up mode and the resolution switch of the menu), and the copy of the
// back buffer to the screen.
#pragma once

// Applies screen_w x screen_h. At start-up (no previous mode) a refused mode ends the program with
// its message; in a switch it falls back to prev_screen_w x prev_screen_h, and ends the program only
// when that is refused as well.
void set_video_mode();

// Copies to the screen what changed in the back buffer since the last copy; -1 if anything did.
int show_back_buffer();
// For a screen that no longer shows the last copy (a new mode, a cleared screen): copy it all again.
void forget_shown_frame();
