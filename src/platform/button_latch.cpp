#include "platform/button_latch.h"

int latch_event(button_latch *latch, int real, int pressed, int released)
{
   latch->real = real;
   if (pressed) {
      latch->unseen |= pressed;
      latch->rests_since_press = 0;
   }
   latch->held = (latch->held | (released & latch->unseen)) & ~real;
   return real | latch->held;
}

latch_rest_plan latch_rest(button_latch *latch)
{
   latch_rest_plan plan = {0, 0, latch->real, latch->real};
   if (latch->unseen && ++latch->rests_since_press >= RESTS_UNTIL_SEEN) {
      if (latch->held) {
         plan.let_go = -1;
         plan.shown = latch->real | latch->held;
      }
      latch->unseen = latch->held = 0;
   }
   // Waiting while a press is unseen, or just after a held release is let go, would hold the
   // release back for a tick, and so take it where the pointer has gone since.
   plan.may_wait = (!latch->unseen && !plan.let_go) ? -1 : 0;
   return plan;
}
