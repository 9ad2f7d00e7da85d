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

// While it waits, the window thread answers what the program's own thread sends it: Allegro's
// close-down asks its window thread to act before the window closes.
static void wait_for_release()
{
   DWORD start = GetTickCount();
   for (;;) {
      DWORD waited = GetTickCount() - start;
      if (waited >= SESSION_END_WAIT_MS ||
          MsgWaitForMultipleObjects(1, &released, FALSE, SESSION_END_WAIT_MS - waited, QS_SENDMESSAGE) !=
              WAIT_OBJECT_0 + 1)
         return;
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
   }
}

static int session_message(HWND, UINT message, WPARAM ending, LPARAM, int *)
{
   if (message == WM_ENDSESSION && ending) {
      signalled = 1;
      wait_for_release();
   }
   return PASS_ON;
}

// One of Allegro's own clean-ups, which run after the game's and before its window closes.
static void release_session() { SetEvent(released); }

void catch_end_signals()
{
   released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
   _add_exit_func(release_session, "release_session");
   win_set_msg_pre_proc(session_message);
}

int end_signalled() { return signalled ? -1 : 0; }
