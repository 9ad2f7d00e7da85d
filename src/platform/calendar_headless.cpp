#include "platform/calendar.h"
#include "platform/headless.h"

static int pinned = 0;
static time_t pinned_now = 0;

time_t calendar_second() { return pinned ? pinned_now : time(nullptr); }

void pin_calendar_second(time_t now)
{
   pinned = -1;
   pinned_now = now;
}

void unpin_calendar_second() { pinned = 0; }
