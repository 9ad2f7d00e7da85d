// The end of the program: what start-up made is released and Allegro shut down.
#pragma once

void shut_down();
// Ends the program as ESC and the end of the main loop would, once an end signal has come.
void end_if_signalled();
