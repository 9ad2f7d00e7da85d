// The lock and the signal that end the pump's rest, in the system's own form: the hooks Allegro
// calls on its threads take the lock to signal, the pumping thread to wait.
#pragma once

void lock_wake();
void unlock_wake();
// With the lock held: ends the wait of the pumping thread, if it waits.
void signal_wake();
// With the lock held, which is let go while waiting: waits until *pending is not 0 or `ms`
// milliseconds have passed. -1 when the time ran out with *pending still 0, 0 otherwise.
int wait_for_wake(const int *pending, int ms);

// The lock held for a scope.
struct held_wake {
   held_wake() { lock_wake(); }
   ~held_wake() { unlock_wake(); }
   held_wake(const held_wake &) = delete;
   held_wake &operator=(const held_wake &) = delete;
};
