#include "dialogs/custom_dialog.h"

// Placeholder until this module is written.
int custom_field_dialog() { return 0; }
