// Painting the game window into the back buffer, and recognising a won game.
#pragma once

void start_field();
void redraw_field();
