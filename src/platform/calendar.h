// The calendar second, the only clock the game reads besides the tick.
// The C++ tests read it headless (calendar_headless.cpp), pinned where the test says.
#pragma once

#include <ctime>

time_t calendar_second();
