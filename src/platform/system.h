// The end of the program: the clean-ups that the layers above register, a normal end and a fatal one.
#pragma once

// Runs `func` when the program ends through end_program, the last registered first; with
// `run_on_error` (-1) also before a fatal message. A registration past the few the table holds
// ends the program there, with a fatal message.
void at_exit(void (*func)(), int run_on_error);

// Every registered clean-up, then the end of the program with `status`. Once the display is gone,
// only those registered to run on an error, as end_without_display runs them.
[[noreturn]] void end_program(int status);

// From any thread, as soon as the display can no longer be reached: every end from then on runs
// only the clean-ups registered to run on an error, and leaves out the exit handlers.
void lose_display();
// From any thread, once the display can no longer be reached: the program ends with the clean-ups
// registered to run on an error, which need no display, and without the exit handlers, whose
// Allegro one would wait for the display for ever. An end begun on another thread first finishes
// those clean-ups; a thread that then waits for the display is not waited for. The status is that
// of the end begun, or 0.
[[noreturn]] void end_without_display();

// Where a fatal message goes besides the standard error stream, which has every one.
enum fatal_channel {
   TO_ERROR_STREAM,   // nowhere else
   TO_MESSAGE,        // Allegro's message, with no graphics mode in force
   TO_TEXT_SCREEN     // Allegro's message, once the screen is back in text mode
};

// The clean-ups registered to run on an error, the message (a printf format), the end with `status`.
[[noreturn]] void fatal_error(int status, fatal_channel channel, const char *format, ...);
