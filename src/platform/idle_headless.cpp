#include "platform/headless.h"
#include "platform/idle.h"

static int (*rest_hook)() = nullptr;
static void (*wake_hook)() = nullptr;
static int last_rest = 0;

void headless_on_rest(int (*rest)()) { rest_hook = rest; }
void headless_on_wake(void (*wake)()) { wake_hook = wake; }

// No mouse or keyboard hook of Allegro's runs here: the tests feed input through the rest.
void start_waking() {}

void wake_pump()
{
   if (wake_hook)
      wake_hook();
}

int rest_until_woken()
{
   last_rest = rest_hook ? rest_hook() : -1;
   return last_rest;
}

// Nothing ends a rest here but the rest itself, so one that waited waited out its tick.
int last_rest_ran_out() { return last_rest; }
