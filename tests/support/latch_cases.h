// The button latch's cases, played on a rig that stands for the mouse driver and the pump: the
// latch alone in the unit tests, the game's own hook and rest in the idle tests. A rig has
//   void event(int pressed, int released);   // the driver's buttons change, as Allegro reports it
//   int rest();                              // one rest of the pump: -1 if it waited, 0 if not
//   int buttons();                           // mouse_b as the game's loops read it
#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "mouse_buttons.h"
#include "step_cases.h"

namespace latch_cases {

enum step_kind { PRESS, RELEASE, REST };

constexpr int L = BUTTON_LEFT;
constexpr int R = BUTTON_RIGHT;
constexpr int WAITS = -1;
constexpr int AT_ONCE = 0;

struct step {
   step_kind kind;
   int buttons;     // pressed or released; unused for a rest
   int shown;       // mouse_b after the step
   int may_wait;    // for a rest: whether it waited for the tick
   int times = 1;   // the same step again and again
};

struct latch_case {
   const char *name;
   std::vector<step> steps;
};

// Three rests see a change: the one ending the pass it came in, which may have read mouse_b
// before it, and a whole board pass of two pumps. The loops act on the change meanwhile, so none
// of the three waits for the tick; a release let go is such a change in its turn.
inline const std::vector<latch_case> &cases()
{
   static const std::vector<latch_case> all = {
       {"a click of 0 ms, both events before any rest",
        {{PRESS, L, L, 0},
         {RELEASE, L, L, 0},
         {REST, 0, L, AT_ONCE, 2},
         {REST, 0, 0, AT_ONCE},   // let go, and the loop must read it at once, where it was made
         {REST, 0, 0, AT_ONCE, 3},
         {REST, 0, 0, WAITS}}},
       {"a click of 10 ms, released after one rest",
        {{PRESS, L, L, 0},
         {REST, 0, L, AT_ONCE},
         {RELEASE, L, L, 0},
         {REST, 0, L, AT_ONCE},
         {REST, 0, 0, AT_ONCE},
         {REST, 0, 0, AT_ONCE, 3},
         {REST, 0, 0, WAITS}}},
       {"a second quick click is kept as the first: each press starts the count again",
        {{PRESS, L, L, 0},
         {RELEASE, L, L, 0},
         {REST, 0, L, AT_ONCE, 2},
         {REST, 0, 0, AT_ONCE},
         {REST, 0, 0, AT_ONCE, 3},
         {REST, 0, 0, WAITS},
         {PRESS, L, L, 0},
         {RELEASE, L, L, 0},
         {REST, 0, L, AT_ONCE, 2},
         {REST, 0, 0, AT_ONCE}}},
       {"a button pressed while another is held back comes on top of it, and counts anew",
        {{PRESS, L, L, 0},
         {RELEASE, L, L, 0},
         {REST, 0, L, AT_ONCE},
         {PRESS, R, L | R, 0},
         {REST, 0, L | R, AT_ONCE, 2},
         {REST, 0, R, AT_ONCE}}},
       {"press, release and press again before the loops look: the button simply stays down",
        // The driver reports no event for the second press: mouse_b showed the button down already.
        {{PRESS, L, L, 0},
         {RELEASE, L, L, 0},
         {PRESS, L, L, 0},
         {REST, 0, L, AT_ONCE, 6},
         {REST, 0, L, WAITS},
         {RELEASE, L, 0, 0}}},
       {"pressed again before the loops looked and released soon after the let-go, it is held anew",
        // The loops have not surely read the second press when the let-go finds the button down.
        {{PRESS, L, L, 0},
         {RELEASE, L, L, 0},
         {PRESS, L, L, 0},
         {REST, 0, L, AT_ONCE, 3},
         {RELEASE, L, L, 0},
         {REST, 0, L, AT_ONCE, 2},
         {REST, 0, 0, AT_ONCE},
         {REST, 0, 0, AT_ONCE, 3},
         {REST, 0, 0, WAITS}}},
       {"a release after the loops have seen the press is shown as it comes, and acted on at once",
        {{PRESS, L, L, 0},
         {REST, 0, L, AT_ONCE, 3},
         {REST, 0, L, WAITS},
         {RELEASE, L, 0, 0},
         {REST, 0, 0, AT_ONCE, 3},
         {REST, 0, 0, WAITS}}},
       {"a quick chord of two buttons is let go of both at once",
        {{PRESS, L, L, 0},
         {PRESS, R, L | R, 0},
         {RELEASE, L, L | R, 0},
         {RELEASE, R, L | R, 0},
         {REST, 0, L | R, AT_ONCE, 2},
         {REST, 0, 0, AT_ONCE}}},
       {"a quick chord whose first press the loops saw alone before the others came is not split",
        // Allegro hands a batch of X events to the hook one by one, and the loops run meanwhile.
        {{PRESS, L, L, 0},
         {REST, 0, L, AT_ONCE, 3},
         {PRESS, R, L | R, 0},
         {RELEASE, L, L | R, 0},
         {RELEASE, R, L | R, 0},
         {REST, 0, L | R, AT_ONCE, 2},
         {REST, 0, 0, AT_ONCE}}},
   };
   return all;
}

// Each case on a fresh rig.
template <typename Rig> void play()
{
   play_steps<Rig>(cases(), [](Rig &rig, const step &s) {
      if (s.kind == REST)
         EXPECT_EQ(rig.rest(), s.may_wait);
      else
         rig.event(s.kind == PRESS ? s.buttons : 0, s.kind == RELEASE ? s.buttons : 0);
      EXPECT_EQ(rig.buttons(), s.shown);
   });
}

}   // namespace latch_cases
