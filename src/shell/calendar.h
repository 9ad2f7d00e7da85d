// The calendar second, the only clock the game reads besides the tick.
#pragma once

#include <ctime>

time_t calendar_second();
