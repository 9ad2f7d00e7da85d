// The two LED displays: the game clock and the mines left.
#pragma once

constexpr int LED_MAX = 999;   // the displays have three digits

void draw_led_number(int value, int x, int y);
// The clock's seconds at the right; the mine counter at the left, but not under an open drop-down.
void draw_counters(int seconds, int mines);
