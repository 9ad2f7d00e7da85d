#include "platform/signals.h"

#include <allegro.h>
#include <xalleg.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

#include "platform/idle.h"
#include "platform/system.h"

static volatile sig_atomic_t signalled = 0;
// A log-out that ends the X server sends no signal: the X connection's end is the request.
static std::atomic<int> display_lost{0};
static pthread_t program_thread;

// How long a thread of Allegro's that met the lost display leaves the end to the program's own
// thread, which owns the game's state, before it ends the program itself: the program's thread
// may be waiting for the display too, behind Allegro's lock that this thread holds.
static constexpr auto HANDOVER = std::chrono::milliseconds(200);

static void note_signal(int) { signalled = 1; }

// A write to a display that is gone raises SIGPIPE, whose default would end the game unsaved on the
// spot; Xlib tells of the broken connection right after.
static void let_write_fail(int) {}

// Xlib calls this on whichever thread met the broken connection, and ends the program if it returns.
[[noreturn]] static int display_gone(Display *display)
{
   int none = 0;
   if (display_lost.compare_exchange_strong(none, -1))
      fprintf(stderr, "The display \"%s\" was lost\n", DisplayString(display));
   lose_display();
   if (pthread_equal(pthread_self(), program_thread))
      end_without_display();
   wake_pump();
   std::this_thread::sleep_for(HANDOVER);
   end_without_display();
}

void catch_end_signals()
{
   program_thread = pthread_self();
   struct sigaction action = {};
   action.sa_handler = note_signal;
   sigemptyset(&action.sa_mask);
   action.sa_flags = SA_RESTART;
   sigaction(SIGTERM, &action, nullptr);
   sigaction(SIGHUP, &action, nullptr);
   action.sa_handler = let_write_fail;
   sigaction(SIGPIPE, &action, nullptr);
   XSetIOErrorHandler(display_gone);
}

int end_signalled() { return (signalled || display_lost) ? -1 : 0; }
