// The end of the program: what start-up made is released and Allegro shut down, once the player has
// heard of a last save that failed.
#pragma once

void shut_down();
