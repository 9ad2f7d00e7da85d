// The best-times list and the new-record name entry.
#pragma once

void best_times_dialog();
void new_record_dialog();
