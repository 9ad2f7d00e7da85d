#include "platform/desktop.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

static constexpr const char *WINDOW_TITLE = "Mines";

void name_window() { set_window_title(WINDOW_TITLE); }

#ifdef ALLEGRO_WITH_XWINDOWS
#include <xalleg.h>

// Drawn by the art tool. Allegro's X11 port takes the icon of its window from allegro_icon.
#include "mines.xpm"
extern "C" void *allegro_icon;

// The name and class by which a taskbar matches the window to the desktop entry.
static constexpr const char *WINDOW_NAME = "mines";
static constexpr const char *WINDOW_CLASS = "Mines";

// Once the window exists, Allegro 4.4.3 puts a new class on its inner window, where no window
// manager looks; given before, the class goes onto the managed window as it is created.
void prepare_window()
{
   allegro_icon = const_cast<char **>(mines_icon_xpm);
   xwin_set_window_name(WINDOW_NAME, WINDOW_CLASS);
}

// Allegro opens the display that DISPLAY names, and says nothing of it when that fails.
void describe_display(char *text, int bytes)
{
   const char *name = getenv("DISPLAY");
   if (name)
      snprintf(text, bytes, "DISPLAY is \"%s\"", name);
   else
      snprintf(text, bytes, "DISPLAY is not set");
}

#else

void prepare_window() {}

// Elsewhere the library's own words are all there is.
void describe_display(char *text, int bytes) { snprintf(text, bytes, "%s", allegro_error); }

#endif
