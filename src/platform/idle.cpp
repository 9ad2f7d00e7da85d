#include "platform/idle.h"

#include <allegro.h>

#include "mouse_buttons.h"
#include "platform/button_latch.h"
#include "platform/key_latch.h"

#ifdef ALLEGRO_MULTITHREADED

#include <allegro/internal/aintern.h>

#include "platform/wake.h"

// Allegro calls the tick, the mouse and the keyboard hooks on threads of its own; they end the rest.
// None of them calls Allegro while it holds the wake lock, so no lock order can deadlock.
static int wake_pending = 0;   // guarded by the wake lock
// Only the pumping thread, which rests, writes and reads it.
static int ran_out = 0;

static button_latch latch;
static key_latch keys;

static constexpr int KEY_RELEASED = 0x80;   // the keyboard hook's flag for a release

static int buttons_in(int flags, int left, int right, int middle)
{
   return ((flags & left) ? BUTTON_LEFT : 0) | ((flags & right) ? BUTTON_RIGHT : 0) |
          ((flags & middle) ? BUTTON_MIDDLE : 0);
}

static void mouse_event(int flags)
{
   held_wake held;
   // Allegro stores the new state just before it calls this hook.
   int real = mouse_b;
   int shown = latch_event(
       &latch, real, buttons_in(flags, MOUSE_FLAG_LEFT_DOWN, MOUSE_FLAG_RIGHT_DOWN, MOUSE_FLAG_MIDDLE_DOWN),
       buttons_in(flags, MOUSE_FLAG_LEFT_UP, MOUSE_FLAG_RIGHT_UP, MOUSE_FLAG_MIDDLE_UP));
   if (shown != real)
      mouse_b = shown;
   wake_pending = -1;
   signal_wake();
}

static void key_event(int scancode)
{
   held_wake held;
   // Allegro stores the key's new state in key[] just before it calls this hook.
   if (key_latch_event(&keys, key, scancode & ~KEY_RELEASED, (scancode & KEY_RELEASED) ? 0 : -1)) {
      wake_pending = -1;
      signal_wake();
   }
}

void start_waking()
{
   mouse_callback = mouse_event;
   keyboard_lowlevel_callback = key_event;
}

void wake_pump()
{
   held_wake held;
   wake_pending = -1;
   signal_wake();
}

int last_rest_ran_out() { return ran_out; }

int rest_until_woken()
{
   held_wake held;
   // Allegro's own record of the driver's buttons, which its thread sets before it reports them.
   latch_rest_plan plan = latch_rest(&latch, __atomic_load_n(&_mouse_b, __ATOMIC_RELAXED));
   // Only if the driver has not set mouse_b anew meanwhile, which it does without this lock.
   if (plan.let_go)
      __sync_bool_compare_and_swap(&mouse_b, plan.shown, plan.real);
   int waited = 0;
   ran_out = 0;
   if (plan.may_wait && key_latch_may_wait(&keys)) {
      ran_out = wait_for_wake(&wake_pending, TICK_MS);
      waited = -1;
   }
   key_latch_rest(&keys, key);
   wake_pending = 0;
   return waited;
}

#else

// Without threads the hooks would run inside interrupts: the pump only gives the processor back.
static constexpr int IDLE_REST_MS = 5;

void start_waking() {}
void wake_pump() {}
int rest_until_woken()
{
   rest(IDLE_REST_MS);
   return -1;
}

int last_rest_ran_out() { return -1; }

#endif
