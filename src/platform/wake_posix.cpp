/*
 * One mutex and one condition variable carry the pump's rest.
 */
#include "platform/wake.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

static std::mutex wake_lock;
static std::condition_variable woken;

void lock_wake() { wake_lock.lock(); }
void unlock_wake() { wake_lock.unlock(); }
void signal_wake() { woken.notify_one(); }

int wait_for_wake(const int *pending, int ms)
{
   // The caller holds the lock and keeps it afterwards.
   std::unique_lock<std::mutex> held(wake_lock, std::adopt_lock);
   // A flag already set skips the wait; a spurious wake resumes it.
   bool woke = woken.wait_for(held, std::chrono::milliseconds(ms), [pending] { return *pending != 0; });
   // Otherwise held's destructor would unlock the mutex the caller still holds.
   held.release();
   return woke ? 0 : -1;
}
