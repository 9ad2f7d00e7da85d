// Graphics modes: the start-up mode and the resolution switch of the menu.
#pragma once

int set_video_mode();
