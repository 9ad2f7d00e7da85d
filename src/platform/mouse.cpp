#include "platform/mouse.h"

#include <allegro.h>

// Allegro's variables are volatile: every call takes what its input thread last stored.
int pointer_x() { return mouse_x; }
int pointer_y() { return mouse_y; }
int pointer_buttons() { return mouse_b; }
