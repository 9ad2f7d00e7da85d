// The custom field dialog.
#pragma once

// -1 when a size was accepted (rows, cols and mine_total then hold it), 0 when cancelled.
int custom_field_dialog();
