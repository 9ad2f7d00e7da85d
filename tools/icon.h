// The game's icon: the smiling face, drawn smooth at every size of the desktop's icon theme.
#pragma once

#include <allegro.h>
#include <string>

// Writes <folder>/<N>x<N>/mines.png for every icon size of the desktop's theme, and
// <folder>/mines.xpm, the window's own icon that the game is built with; 0 on success, -1 on
// failure.
int write_icons(const std::string &folder, const RGB *pal);
