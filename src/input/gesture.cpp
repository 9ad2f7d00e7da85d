#include "input/gesture.h"

// Placeholder until this module is written.
void handle_board_gesture() {}
