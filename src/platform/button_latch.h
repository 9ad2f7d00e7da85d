// Keeps a quick click: a press and its release can both come while the loops are not looking, so
// the release is held back, mouse_b still showing the button down, until the loops have surely read
// the press. And it keeps the pump from waiting while the loops act on a change of the buttons.
// The mouse hook and the pump's rest feed it under their lock; it only keeps the count.
#pragma once

#include "mouse_buttons.h"

// The pass a change came in may have read mouse_b already, so a whole board pass more is waited for.
constexpr int RESTS_UNTIL_SEEN = PUMPS_PER_BOARD_PASS + 1;

struct button_latch {
   int unseen;       // pressed since the loops last surely read mouse_b
   int rests_left;   // rests until the loops have surely read mouse_b as it last changed
   int held;         // released already, still shown pressed
   int real;         // the buttons as the mouse driver last reported them
};

// A mouse event: the driver's buttons now, and those it pressed and released. The result is what
// mouse_b must show.
int latch_event(button_latch *latch, int real, int pressed, int released);

// What one rest of the pump must do.
struct latch_rest_plan {
   int may_wait;   // -1 when the rest may wait for the tick or an event
   int let_go;     // -1 when mouse_b goes back from `shown` to `real`, unless the driver changed it
   int shown;
   int real;
};
// `driver` is the buttons as the mouse driver holds them now, reported or not.
latch_rest_plan latch_rest(button_latch *latch, int driver);
