// The end of the program: what start-up made is released and Allegro shut down.
#pragma once

void shut_down();
