// game.cfg: settings and best times in the current directory.
#pragma once

constexpr const char *SETTINGS_FILE = "game.cfg";

void load_settings();
void save_settings();
