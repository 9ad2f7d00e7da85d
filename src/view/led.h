// The two LED displays and the game clock.
#pragma once

constexpr int LED_MAX = 999;   // the displays have three digits

void draw_led_number(int value, int x, int y);
void update_clock();
