#include "platform/desktop.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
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

// Where the top left corner of the window's inside stood, in root window pixels.
static int place_noted = 0;
static int noted_x = 0;
static int noted_y = 0;

// Allegro's managed window while the manager shows it; None in the full screen or without X.
// Called under Allegro's X lock, as its own thread talks to the same connection.
static Window shown_window()
{
   XWindowAttributes attributes;
   if (!_xwin.display || _xwin.wm_window == None ||
       !XGetWindowAttributes(_xwin.display, _xwin.wm_window, &attributes) ||
       attributes.map_state != IsViewable)
      return None;
   return _xwin.wm_window;
}

void note_window_place()
{
   place_noted = 0;
   XLOCK();
   Window window = shown_window();
   Window child;
   if (window != None && XTranslateCoordinates(_xwin.display, window, DefaultRootWindow(_xwin.display), 0, 0,
                                               &noted_x, &noted_y, &child))
      place_noted = -1;
   XUNLOCK();
}

// A move asked of a managed window places its frame by the window's gravity; static gravity places
// the window's inside itself, whatever frame the manager draws around it. The mode set has just
// written the size hints afresh, and the next one writes them again.
static void keep_inside_in_place(Window window)
{
   XSizeHints *hints = XAllocSizeHints();
   if (!hints)
      return;
   long given;
   if (!XGetWMNormalHints(_xwin.display, window, hints, &given))
      hints->flags = 0;
   hints->flags |= PWinGravity;
   hints->win_gravity = StaticGravity;
   XSetWMNormalHints(_xwin.display, window, hints);
   XFree(hints);
}

void restore_window_place()
{
   if (!place_noted)
      return;
   place_noted = 0;
   XLOCK();
   Window window = shown_window();
   if (window != None) {
      keep_inside_in_place(window);
      XMoveWindow(_xwin.display, window, noted_x, noted_y);
      XFlush(_xwin.display);
   }
   XUNLOCK();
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
