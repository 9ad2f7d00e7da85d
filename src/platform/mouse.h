// The mouse as Allegro's input thread leaves it. Each call reads it afresh: the pointer moves and
// the buttons change between any two reads, even two of one test.
#pragma once

int pointer_x();
int pointer_y();
int pointer_buttons();   // the BUTTON_ bits held down
