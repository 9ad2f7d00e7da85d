// Keyboard commands: C saves a screenshot, ESC asks to quit.
#pragma once

void handle_keys();
