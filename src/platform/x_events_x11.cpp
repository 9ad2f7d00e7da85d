// Allegro's X11 port runs its X handler from a background manager whose thread wakes every
// millisecond and calls the handler every 10 ms whether anything happened or not: nearly all of an
// idle game's wake-ups and processor time, and up to 10 ms more between a click and its picture.
// This manager takes its place, under the name the port looks its manager up by, so Debian's
// shared library takes it unchanged; an Allegro that binds the name inside itself keeps its own.
// It calls the handlers when the X connection has input, when a picture has been drawn to the
// screen (the handler is what sends it to the X server), and every 10 ms only while Allegro counts
// time: the pointer's warp delay after a mode set, or a handler besides the X one, such as a sound
// driver's or the console's, which expects regular calls. It needs nothing of the game.
#include <allegro.h>
#include <xalleg.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

static constexpr int MOST_HANDLERS = 16;   // as many as Allegro's own manager takes
static constexpr int PERIOD_MS = 10;       // the rhythm Allegro's handlers count time by
static constexpr long NS_PER_MS = 1000000;
static constexpr long NS_PER_S = 1000000000;
static constexpr const char *THREAD_NAME = "x events";   // how /proc tells this thread

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;    // guards everything below it
static pthread_cond_t enabled = PTHREAD_COND_INITIALIZER;   // signalled when disabled_count drops to 0
static bg_func handlers[MOST_HANDLERS];
static int handler_slots = 0;    // one past the highest slot in use
static int disabled_count = 0;   // Allegro's nested "interrupts disabled": no handler runs meanwhile
static int running = 0;          // -1 from init until exit asks the thread to stop

static pthread_t thread;
static int wake_pipe[2] = {-1, -1};
static int wake_sent = 0;   // -1 while a wake is in the pipe and not yet taken; atomic
// Allegro's own routine that puts a part of the screen into the window.
static void (*allegro_redrawer)(int, int, int, int) = nullptr;

static int on_own_thread() { return running && pthread_equal(pthread_self(), thread); }

// Allegro calls the manager back from inside a handler (a handler that ends the program
// unregisters itself): the lock is already held there.
static void lock_unless_own()
{
   if (!on_own_thread())
      pthread_mutex_lock(&lock);
}

static void unlock_unless_own()
{
   if (!on_own_thread())
      pthread_mutex_unlock(&lock);
}

// -1 when the byte is in the pipe, or a full pipe holds a wake already.
static int send_wake()
{
   const char byte = 0;
   return (write(wake_pipe[1], &byte, 1) == 1 || errno == EAGAIN) ? -1 : 0;
}

static void ask_for_handlers()
{
   if (__atomic_exchange_n(&wake_sent, -1, __ATOMIC_ACQ_REL) == 0 && !send_wake())
      __atomic_store_n(&wake_sent, 0, __ATOMIC_RELEASE);
}

// Drawing to the screen only fills X's output buffer: the next handler call sends it.
static void redraw_and_send(int x, int y, int w, int h)
{
   allegro_redrawer(x, y, w, h);
   ask_for_handlers();
}

static void take_wakes()
{
   char bytes[64];
   while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
   }
   __atomic_store_n(&wake_sent, 0, __ATOMIC_RELEASE);
}

// With the lock held: the X connection while a handler is registered, which Allegro removes before
// it closes the connection; null otherwise.
static Display *x_display() { return handler_slots > 0 ? _xwin.display : nullptr; }

// With the lock held: the X connection's file, or -1.
static int x_connection() { return x_display() ? ConnectionNumber(x_display()) : -1; }

// With the lock held: -1 while some handler counts on a call every 10 ms.
static int needs_rhythm()
{
   int count = 0;
   for (int i = 0; i < handler_slots; i++)
      if (handlers[i])
         count++;
   if (count == 0)
      return 0;
   // Without X, or with another handler beside X's, Allegro's own regular calls are kept.
   if (count > 1 || !x_display())
      return -1;
   return __atomic_load_n(&_xwin.mouse_warped, __ATOMIC_RELAXED) ? -1 : 0;
}

// With the lock held: what X has read but the handler has not taken yet, since the handler takes
// at most a batch of events a call, and Xlib may read events while it waits for a reply.
static int x_events_left()
{
   Display *display = x_display();
   if (!display)
      return 0;
   XLOCK();
   int left = XEventsQueued(display, QueuedAfterReading);
   XUNLOCK();
   return left > 0 ? -1 : 0;
}

// With the lock held: every handler once, as soon as Allegro allows.
static void call_handlers()
{
   while (disabled_count > 0)
      pthread_cond_wait(&enabled, &lock);
   for (int i = 0; i < handler_slots; i++)
      if (handlers[i])
         handlers[i](1);
}

static timespec now()
{
   timespec t;
   clock_gettime(CLOCK_MONOTONIC, &t);
   return t;
}

