#include "platform/signals.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <atomic>
#include <winalleg.h>

// Set on Allegro's window thread, read on the program's own.
static std::atomic<int> signalled{0};
// Set once the program's end has saved and Allegro begins to close down.
static HANDLE released = nullptr;

// Windows may end the process as soon as the window has answered WM_ENDSESSION, so the answer
// waits for the save; no longer than Windows waits for a window before it offers to end the program.
static constexpr DWORD SESSION_END_WAIT_MS = 5000;
// What the message hook returns to let Allegro's own handling of the message follow.
static constexpr int PASS_ON = 1;

static int session_message(HWND, UINT message, WPARAM ending, LPARAM, int *)
{
   if (message == WM_ENDSESSION && ending) {
      signalled = 1;
      WaitForSingleObject(released, SESSION_END_WAIT_MS);
   }
   return PASS_ON;
}

// The first of Allegro's own clean-ups, which run after the game's and before its window closes.
static void release_session() { SetEvent(released); }

void catch_end_signals()
{
   released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
   _add_exit_func(release_session, "release_session");
   win_set_msg_pre_proc(session_message);
}

int end_signalled() { return signalled ? -1 : 0; }
