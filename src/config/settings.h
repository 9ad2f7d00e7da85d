// game.cfg: settings and best times in the current directory. Copies of the game running at once
// share it: each save writes back what this copy changed and keeps what another saved meanwhile.
#pragma once

constexpr const char *SETTINGS_FILE = "game.cfg";

void load_settings();
void save_settings();
