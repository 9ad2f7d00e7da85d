// The calendar second, the only clock the game reads besides the tick.
// The tests replace it, to pin the second the game sees.
#pragma once

#include <ctime>

time_t calendar_second();
