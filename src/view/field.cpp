#include "view/field.h"
#include "shell/frame.h"

// Placeholder until this module is written.
void start_field() { pump_frame(); }
void redraw_field() {}
