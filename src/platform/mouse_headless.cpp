#include "platform/headless.h"
#include "platform/mouse.h"

#include <allegro.h>

static void (*before_read)() = nullptr;

void headless_on_pointer_read(void (*before)()) { before_read = before; }

// The test stores the pointer in Allegro's own variables, as a mouse driver would.
static int read_after_hook(const volatile int &state)
{
   if (before_read)
      before_read();
   return state;
}

int pointer_x() { return read_after_hook(mouse_x); }
int pointer_y() { return read_after_hook(mouse_y); }
int pointer_buttons() { return read_after_hook(mouse_b); }
