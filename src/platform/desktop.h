// What a desktop shows of the game's window: its title and, under X11, its class and icon.
#pragma once

// Before allegro_init, which creates the window with them: the class and the icon.
void prepare_window();
// After allegro_init and before the first mode set, which maps the window: the title.
void name_window();
