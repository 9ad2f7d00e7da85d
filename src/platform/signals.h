// The requests to end that a desktop session sends (SIGTERM at logout, SIGHUP when the terminal
// closes): the handler only notes them, and the program's own thread acts on them.
#pragma once

// Replaces Allegro's handlers for these signals, which would end the program unsaved.
void catch_end_signals();
// -1 once such a signal has come.
int end_signalled();
// Ends the program, with the clean-ups registered for it, once such a signal has come. Called from
// the frame pump, which every loop runs, so no open menu or dialog holds it up.
void end_if_signalled();
