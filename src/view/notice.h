// What the player must hear of although the game goes on: game.cfg that cannot be saved. Each
// reason is told once a session, on the standard error stream, which a start from the desktop
// menu never shows, and in lines at the foot of the picture, for a while; at the end,
// where no picture follows, in Allegro's message once the graphics mode is left.
#pragma once

constexpr int NOTICE_SECONDS = 20;   // how long the lines stay: time to look up from the field
constexpr int NOTICE_PADDING = 4;    // black around the text, so it stands off what it covers
constexpr int NOTICE_LINE_GAP = 2;   // between two lines of text

// Why game.cfg cannot be saved, an errno value, told unless it has been already; 0 tells nothing.
void notice_save_failure(int error);
// The same for the last save's failure, at the end of the program.
void notice_save_failure_at_end();

// Around each copy to the screen: the notice drawn over the back buffer, and what it covers put
// back, so that nothing drawn under it is lost, and nothing needs to be drawn around it.
void lay_notice();
void lift_notice();
