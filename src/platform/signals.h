// The requests to end that a desktop session sends (under X SIGTERM at logout, SIGHUP when the
// terminal closes, and the loss of the display when the X server ends; on Windows WM_ENDSESSION at
// logoff or shutdown): the handler only notes them, and the program's own thread acts on them.
#pragma once

// Replaces Allegro's handling of these requests, which would end the program unsaved.
// After allegro_init and install_timer.
void catch_end_signals();
// -1 once such a request has come.
int end_signalled();
// Ends the program, with the clean-ups registered for it, once such a request has come. Called from
// the frame pump, which every loop runs, so no open menu or dialog holds it up.
void end_if_signalled();
