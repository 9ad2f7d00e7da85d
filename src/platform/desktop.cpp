/*
 * Sets the window's title through Allegro's portable call, without X11 or Windows code.
 */
#include "platform/desktop.h"

#include <allegro.h>

static constexpr const char *WINDOW_TITLE = "Mines";

void name_window() { set_window_title(WINDOW_TITLE); }
