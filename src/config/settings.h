// game.cfg: settings and best times in the current directory. Copies of the game running at once
// share it: each save writes back what this copy changed and keeps what another saved meanwhile.
#pragma once

constexpr const char *SETTINGS_FILE = "game.cfg";

void load_settings();
// Sets save_error: 0 when game.cfg was written, why not otherwise.
void save_settings();
// Takes the records another copy has saved since this one last read or wrote game.cfg, so that a
// time is judged, and the best times are shown, against the records every copy shares.
void share_records();
// Every record back to the neutral one, and saved: the reset replaces what any copy has saved.
void reset_records();
