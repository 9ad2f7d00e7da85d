#include "view/led.h"

// Placeholder until this module is written.
void draw_led_number(int, int, int) {}
void update_clock() {}
