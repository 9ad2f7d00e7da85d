// Painting the game window into the back buffer from the grids; the pointer is already hidden.
#pragma once

void paint_new_field();
void paint_field();
