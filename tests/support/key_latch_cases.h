// The key latch's cases, played on a rig that stands for Allegro's keyboard input and the pump:
// the latch alone in the unit tests, the game's own hook and rest in the idle tests. A rig has
//   event(int scancode, int pressed);       // a press or release as Allegro reports it; a rig that
//                                           // can tell returns -1 if it woke the pump, 0 if not
//   void cleared(int scancode);             // Allegro has cleared the key, its hook yet to come
//   int rest();                             // one rest of the pump: -1 if it may wait, 0 if not
//   int shown(int scancode);                // key[] as the game's loops read it
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>
#include <type_traits>
#include <vector>

#include "step_cases.h"

namespace key_latch_cases {

enum step_kind { PRESS, RELEASE, CLEARED, REST, LOOK };

constexpr int DOWN = -1;
constexpr int UP = 0;
constexpr int WAITS = -1;
constexpr int AT_ONCE = 0;
constexpr int WAKES = -1;
constexpr int NO_WAKE = 0;

struct step {
   step_kind kind;
   int scancode;   // the key the step acts on, and whose key[] is looked at after it
   int shown;
   int pump;        // for a rest whether it may wait for the tick, for an event whether it wakes it
   int times = 1;   // the same step again and again
};

struct key_latch_case {
   const char *name;
   std::vector<step> steps;
};

// Two rests after a quick tap's release the loops have surely read the key: the one ending the
// pass it came in, which may have read the buffer before it, and one whole pass more.
inline const std::vector<key_latch_case> &cases()
{
   static const std::vector<key_latch_case> all = {
       {"a tap of 0 ms, press and release before any rest",
        // The press wakes no rest, as its release may come with it.
        {{PRESS, KEY_ENTER, DOWN, NO_WAKE},
         {RELEASE, KEY_ENTER, DOWN, WAKES},
         {REST, KEY_ENTER, DOWN, AT_ONCE},
         {REST, KEY_ENTER, UP, AT_ONCE},
         {REST, KEY_ENTER, UP, WAITS}}},
       {"a tap of 10 ms, released after a rest, is held two rests from its release",
        {{PRESS, KEY_DEL, DOWN, NO_WAKE},
         {REST, KEY_DEL, DOWN, WAITS},
         {RELEASE, KEY_DEL, DOWN, WAKES},
         {REST, KEY_DEL, DOWN, AT_ONCE},
         {REST, KEY_DEL, UP, AT_ONCE},
         {REST, KEY_DEL, UP, WAITS}}},
       {"a key held until the loops have read it shows its release at once, and each repeat",
        {{PRESS, KEY_ESC, DOWN, NO_WAKE},
         {REST, KEY_ESC, DOWN, WAITS, 3},
         {RELEASE, KEY_ESC, UP, WAKES},
         {PRESS, KEY_ESC, DOWN, NO_WAKE},
         {REST, KEY_ESC, DOWN, WAITS, 3},
         {RELEASE, KEY_ESC, UP, WAKES},
         {REST, KEY_ESC, UP, WAITS}}},
       {"pressed again before the loops looked, the key simply stays down",
        {{PRESS, KEY_ENTER, DOWN, NO_WAKE},
         {RELEASE, KEY_ENTER, DOWN, WAKES},
         {PRESS, KEY_ENTER, DOWN, NO_WAKE},
         {REST, KEY_ENTER, DOWN, WAITS, 3},
         {RELEASE, KEY_ENTER, UP, WAKES}}},
       {"Delete and Enter tapped together are both held, and let go together",
        {{PRESS, KEY_DEL, DOWN, NO_WAKE},
         {RELEASE, KEY_DEL, DOWN, WAKES},
         {PRESS, KEY_ENTER, DOWN, NO_WAKE},
         {RELEASE, KEY_ENTER, DOWN, WAKES},
         {REST, KEY_DEL, DOWN, AT_ONCE},
         {LOOK, KEY_ENTER, DOWN, 0},
         {REST, KEY_DEL, UP, AT_ONCE},
         {LOOK, KEY_ENTER, UP, 0},
         {REST, KEY_ENTER, UP, WAITS}}},
       {"a release Allegro has stored before its hook could report it leaves an unread key down",
        // The hook may be waiting for the lock that the rest holds.
        {{PRESS, KEY_DEL, DOWN, NO_WAKE},
         {CLEARED, KEY_DEL, UP, 0},
         {REST, KEY_DEL, DOWN, WAITS},
         {RELEASE, KEY_DEL, DOWN, WAKES},
         {REST, KEY_DEL, DOWN, AT_ONCE},
         {REST, KEY_DEL, UP, AT_ONCE}}},
       {"a key that no loop tests in key[] is not held, the keypad's Enter among them",
        {{PRESS, KEY_ENTER_PAD, DOWN, WAKES},
         {RELEASE, KEY_ENTER_PAD, UP, WAKES},
         {REST, KEY_ENTER_PAD, UP, WAITS}}},
   };
   return all;
}

// Each case on a fresh rig.
template <typename Rig> void play()
{
   play_steps<Rig>(cases(), [](Rig &rig, const step &s) {
      if (s.kind == REST)
         EXPECT_EQ(rig.rest(), s.pump);
      else if (s.kind == CLEARED)
         rig.cleared(s.scancode);
      else if (s.kind != LOOK) {
         if constexpr (std::is_same_v<decltype(rig.event(0, 0)), int>)
            EXPECT_EQ(rig.event(s.scancode, s.kind == PRESS ? -1 : 0), s.pump);
         else
            rig.event(s.scancode, s.kind == PRESS ? -1 : 0);
      }
      EXPECT_EQ(rig.shown(s.scancode), s.shown);
   });
}

}   // namespace key_latch_cases
