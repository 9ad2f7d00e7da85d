// What a desktop shows of the game's window: its title and, under X11, its class and icon, the
// place the player gave it, and the display a failed start tried.
#pragma once

// Before allegro_init, which creates the window with them: the class and the icon. Under X11 the
// window shows nothing of the screen from then until the first restore_window_place.
void prepare_window();
// After allegro_init and before the first mode set, which maps the window: the title.
void name_window();

// A new mode maps the window afresh, and the window manager would place it anew: the first is
// called before the mode set and notes where the window stands on the desktop, the second after
// it and puts the window back there (as far as the manager lets it). Nothing happens without a
// window of the desktop's, as in the full screen. The second comes after the first mode set too:
// from there the window shows the screen.
void note_window_place();
void restore_window_place();

// The display that allegro_init tried, for its failure message, in `text` of `bytes` bytes.
void describe_display(char *text, int bytes);
