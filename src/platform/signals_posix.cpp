/*
 * SIGTERM and SIGHUP set one shared flag, which nothing here clears again.
 */
#include "platform/signals.h"

#include <csignal>

static volatile sig_atomic_t signalled = 0;

static void note_signal(int) { signalled = 1; }

void catch_end_signals()
{
   struct sigaction action = {};
   action.sa_handler = note_signal;
   sigemptyset(&action.sa_mask);
   // Interrupted reads and writes resume instead of failing with EINTR.
   action.sa_flags = SA_RESTART;
   sigaction(SIGTERM, &action, nullptr);
   sigaction(SIGHUP, &action, nullptr);
}

int end_signalled() { return signalled ? -1 : 0; }
