#include "input/pointer.h"

// Placeholder until this module is written.
void dispatch_pointer() {}
void start_new_game() {}
