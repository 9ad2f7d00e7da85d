// The main loop: keys, pointer dispatch and the frame pump until the player quits.
#pragma once

void run_main_loop();
// The window's close button asks to quit, as ESC does.
void close_button_callback();
