/*
 * Takes the second straight from the C library's time(), counted from 1970.
 */
#include "platform/calendar.h"

time_t calendar_second() { return time(nullptr); }
