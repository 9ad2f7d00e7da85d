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

// The first mode set clears the screen through Allegro's 8-bit colour table before it fills the
// table, so the window would show for a moment whatever that memory held: until that mode set is
// over, nothing of the screen goes into the window, which shows its own black background.
static void (*put_into_window)(int, int, int, int) = nullptr;   // Allegro's own routine
static int drawing_held = 0;

// Called under Allegro's X lock, from the main thread or from Allegro's X handler (an exposure).
static void put_unless_held(int x, int y, int w, int h)
{
   if (!drawing_held)
      put_into_window(x, y, w, h);
}

// Once the window exists, Allegro 4.4.3 puts a new class on its inner window, where no window
// manager looks; given before, the class goes onto the managed window as it is created.
void prepare_window()
{
   allegro_icon = const_cast<char **>(mines_icon_xpm);
   xwin_set_window_name(WINDOW_NAME, WINDOW_CLASS);
   put_into_window = _xwin_window_redrawer;
   _xwin_window_redrawer = put_unless_held;
   drawing_held = -1;
}

// Under Allegro's X lock. The whole screen, through whatever wraps the routine by now, as every put.
static void show_held_drawing()
{
   if (!drawing_held)
      return;
   drawing_held = 0;
   _xwin_window_redrawer(0, 0, _xwin.screen_width, _xwin.screen_height);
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
   XLOCK();
   show_held_drawing();
   XUNLOCK();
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
