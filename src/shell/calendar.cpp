#include "shell/calendar.h"

// Kept out of the game's library, so the tests can pin the second the game sees.
time_t calendar_second() { return time(nullptr); }
