// Keeps a quick tap of the keys that the dialogs test in key[] as they read a key from the buffer
// (Enter, Delete and ESC): a press and its release can both come while the loops are not looking,
// so the key is shown down in key[] until the loops have surely read it. The keyboard hook and the
// pump's rest feed it under their lock; it writes only the keys it keeps, into the array it is given.
#pragma once

// Each loop that tests key[] reads the buffer once a pass and pumps once; the pass a key came in
// may have read the buffer already, so a whole pass more is waited for.
constexpr int KEY_RESTS_UNTIL_READ = 2;

struct key_latch {
   int down;         // kept keys the keyboard holds down, a bit each
   int unseen;       // pressed since the loops last surely read the buffer
   int held;         // released already, still shown down
   int rests_left;   // rests until the loops have surely read the keys pressed
};

// A key event as Allegro reports it, once it has set keys[scancode] itself; the latch puts there
// what the loops must see. The result is -1 when the event wakes the pump. A kept key's press does
// not: its release may follow in the same batch of events, and loops woken in between could read
// the key after Allegro has cleared it and before the hook holds it. The next tick wakes them, in
// time for the frame that shows what the key did.
int key_latch_event(key_latch *latch, volatile char *keys, int scancode, int pressed);

// -1 when the rest may wait for the tick or an event: a key let go of late would still show down
// when the next key is read.
int key_latch_may_wait(const key_latch *latch);

// The end of a rest of the pump, as the loops go on: keys held long enough are shown up again.
void key_latch_rest(key_latch *latch, volatile char *keys);