static timespec later(timespec t, long ms)
{
   t.tv_nsec += ms * NS_PER_MS;
   t.tv_sec += t.tv_nsec / NS_PER_S;
   t.tv_nsec %= NS_PER_S;
   return t;
}

// Milliseconds from now until `t`, rounded up, 0 once it has come.
static int ms_until(timespec t)
{
   timespec n = now();
   long ns = (t.tv_sec - n.tv_sec) * NS_PER_S + (t.tv_nsec - n.tv_nsec);
   return ns > 0 ? static_cast<int>((ns + NS_PER_MS - 1) / NS_PER_MS) : 0;
}

static void *handle_events(void *)
{
   // The program's signal handlers run on its own threads.
   sigset_t all;
   sigfillset(&all);
   pthread_sigmask(SIG_BLOCK, &all, nullptr);

   timespec due = later(now(), PERIOD_MS);
   pthread_mutex_lock(&lock);
   while (running) {
      int rhythm = needs_rhythm();
      // While time is counted the calls keep Allegro's rhythm, neither more often nor less, so the
      // warp delay lasts as long as it always has; the connection is not watched meanwhile.
      pollfd watched[2] = {{wake_pipe[0], POLLIN, 0}, {rhythm ? -1 : x_connection(), POLLIN, 0}};
      pthread_mutex_unlock(&lock);

      int ready = poll(watched, 2, rhythm ? ms_until(due) : -1);
      int woken = (ready > 0 && (watched[0].revents & POLLIN)) ? -1 : 0;
      if (woken)
         take_wakes();
      int input = (ready > 0 && watched[1].revents != 0) ? -1 : 0;
      int come = (rhythm && ms_until(due) == 0) ? -1 : 0;

      pthread_mutex_lock(&lock);
      if (!running)
         break;
      if (!come && (rhythm || !(woken || input)))
         continue;
      due = later(now(), PERIOD_MS);
      do
         call_handlers();
      while (!needs_rhythm() && x_events_left());
   }
   pthread_mutex_unlock(&lock);
   return nullptr;
}

static int start_manager()
{
   if (pipe(wake_pipe) != 0)
      return -1;
   for (int end : wake_pipe) {
      fcntl(end, F_SETFD, FD_CLOEXEC);
      fcntl(end, F_SETFL, O_NONBLOCK);
   }
   for (bg_func &h : handlers)
      h = nullptr;
   handler_slots = 0;
   disabled_count = 0;
   __atomic_store_n(&wake_sent, 0, __ATOMIC_RELAXED);

   running = -1;
   if (pthread_create(&thread, nullptr, handle_events, nullptr) != 0) {
      running = 0;
      close(wake_pipe[0]);
      close(wake_pipe[1]);
      wake_pipe[0] = wake_pipe[1] = -1;
      return -1;
   }
   pthread_setname_np(thread, THREAD_NAME);
   allegro_redrawer = _xwin_window_redrawer;
   _xwin_window_redrawer = redraw_and_send;
   return 0;
}

static void stop_manager()
{
   if (!running)
      return;
   _xwin_window_redrawer = allegro_redrawer;
   // Asked from inside a handler, the thread ends when the handler returns, if the program goes on.
   if (on_own_thread()) {
      running = 0;
      return;
   }
   pthread_mutex_lock(&lock);
   running = 0;
   pthread_mutex_unlock(&lock);
   send_wake();
   pthread_join(thread, nullptr);
   close(wake_pipe[0]);
   close(wake_pipe[1]);
   wake_pipe[0] = wake_pipe[1] = -1;
}

static int add_handler(bg_func f)
{
   lock_unless_own();
   int slot = 0;
   while (slot < MOST_HANDLERS && handlers[slot])
      slot++;
   int result = -1;
   if (slot < MOST_HANDLERS) {
      handlers[slot] = f;
      if (slot == handler_slots)
         handler_slots++;
      result = 0;
   }
   unlock_unless_own();
   // A handler that counts time starts counting now.
   if (result == 0 && running)
      ask_for_handlers();
   return result;
}

static int remove_handler(bg_func f)
{
   lock_unless_own();
   int result = -1;
   for (int i = 0; i < handler_slots; i++)
      if (handlers[i] == f) {
         handlers[i] = nullptr;
         result = 0;
         break;
      }
   while (handler_slots > 0 && !handlers[handler_slots - 1])
      handler_slots--;
   unlock_unless_own();
   return result;
}

static void disable_handlers()
{
   lock_unless_own();
   disabled_count++;
   unlock_unless_own();
}

static void enable_handlers()
{
   lock_unless_own();
   if (--disabled_count == 0)
      pthread_cond_broadcast(&enabled);
   unlock_unless_own();
}

// Read without the lock by Allegro's signal handler, as it reads its own manager's count.
static int handlers_disabled() { return __atomic_load_n(&disabled_count, __ATOMIC_RELAXED); }

extern "C" {
struct bg_manager _bg_man_pthreads = {
    TRUE,           start_manager,   stop_manager,     add_handler,
    remove_handler, enable_handlers, disable_handlers, handlers_disabled,
};
}
