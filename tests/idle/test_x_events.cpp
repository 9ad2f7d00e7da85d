// The game's background manager for Allegro's X handlers, with no X server: the X connection is a
// socket pair behind a display record of Xlib's own layout, and Xlib's count of the events it holds
// is this file's, which the handlers here take a batch at a time as Allegro's X handler does.
// GoogleTest first: X's headers define None, a name GoogleTest uses.
#include <gtest/gtest.h>

#include <allegro.h>
#include <xalleg.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <type_traits>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Long enough for a dozen calls on a 10 ms rhythm; nothing waits this long for a call it expects.
constexpr auto QUIET_WATCH = 150ms;
constexpr auto PATIENCE = 5s;
constexpr int RHYTHM_CALLS = 5;   // calls that show a rhythm, far more than a wake or input gives
constexpr int BATCH = 50;         // events Allegro's X handler takes a call

std::atomic<int> queued{0};   // the events Xlib holds, read but not yet taken
std::atomic<int> calls{0};
std::atomic<int> other_calls{0};
int x_end = -1;   // the handler's end of the connection

}   // namespace

// Stands in for Xlib's, which the manager asks what the handlers have left.
extern "C" int XEventsQueued(Display *, int) { return queued; }

namespace {

// What Allegro's X handler does with the connection: read what came, then take a batch of events.
void x_handler(int)
{
   char bytes[64];
   while (read(x_end, bytes, sizeof bytes) > 0) {
   }
   queued = std::max(0, queued - BATCH);
   calls++;
}

void other_handler(int) { other_calls++; }

std::remove_pointer_t<_XPrivDisplay> fake_display;

struct x_events : testing::Test {
   int server_end = -1;

   void SetUp() override
   {
      int ends[2];
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
      x_end = ends[0];
      server_end = ends[1];
      fcntl(x_end, F_SETFL, O_NONBLOCK);
      fake_display = {};
      fake_display.fd = x_end;
      _xwin.display = reinterpret_cast<Display *>(&fake_display);
      _xwin.mouse_warped = 0;
      queued = 0;
      calls = 0;
      other_calls = 0;
      ASSERT_EQ(_bg_man_pthreads.init(), 0);
      ASSERT_EQ(_bg_man_pthreads.register_func(x_handler), 0);
      // Registering asks for a call, which starts a handler counting time at once.
      ASSERT_TRUE(called(1));
      calls = 0;
   }

   void TearDown() override
   {
      _bg_man_pthreads.unregister_func(x_handler);
      _bg_man_pthreads.unregister_func(other_handler);
      _bg_man_pthreads.exit();
      _xwin.display = nullptr;
      _xwin.mouse_warped = 0;
      close(x_end);
      close(server_end);
   }

   // Events from the X server.
   void send_input() { ASSERT_EQ(write(server_end, "e", 1), 1); }

   // -1 once the X handler has been called `count` times, 0 if it never is.
   static int called(int count)
   {
      auto deadline = std::chrono::steady_clock::now() + PATIENCE;
      while (calls < count && std::chrono::steady_clock::now() < deadline)
         std::this_thread::sleep_for(1ms);
      return calls >= count ? -1 : 0;
   }

   // The calls that come while nothing happens.
   static int calls_at_rest()
   {
      int before = calls;
      std::this_thread::sleep_for(QUIET_WATCH);
      return calls - before;
   }
};

TEST_F(x_events, the_x_handler_runs_on_input_and_on_a_drawing_and_not_at_rest)
{
   EXPECT_EQ(calls_at_rest(), 0);

   send_input();
   ASSERT_TRUE(called(1)) << "input from the X server called no handler";
   EXPECT_EQ(calls_at_rest(), 0) << "calls went on after the input was taken";

   // A picture drawn to the screen waits in X's buffer until the handler sends it.
   calls = 0;
   _xwin_window_redrawer(0, 0, 1, 1);
   ASSERT_TRUE(called(1)) << "a drawing called no handler";
   EXPECT_EQ(calls_at_rest(), 0);
}

TEST_F(x_events, events_read_beyond_a_batch_are_taken_at_once)
{
   queued = 2 * BATCH + 1;
   send_input();
   ASSERT_TRUE(called(3)) << "the events beyond the first batch were left waiting";
   EXPECT_EQ(queued, 0);
   EXPECT_EQ(calls_at_rest(), 0);
}

TEST_F(x_events, handlers_run_every_10_ms_only_while_allegro_counts_time)
{
   struct rhythm_case {
      const char *why;
      int warped;            // Allegro's warp delay after a mode set counts
      int another_handler;   // a handler besides the X one, as a sound driver registers
      int no_x;              // no X connection, as on the console
   } cases[] = {
       {"the warp delay", -1, 0, 0},
       {"another handler", 0, -1, 0},
       {"no X connection", 0, 0, -1},
   };
   for (const rhythm_case &t : cases) {
      SCOPED_TRACE(t.why);
      calls = 0;
      _xwin.mouse_warped = t.warped ? 1 : 0;
      if (t.another_handler) {
         ASSERT_EQ(_bg_man_pthreads.register_func(other_handler), 0);
      }
      if (t.no_x)
         _xwin.display = nullptr;
      _xwin_window_redrawer(0, 0, 1, 1);
      EXPECT_TRUE(called(RHYTHM_CALLS)) << "no regular calls";

      _xwin.mouse_warped = 0;
      _bg_man_pthreads.unregister_func(other_handler);
      _xwin.display = reinterpret_cast<Display *>(&fake_display);
      // The call already due may still come.
      std::this_thread::sleep_for(QUIET_WATCH);
      EXPECT_EQ(calls_at_rest(), 0) << "the calls went on once the reason was gone";
   }
}

TEST_F(x_events, no_handler_runs_while_allegro_holds_them_off)
{
   _bg_man_pthreads.disable_interrupts();
   EXPECT_EQ(_bg_man_pthreads.interrupts_disabled(), 1);
   send_input();
   EXPECT_EQ(calls_at_rest(), 0) << "a handler ran while they were held off";
   _bg_man_pthreads.enable_interrupts();
   EXPECT_TRUE(called(1)) << "the input was lost once the handlers were let run";
}

}   // namespace
