#include "platform/signals.h"

#include <allegro.h>

#include "platform/system.h"

#ifdef ALLEGRO_UNIX

#include <csignal>

static volatile sig_atomic_t signalled = 0;

static void note_signal(int) { signalled = 1; }

void catch_end_signals()
{
   struct sigaction action = {};
   action.sa_handler = note_signal;
   sigemptyset(&action.sa_mask);
   action.sa_flags = SA_RESTART;
   sigaction(SIGTERM, &action, nullptr);
   sigaction(SIGHUP, &action, nullptr);
}

int end_signalled() { return signalled ? -1 : 0; }

#else

void catch_end_signals() {}

int end_signalled() { return 0; }

#endif

void end_if_signalled()
{
   if (end_signalled())
      end_program(0);
}
