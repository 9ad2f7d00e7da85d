#include "scripted_pump.h"

#include "platform/headless.h"
#include "standalone.h"
#include "test_support.h"

static std::vector<pump_step> script;
static size_t next_step = 0;
static int rests = 0;
static int held_key = 0;
static std::vector<read_step> read_script;
static size_t next_read_step = 0;
static int reads = 0;

static void apply(const pump_step &step)
{
   mouse_x = step.x;
   mouse_y = step.y;
   mouse_b = step.b;
   if (held_key)
      key[held_key] = 0;
   held_key = step.held;
   if (held_key)
      key[held_key] = 1;
   if (step.key)
      simulate_keypress(step.key);
   if (step.now)
      pin_calendar_second(step.now);
}

// Instead of a wait, the world moves on by one step.
static int play_next_step()
{
   rests++;
   if (next_step >= script.size())
      throw script_exhausted();
   apply(script[next_step++]);
   return -1;
}

// Before a read of the pointer: the read script's moves due by now.
static void move_before_read()
{
   for (; next_read_step < read_script.size() && read_script[next_read_step].read <= reads;
        next_read_step++) {
      mouse_x = read_script[next_read_step].x;
      mouse_y = read_script[next_read_step].y;
   }
   reads++;
}

void script_start(const std::vector<pump_step> &steps)
{
   script = steps;
   next_step = 0;
   rests = 0;
   read_script.clear();
   next_read_step = 0;
   reads = 0;
   if (!script.empty())
      apply(script[next_step++]);
}

// Every rest of the pump and every read of the pointer in these tests plays the script, from the start.
[[maybe_unused]] static const int played_by_the_platform =
    (headless_on_rest(play_next_step), headless_on_pointer_read(move_before_read), 0);

// No test plays the steps another left unplayed.
[[maybe_unused]] static const int forgotten_between_tests =
    (tidy_after_each_test([] { script_start({}); }), 0);

int script_steps_left() { return static_cast<int>(script.size() - next_step); }
int script_rests() { return rests; }

void script_reads(const std::vector<read_step> &steps)
{
   read_script = steps;
   next_read_step = 0;
}

int script_reads_made() { return reads; }
