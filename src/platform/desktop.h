// What a desktop shows of the game's window: its title and, under X11, its class and icon; and the
// display a failed start tried.
#pragma once

// Before allegro_init, which creates the window with them: the class and the icon.
void prepare_window();
// After allegro_init and before the first mode set, which maps the window: the title.
void name_window();

// The display that allegro_init tried, for its failure message, in `text` of `bytes` bytes.
void describe_display(char *text, int bytes);
