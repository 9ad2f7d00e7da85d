// The best-times list and the new-record name entry.
#pragma once

void best_times_dialog();
// The name typed into `name` (NAME_CHARS + 1 bytes, empty on entry); -1 when it was accepted, 0 on ESC.
int new_record_dialog(char *name);
