// One mouse gesture on the board: press, drag and release.
#pragma once

void handle_board_gesture();
