// The pump's real rest and the game's real mouse and keyboard hooks, reached through Allegro's own
// mouse and keyboard input paths as its driver thread reaches them, with no display and no driver.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

#include "key_latch_cases.h"
#include "latch_cases.h"
#include "platform/idle.h"
#include "standalone.h"

namespace {

// While watched, the pumping thread's timed wait beneath the real wake tells when the rest has begun
// to wait and whether its time ran out, which a rest that finds a wake's flag up at the end cannot
// tell; its time is stretched far past the tick, beyond what any load on the machine delays a wake.
constexpr int STRETCHED_TICK_S = 5;
std::atomic<int> watching{0};
pthread_t pumping_thread;
std::atomic<int> waiting{0};
std::atomic<int> wait_ran_out{0};

}   // namespace

extern "C" int pthread_cond_clockwait(pthread_cond_t *cond, pthread_mutex_t *mutex, clockid_t clock,
                                      const timespec *until)
{
   using wait_function = int (*)(pthread_cond_t *, pthread_mutex_t *, clockid_t, const timespec *);
   static wait_function real = [] {
      wait_function found;
      void *symbol = dlsym(RTLD_NEXT, "pthread_cond_clockwait");
      memcpy(&found, &symbol, sizeof found);
      return found;
   }();
   if (!watching || !pthread_equal(pthread_self(), pumping_thread))
      return real(cond, mutex, clock, until);
   timespec stretched = *until;
   stretched.tv_sec += STRETCHED_TICK_S;
   // The wake lock is held until the wait lets go of it, so a waker that takes it finds the rest waiting.
   waiting = -1;
   int result = real(cond, mutex, clock, &stretched);
   if (result == ETIMEDOUT)
      wait_ran_out = -1;
   return result;
}

namespace {

// More rests than any case leaves to count.
constexpr int SETTLING_RESTS = 20;

// Allegro reads the keyboard driver's flags as it takes a key; none is installed here.
KEYBOARD_DRIVER no_keyboard;

// What a mouse driver does for a change of its buttons: Allegro compares them with mouse_b, sets
// it, and calls the hook.
void driver_buttons(int buttons)
{
   _mouse_b = buttons;
   _handle_mouse_input();
}

// Whatever a case or a test before left behind: every button and key up, no key waiting, and the pump
// free to wait again; -1 once it is.
int settle_input()
{
   driver_buttons(0);
   for (int scancode = 1; scancode < KEY_MAX; scancode++)
      if (key[scancode])
         _handle_key_release(scancode);
   int rests = 0;
   while (rest_until_woken() == 0 && ++rests < SETTLING_RESTS) {
   }
   clear_keybuf();
   return rests < SETTLING_RESTS ? -1 : 0;
}

void settle_after_a_test() { EXPECT_EQ(settle_input(), -1) << "the rests never came to wait"; }

struct hooked_rig {
   int real = 0;

   hooked_rig()
   {
      EXPECT_EQ(settle_input(), -1) << "the rests never came to wait";
      EXPECT_EQ(mouse_b, 0);
   }

   void event(int pressed, int released)
   {
      real = (real | pressed) & ~released;
      driver_buttons(real);
   }

   int rest() { return rest_until_woken(); }
   int buttons() const { return mouse_b; }
};

TEST(idle, the_hook_and_the_rest_hold_quick_releases_and_stay_awake_while_the_loops_act)
{
   latch_cases::play<hooked_rig>();
}

// How a rest ended: at once, by a wake, or with its whole tick run out, no tick running here.
enum rest_end { AT_ONCE, WOKEN, RAN_OUT };

rest_end rest_ended()
{
   if (rest_until_woken() == 0)
      return AT_ONCE;
   return last_rest_ran_out() ? RAN_OUT : WOKEN;
}

enum wake_step_kind { WAKE, PRESS, REST };

struct wake_step {
   wake_step_kind kind;
   rest_end end = AT_ONCE;   // for a rest
};

struct wake_case {
   const char *name;
   std::vector<wake_step> steps;
};

TEST(idle, a_wake_ends_the_next_rest_at_once_and_no_rest_after_that_one)
{
   const wake_case cases[] = {
       {"a wake just before a rest, as the tick's, is not lost: the rest takes it at once",
        {{WAKE}, {REST, WOKEN}, {REST, RAN_OUT}}},
       {"a wake while the loops act on a press is taken by the rests that return at once",
        // Else the first rest let wait again would end at once, for a wake already acted on.
        {{PRESS}, {REST, AT_ONCE}, {WAKE}, {REST, AT_ONCE}, {REST, AT_ONCE}, {REST, RAN_OUT}}},
   };
   for (const wake_case &c : cases) {
      SCOPED_TRACE(c.name);
      hooked_rig rig;
      int number = 0;
      for (const wake_step &s : c.steps) {
         SCOPED_TRACE("step " + std::to_string(++number));
         if (s.kind == WAKE)
            wake_pump();
         else if (s.kind == PRESS)
            rig.event(BUTTON_LEFT, 0);
         else
            EXPECT_EQ(rest_ended(), s.end);
      }
   }
}

// A wake that comes while the rest waits ends it through the signal, which the flag a wake leaves
// cannot stand in for: the rest would see it only once its tick ran out, and look woken then.
TEST(idle, a_wake_from_another_thread_ends_a_rest_that_is_already_waiting)
{
   struct waker {
      const char *what;
      void (*wake)();
   };
   const waker wakers[] = {
       {"the tick", wake_pump},
       {"a mouse button", [] { driver_buttons(BUTTON_LEFT); }},
       {"a key", [] { _handle_key_press('a', KEY_A); }},
   };
   pumping_thread = pthread_self();
   for (const waker &w : wakers) {
      SCOPED_TRACE(w.what);
      hooked_rig rig;
      waiting = 0;
      wait_ran_out = 0;
      watching = -1;
      std::thread other([&w] {
         while (!waiting)
            std::this_thread::yield();
         w.wake();
      });
      EXPECT_EQ(rest_ended(), WOKEN);
      waiting = -1;   // a rest that never waited lets the other thread go all the same
      other.join();
      watching = 0;
      EXPECT_EQ(wait_ran_out, 0) << "the rest waited out its tick though woken as it waited";
   }
}

struct hooked_keys {
   hooked_keys() { EXPECT_EQ(settle_input(), -1) << "the rests never came to wait"; }

   // The character does not matter to the latch. Whether the hook woke the pump is not seen here.
   void event(int scancode, int pressed)
   {
      pressed ? _handle_key_press(0, scancode) : _handle_key_release(scancode);
   }
   void cleared(int scancode) { key[scancode] = 0; }
   int rest() { return rest_until_woken(); }
   int shown(int scancode) const { return key[scancode]; }
};

TEST(idle, the_keyboard_hook_and_the_rest_hold_a_quick_tap_until_the_loops_have_read_it)
{
   key_latch_cases::play<hooked_keys>();
}

}   // namespace

int main(int argc, char **argv)
{
   ::testing::InitGoogleTest(&argc, argv);
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      return 1;
   keyboard_driver = &no_keyboard;
   start_waking();
   tidy_after_each_test(settle_after_a_test);
   run_each_test_alone();
   return RUN_ALL_TESTS();
}
