#include "platform/desktop.h"

#include <allegro.h>
#include <cstdio>

// Windows takes the window's icon from the program's resources. Allegro keeps one window through
// every mode set and places it itself, centred where the last one stood.
void prepare_window() {}
void note_window_place() {}
void restore_window_place() {}

// Allegro's own words are all there is of why no window opened.
void describe_display(char *text, int bytes) { snprintf(text, bytes, "%s", allegro_error); }
