#include "dialogs/records_dialogs.h"

// Placeholder until this module is written.
void best_times_dialog() {}
void new_record_dialog() {}
