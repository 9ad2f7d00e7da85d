#include "shell/idle.h"

#include <allegro.h>

#include "mouse_buttons.h"
#include "shell/frame.h"

#if defined(ALLEGRO_UNIX) && defined(ALLEGRO_MULTITHREADED)

#include <chrono>
#include <condition_variable>
#include <mutex>

// Allegro calls the tick, the mouse and the keyboard hooks on threads of its own; they end the rest.
// None of them calls Allegro while it holds the lock, so no lock order can deadlock.
static std::mutex wake_lock;
static std::condition_variable woken;
static int wake_pending = 0;

// A press and its release can both come while the loops are not looking. Until the pump has rested
// this often since the press, so that the loop around it has surely read mouse_b once (the board
// gesture reads it only every second pump, and the pass the press came in may have read it
// already), the rests do not wait, and a release is held back: mouse_b keeps the button down.
static constexpr int RESTS_UNTIL_SEEN = 3;
static int unseen_buttons = 0;   // pressed since the loops last surely read mouse_b
static int rests_since_press = 0;
static int held_buttons = 0;   // released already, still shown pressed in mouse_b
static int real_buttons = 0;   // mouse_b as the mouse driver last set it

static int buttons_in(int flags, int left, int right, int middle)
{
   return ((flags & left) ? BUTTON_LEFT : 0) | ((flags & right) ? BUTTON_RIGHT : 0) |
          ((flags & middle) ? BUTTON_MIDDLE : 0);
}

static void mouse_event(int flags)
{
   std::lock_guard<std::mutex> guard(wake_lock);
   // Allegro stores the new state just before it calls this hook.
   real_buttons = mouse_b;
   int pressed = buttons_in(flags, MOUSE_FLAG_LEFT_DOWN, MOUSE_FLAG_RIGHT_DOWN, MOUSE_FLAG_MIDDLE_DOWN);
   int released = buttons_in(flags, MOUSE_FLAG_LEFT_UP, MOUSE_FLAG_RIGHT_UP, MOUSE_FLAG_MIDDLE_UP);
   if (pressed) {
      unseen_buttons |= pressed;
      rests_since_press = 0;
   }
   held_buttons = (held_buttons | (released & unseen_buttons)) & ~real_buttons;
   if (held_buttons)
      mouse_b = real_buttons | held_buttons;
   wake_pending = -1;
   woken.notify_one();
}

static void key_event(int scancode)
{
   (void)scancode;
   wake_pump();
}

void start_waking()
{
   mouse_callback = mouse_event;
   keyboard_lowlevel_callback = key_event;
}

void wake_pump()
{
   std::lock_guard<std::mutex> guard(wake_lock);
   wake_pending = -1;
   woken.notify_one();
}

void rest_until_woken()
{
   std::unique_lock<std::mutex> guard(wake_lock);
   int let_go = 0;
   if (unseen_buttons && ++rests_since_press >= RESTS_UNTIL_SEEN) {
      // Only if the driver has not set mouse_b anew meanwhile, which it does without this lock.
      if (held_buttons) {
         __sync_bool_compare_and_swap(&mouse_b, real_buttons | held_buttons, real_buttons);
         let_go = -1;
      }
      unseen_buttons = held_buttons = 0;
   }
   // Waiting while a press is unseen, or just after a held release is let go, would hold the
   // release back for a tick, and so take it where the pointer has gone since.
   if (!unseen_buttons && !let_go)
      woken.wait_for(guard, std::chrono::milliseconds(TICK_MS), [] { return wake_pending != 0; });
   wake_pending = 0;
}

#else

// Without threads the hooks would run inside interrupts: the pump only gives the processor back.
static constexpr int IDLE_REST_MS = 5;

void start_waking() {}
void wake_pump() {}
void rest_until_woken() { rest(IDLE_REST_MS); }

#endif
