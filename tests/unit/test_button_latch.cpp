#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "mouse_buttons.h"
#include "platform/button_latch.h"

// The mouse driver and the pump as the latch meets them: an event sets mouse_b and calls the hook,
// a rest may hand a held release back. `shown` is mouse_b as the game's loops read it.
struct latch_rig {
   button_latch latch = {};
   int real = 0;
   int shown = 0;

   void event(int pressed, int released)
   {
      real = (real | pressed) & ~released;
      shown = real;
      int wanted = latch_event(&latch, real, pressed, released);
      if (wanted != real)
         shown = wanted;
   }

   int rest()
   {
      latch_rest_plan plan = latch_rest(&latch);
      if (plan.let_go && shown == plan.shown)
         shown = plan.real;
      return plan.may_wait;
   }
};

enum step_kind { PRESS, RELEASE, REST };

struct latch_step {
   step_kind kind;
   int buttons;    // pressed or released; unused for a rest
   int shown;      // mouse_b after the step
   int may_wait;   // for a rest: whether it may wait for the tick
};

struct latch_case {
   const char *name;
   std::vector<latch_step> steps;
};

constexpr int L = BUTTON_LEFT;
constexpr int R = BUTTON_RIGHT;
constexpr int WAITS = -1;
constexpr int AT_ONCE = 0;

static_assert(RESTS_UNTIL_SEEN == 3, "the table below counts three rests until a press is seen");

TEST(button_latch, holds_each_quick_release_until_the_loops_have_surely_read_the_press)
{
   const latch_case cases[] = {
       {"a click of 0 ms, both events before any rest",
        {{PRESS, L, L, 0},
         {RELEASE, L, L, 0},
         {REST, 0, L, AT_ONCE},
         {REST, 0, L, AT_ONCE},
         {REST, 0, 0, AT_ONCE},   // let go, and the loop must read it at once, where it was made
         {REST, 0, 0, WAITS}}},
       {"a click of 10 ms, released after one rest",
        {{PRESS, L, L, 0},
         {REST, 0, L, AT_ONCE},
         {RELEASE, L, L, 0},
         {REST, 0, L, AT_ONCE},
         {REST, 0, 0, AT_ONCE},
         {REST, 0, 0, WAITS}}},
       {"a second quick click is kept as the first: each press starts the count again",
        {{PRESS, L, L, 0},
         {RELEASE, L, L, 0},
         {REST, 0, L, AT_ONCE},
         {REST, 0, L, AT_ONCE},
         {REST, 0, 0, AT_ONCE},
         {REST, 0, 0, WAITS},
         {PRESS, L, L, 0},
         {RELEASE, L, L, 0},
         {REST, 0, L, AT_ONCE},
         {REST, 0, L, AT_ONCE},
         {REST, 0, 0, AT_ONCE}}},
       {"press, release and press again before the loops look: the button simply stays down",
        {{PRESS, L, L, 0},
         {RELEASE, L, L, 0},
         {PRESS, L, L, 0},
         {REST, 0, L, AT_ONCE},
         {REST, 0, L, AT_ONCE},
         {REST, 0, L, WAITS},
         {RELEASE, L, 0, 0}}},
       {"a quick chord of two buttons is let go of both at once",
        {{PRESS, L, L, 0},
         {PRESS, R, L | R, 0},
         {RELEASE, L, L | R, 0},
         {RELEASE, R, L | R, 0},
         {REST, 0, L | R, AT_ONCE},
         {REST, 0, L | R, AT_ONCE},
         {REST, 0, 0, AT_ONCE}}},
       {"a release after the loops have seen the press is shown as it comes",
        {{PRESS, L, L, 0},
         {REST, 0, L, AT_ONCE},
         {REST, 0, L, AT_ONCE},
         {REST, 0, L, WAITS},
         {RELEASE, L, 0, 0},
         {REST, 0, 0, WAITS}}},
       {"a button pressed while another is held back comes on top of it",
        {{PRESS, L, L, 0},
         {RELEASE, L, L, 0},
         {REST, 0, L, AT_ONCE},
         {PRESS, R, L | R, 0},
         {REST, 0, L | R, AT_ONCE},
         {REST, 0, L | R, AT_ONCE},
         {REST, 0, R, AT_ONCE}}},
   };

   for (const latch_case &c : cases) {
      SCOPED_TRACE(c.name);
      latch_rig rig;
      for (size_t i = 0; i < c.steps.size(); i++) {
         SCOPED_TRACE("step " + std::to_string(i + 1));
         const latch_step &s = c.steps[i];
         if (s.kind == REST)
            EXPECT_EQ(rig.rest(), s.may_wait);
         else
            rig.event(s.kind == PRESS ? s.buttons : 0, s.kind == RELEASE ? s.buttons : 0);
         EXPECT_EQ(rig.shown, s.shown);
      }
   }
}
