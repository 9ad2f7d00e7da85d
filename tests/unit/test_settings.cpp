#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "config/settings.h"
#include "game/game.h"
#include "game_state.h"
#include "test_support.h"

// The save's flush to the disk and its rename, recorded in order; they and its close made to fail on
// demand.
static std::vector<std::string> file_calls;
static int fail_fsync = 0;
static int fail_rename = 0;
static int fail_fclose = 0;

// RTLD_NEXT searches the libraries loaded after this program, so it finds the C library's
// function. Calling it by its plain name would come back to the hook and recurse without end.
template <typename function> static function next_definition(const char *name)
{
   function next;
   void *symbol = dlsym(RTLD_NEXT, name);
   // The bits are copied because C++ does not promise a cast from an object pointer to a function
   // pointer.
   memcpy(&next, &symbol, sizeof next);
   return next;
}

// The kernel keeps a link for each open descriptor under /proc/self/fd; reading it turns the
// number into a path that can be compared with the one given to rename.
static std::string descriptor_path(int fd)
{
   char link[PATH_MAX];
   // readlink writes no terminating zero, so the string is built from the length it returns.
   ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
   return length < 0 ? "?" : std::string(link, length);
}

extern "C" int fsync(int fd)
{
   // Looked up at the first call only and kept for later ones.
   static auto real = next_definition<int (*)(int)>("fsync");
   file_calls.push_back("fsync " + descriptor_path(fd));
   if (fail_fsync) {
      errno = EIO;
      return -1;
   }
   return real(fd);
}

// Whether some open file holds the lock on a folder, tried through a file of our own.
static int folder_locked(const char *folder = ".")
{
   // A flock belongs to the open file it was taken through. Opening the folder anew therefore
   // conflicts with a lock held elsewhere, even by this same process.
   int fd = open(folder, O_RDONLY | O_DIRECTORY);
   int taken = flock(fd, LOCK_EX | LOCK_NB) == 0;
   // Closing also drops the lock the probe may just have taken, so looking does not leave the
   // folder locked.
   close(fd);
   return taken ? 0 : -1;
}

// While set, every read of game.cfg and every rename notes whether the watched folder is locked then.
static int watch_lock = 0;
static std::string watched_folder = ".";
// One entry per watched call, in order, such as "read locked" or "rename free".
static std::vector<std::string> lock_states;

static void note_lock(const char *at)
{
   if (watch_lock)
      lock_states.push_back(std::string(at) + (folder_locked(watched_folder.c_str()) ? " locked" : " free"));
}

// While set, the pauses between tries of a lock are counted, not slept, and the lock that
// `lock_holder` holds is let go after `let_go_after` of them.
static int watch_pauses = 0;
static int pauses = 0;
// The lengths asked for, added up; no real time passes for them.
static long long paused_ns = 0;
static int lock_holder = -1;
// Compared with a count that starts at 1, so -1 never matches and the lock stays held.
static int let_go_after = -1;

extern "C" int nanosleep(const timespec *pause, timespec *left)
{
   static auto real = next_definition<int (*)(const timespec *, timespec *)>("nanosleep");
   if (!watch_pauses)
      return real(pause, left);
   // Seconds and nanoseconds are brought to one unit: a pause of 0 s and 20000000 ns adds 20 ms.
   paused_ns += pause->tv_sec * 1000000000LL + pause->tv_nsec;
   // The lock is released inside the pause itself, so the very next try can have it. With 3, the
   // third pause lets it go.
   if (++pauses == let_go_after)
      flock(lock_holder, LOCK_UN);
   return 0;
}

// Opening is never made to fail here. Only the exact relative name counts, so a file opened by its
// full path is not noted.
extern "C" FILE *fopen(const char *path, const char *mode)
{
   static auto real = next_definition<FILE *(*)(const char *, const char *)>("fopen");
   if (strcmp(path, "game.cfg") == 0)
      note_lock("read");
   return real(path, mode);
}

// The file is closed all the same, as when a disk reports a failed write only at the close.
extern "C" int fclose(FILE *f)
{
   static auto real = next_definition<int (*)(FILE *)>("fclose");
   int closed = real(f);
   if (fail_fclose) {
      errno = ENOSPC;
      return EOF;
   }
   return closed;
}

// The call is recorded and the lock probed before the failure is decided, so a refused rename
// shows up in both lists too.
extern "C" int rename(const char *from, const char *to) noexcept
{
   static auto real = next_definition<int (*)(const char *, const char *)>("rename");
   file_calls.push_back(std::string("rename ") + from + " " + to);
   note_lock("rename");
   if (fail_rename) {
      errno = EIO;
      return -1;
   }
   return real(from, to);
}

namespace {

// Every entry counts, links and folders included, so a forgotten temporary file appears as an
// extra name. The set makes the order of the listing irrelevant.
std::set<std::string> folder_entries()
{
   std::set<std::string> names;
   for (const auto &entry : std::filesystem::directory_iterator("."))
      names.insert(entry.path().filename().string());
   return names;
}

const std::set<std::string> only_game_cfg = {"game.cfg"};

// The members follow the file's lines: six numbers, then a time and a name for each record. In the
// file the times and names alternate, here they are two arrays.
struct settings_values {
   int screen_w, screen_h, cols, rows, mine_total, level;
   int best_time[RECORD_COUNT];
   const char *best_name[RECORD_COUNT];
};

// Writes the globals directly, past the clamping that loading does. The names are copied without a
// length check, so a test must keep them within the ten characters the file has room for.
void apply(const settings_values &v)
{
   screen_w = v.screen_w;
   screen_h = v.screen_h;
   cols = v.cols;
   rows = v.rows;
   mine_total = v.mine_total;
   level = v.level;
   for (int i = 0; i < RECORD_COUNT; i++) {
      best_time[i] = v.best_time[i];
      strcpy(best_name[i], v.best_name[i]);
   }
}

// Uses EXPECT throughout, so one wrong value does not hide the others.
void expect_state(const settings_values &v)
{
   EXPECT_EQ(screen_w, v.screen_w);
   EXPECT_EQ(screen_h, v.screen_h);
   EXPECT_EQ(cols, v.cols);
   EXPECT_EQ(rows, v.rows);
   EXPECT_EQ(mine_total, v.mine_total);
   EXPECT_EQ(level, v.level);
   for (int i = 0; i < RECORD_COUNT; i++) {
      EXPECT_EQ(best_time[i], v.best_time[i]) << "record " << i;
      EXPECT_STREQ(best_name[i], v.best_name[i]) << "record " << i;
   }
}

const settings_values first_run = {
    800, 600, 8, 8, 10, 1, {999, 999, 999}, {"Anonymous", "Anonymous", "Anonymous"}};
// Values stand left-aligned in fixed widths of 4, 4, 2, 2, 3 and 1, then 3 for each time and 10
// for each name. That is why 800 is followed by one space, and it makes the text 67 bytes long.
const char *first_run_file =
    "800 \n600 \n8 \n8 \n10 \n1\n999\nAnonymous \n999\nAnonymous \n999\nAnonymous \n";

class settings_file : public ::testing::Test {
 protected:
   void SetUp() override { reset_game_state(); }
};

TEST_F(settings_file, first_run_defaults_are_written_byte_for_byte)
{
   apply(first_run);
   save_settings();
   EXPECT_EQ(read_file("game.cfg"), first_run_file);
   EXPECT_EQ(folder_entries(), only_game_cfg) << "no temporary file may be left behind";
}

TEST_F(settings_file, worked_example_is_written_and_read_back)
{
   // Mixes values that fill their width, such as 1024 and TopScorer1, with ones that need padding,
   // such as 7 and zed42.
   const settings_values example = {
       1024, 768, 45, 20, 150, 0, {7, 999, 312}, {"zed42", "Anonymous", "TopScorer1"}};
   apply(example);
   save_settings();
   EXPECT_EQ(read_file("game.cfg"),
             "1024\n768 \n45\n20\n150\n0\n7  \nzed42     \n999\nAnonymous \n312\nTopScorer1\n");

   // The globals are set to other values first; otherwise a load that read nothing would still
   // pass.
   apply(first_run);
   load_settings();
   expect_state(example);
}

TEST_F(settings_file, every_value_the_game_writes_survives_a_round_trip)
{
   // The values sit at the edges: the smallest and largest field, 1 and 999 mines, 31 x 21 filled
   // with 651, times of 0 and 999. Names holding % would come out changed if they were ever used
   // as a format.
   const settings_values cases[] = {
       {640, 480, 7, 7, 1, 0, {0, 1, 999}, {"a", "%~!", "0123456789"}},
       {800, 600, 50, 35, 999, 2, {57, 999, 998}, {"zz", "Anonymous", "~~~~~~~~~~"}},
       {1024, 768, 31, 21, 651, 3, {1, 2, 3}, {"Q", "x_y-z", "%%%"}},
   };
   for (const settings_values &values : cases) {
      apply(values);
      save_settings();
      apply(first_run);
      load_settings();
      expect_state(values);
   }
   // The loop ended with the last case in the file, so the first is saved again to check its
   // padding byte for byte.
   apply(cases[0]);
   save_settings();
   EXPECT_EQ(read_file("game.cfg"),
             "640 \n480 \n7 \n7 \n1  \n0\n0  \na         \n1  \n%~!       \n999\n0123456789\n");
}

TEST_F(settings_file, short_empty_and_missing_files_keep_the_defaults)
{
   apply(first_run);
   load_settings();
   expect_state(first_run);

   write_file("game.cfg", "");
   load_settings();
   expect_state(first_run);

   // The text ends after the six settings: these are taken, while the three records have nothing
   // to read and stay neutral.
   write_file("game.cfg", "1024\n768\n20\n10\n30\n0\n");
   load_settings();
   expect_state({1024, 768, 20, 10, 30, 0, {999, 999, 999}, {"Anonymous", "Anonymous", "Anonymous"}});
}

TEST_F(settings_file, a_value_that_does_not_convert_keeps_its_value_and_shifts_the_rest)
{
   apply(first_run);
   write_file("game.cfg", "640\n480\nxx\n9\n10\n1\n12\nbob\n");
   load_settings();
   // The failed text stays unread: the numeric reads up to the first name fail on it, the name takes it.
   EXPECT_EQ(screen_w, 640);
   // Traced: cols, rows, the mines, the level and the first time all fail on "xx", and the first
   // name consumes it. Reading then goes on with 9 as the second time and 10 as the second name.
   EXPECT_EQ(cols, 8);
   EXPECT_EQ(rows, 8);
   EXPECT_EQ(best_time[0], 999);
   EXPECT_STREQ(best_name[0], "xx");
   EXPECT_EQ(best_time[1], 9);
   EXPECT_STREQ(best_name[1], "10");
}

TEST_F(settings_file, hand_edited_values_are_clamped_so_nothing_hangs_or_overruns)
{
   // Loading pulls the field into 7 to 50 columns and 7 to 35 rows, then holds the mines between 1
   // and the number of cells: 7 x 7 with 999 mines gives 49. The level is not pulled to the
   // nearest limit; 7 becomes 1.
   struct clamp_case {
      const char *file;
      int cols, rows, mine_total, level;
   } cases[] = {
       {"800\n600\n3\n2\n5\n0\n", 7, 7, 5, 0},
       {"800\n600\n99\n99\n999\n0\n", 50, 35, 999, 0},
       {"800\n600\n7\n7\n999\n0\n", 7, 7, 49, 0},
       {"800\n600\n10\n10\n0\n0\n", 10, 10, 1, 0},
       {"800\n600\n10\n10\n-5\n0\n", 10, 10, 1, 0},
       {"800\n600\n10\n10\n20\n7\n", 10, 10, 20, 1},
       // The mines are held to the cells of the field as clamped, not as written.
       {"800\n600\n99\n7\n500\n0\n", 50, 7, 350, 0},
       {"800\n600\n3\n2\n10\n0\n", 7, 7, 10, 0},
   };
   for (const clamp_case &c : cases) {
      // Values the file does not supply keep what they had, so each case must start from the same
      // state.
      apply(first_run);
      write_file("game.cfg", c.file);
      load_settings();
      EXPECT_EQ(cols, c.cols) << c.file;
      EXPECT_EQ(rows, c.rows) << c.file;
      EXPECT_EQ(mine_total, c.mine_total) << c.file;
      EXPECT_EQ(level, c.level) << c.file;
   }
}

// The sixteen letters past the tenth have to be read and dropped. Left unread, they would stop the
// next number from converting, and the values after it would shift.
TEST_F(settings_file, a_long_name_is_cut_without_shifting_the_following_values)
{
   apply(first_run);
   write_file("game.cfg", "800\n600\n8\n8\n10\n1\n5\nABCDEFGHIJKLMNOPQRSTUVWXYZ\n6\nbee\n7\nsee\n");
   load_settings();
   EXPECT_STREQ(best_name[0], "ABCDEFGHIJ");
   EXPECT_EQ(best_time[1], 6);
   EXPECT_STREQ(best_name[1], "bee");
   EXPECT_EQ(best_time[2], 7);
   EXPECT_STREQ(best_name[2], "see");
}

TEST_F(settings_file, windows_line_ends_are_read_too)
{
   write_file("game.cfg", "640\r\n480\r\n9\r\n9\r\n11\r\n0\r\n5\r\nx\r\n6\r\ny\r\n7\r\nz\r\n");
   load_settings();
   // The names are compared exactly, so a carriage return kept at the end of "x" would fail here.
   expect_state({640, 480, 9, 9, 11, 0, {5, 6, 7}, {"x", "y", "z"}});
}

// The files this process holds open, counted from the list the kernel keeps.
int open_descriptors()
{
   // The listing itself holds one descriptor open while it counts. Each call includes that one, so
   // two counts can be compared, but a single count is one too high.
   return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// Limits of the process make real creation and write failures, which root's rights would not.
struct limit_override {
   int resource;
   rlimit saved;
   // Only the soft limit is lowered. The hard limit stays, which lets the destructor raise the
   // soft one again without special rights.
   limit_override(int which, rlim_t soft) : resource(which)
   {
      getrlimit(resource, &saved);
      rlimit lowered = saved;
      lowered.rlim_cur = soft;
      setrlimit(resource, &lowered);
   }
   ~limit_override() { setrlimit(resource, &saved); }
};

// A write past the file size limit fails with EFBIG rather than end the process.
struct file_size_signal_ignored {
   struct sigaction saved = {};
   file_size_signal_ignored()
   {
      struct sigaction ignore = {};
      ignore.sa_handler = SIG_IGN;
      sigaction(SIGXFSZ, &ignore, &saved);
   }
   ~file_size_signal_ignored() { sigaction(SIGXFSZ, &saved, nullptr); }
};

TEST_F(settings_file, a_failed_save_leaves_the_old_file_whole_and_nothing_beside_it)
{
   struct failure {
      const char *what;
      int error;   // the reason the save gives: that of the first step that failed
   };
   const failure cases[] = {
       {"no file can be created", EMFILE},
       {"the writes fail", EFBIG},
       {"the flush to disk fails", EIO},
       {"the rename fails", EIO},
       {"the flush to disk fails, and the close after it", EIO},
   };
   file_size_signal_ignored writes_fail;
   for (const failure &c : cases) {
      const char *name = c.what;
      SCOPED_TRACE(name);
      apply(first_run);
      save_settings();
      level = LEVEL_EXPERT;
      const int descriptors = open_descriptors();

      if (name == cases[0].what) {
         int lowest_free = dup(0);
         close(lowest_free);
         limit_override descriptors(RLIMIT_NOFILE, lowest_free);
         save_settings();
      }
      else if (name == cases[1].what) {
         limit_override file_size(RLIMIT_FSIZE, 16);
         save_settings();
      }
      else {
         fail_fsync = name == cases[2].what || name == cases[4].what;
         fail_rename = name == cases[3].what;
         fail_fclose = name == cases[4].what;
         save_settings();
         fail_fsync = fail_rename = fail_fclose = 0;
      }
      EXPECT_EQ(save_error, c.error) << "told as: " << strerror(save_error);
      EXPECT_EQ(read_file("game.cfg"), first_run_file);
      EXPECT_EQ(folder_entries(), only_game_cfg);
      EXPECT_EQ(open_descriptors(), descriptors) << "the failed save left a file open";
      EXPECT_EQ(folder_locked(), 0) << "the failed save kept the folder locked";
   }
}

TEST_F(settings_file, the_new_file_is_on_the_disk_before_it_replaces_the_old_one)
{
   write_file("game.cfg", "old\n");
   apply(first_run);
   // The list is shared by all tests and grows with each save, so it is emptied right before the
   // one examined.
   file_calls.clear();
   save_settings();
   std::string target = std::filesystem::canonical("game.cfg").string();
   // Stops the test here if the count is off, since both entries are indexed below.
   ASSERT_EQ(file_calls.size(), 2u);
   std::string temporary = file_calls[0].substr(strlen("fsync "));
   EXPECT_EQ(file_calls[0], "fsync " + temporary);
   // The same temporary path in both entries shows that the file flushed is the one moved into
   // place. Renamed first, it could be found empty or cut short after a power loss, with the old
   // content already gone.
   EXPECT_EQ(file_calls[1], "rename " + temporary + " " + target);
   EXPECT_EQ(read_file("game.cfg"), first_run_file);
}

TEST_F(settings_file, a_mode_the_game_menu_does_not_offer_is_read_as_800_by_600)
{
   // Width and height are judged as a pair: 640 and 768 each occur in an offered mode, yet 640 x
   // 768 is refused.
   struct mode_case {
      const char *file;
      int screen_w, screen_h;
   } cases[] = {
       {"0\n0\n", 800, 600},       {"639\n480\n", 800, 600},   {"640\n479\n", 800, 600},
       {"-640\n480\n", 800, 600},  {"1024\n0\n", 800, 600},    {"640\n480\n", 640, 480},
       {"1024\n768\n", 1024, 768}, {"1280\n1024\n", 800, 600}, {"9999\n9999\n", 800, 600},
       {"640\n768\n", 800, 600},   {"800\n480\n", 800, 600},
   };
   for (const mode_case &c : cases) {
      apply(first_run);
      write_file("game.cfg", c.file);
      load_settings();
      EXPECT_EQ(screen_w, c.screen_w) << c.file;
      EXPECT_EQ(screen_h, c.screen_h) << c.file;
   }
}

TEST_F(settings_file, a_write_protected_file_stays_untouched)
{
   write_file("game.cfg", "kept as it is\n");
   ASSERT_EQ(chmod("game.cfg", 0444), 0);
   apply(first_run);
   save_settings();
   EXPECT_EQ(read_file("game.cfg"), "kept as it is\n");
   EXPECT_EQ(folder_entries(), only_game_cfg);
   EXPECT_EQ(save_error, EACCES) << "told as: " << strerror(save_error);
   chmod("game.cfg", 0644);
}

// game.cfg as the game writes these values.
std::string cfg_text(const settings_values &v)
{
   char text[256];
   // snprintf returns the characters written, which is where the next record begins. The values
   // used here need 67 bytes, far below the 256 available.
   int length = snprintf(text, sizeof text, "%-4d\n%-4d\n%-2d\n%-2d\n%-3d\n%-1d\n", v.screen_w, v.screen_h,
                         v.cols, v.rows, v.mine_total, v.level);
   for (int i = 0; i < RECORD_COUNT; i++)
      length +=
          snprintf(text + length, sizeof text - length, "%-3d\n%-10s\n", v.best_time[i], v.best_name[i]);
   return text;
}

const settings_values bea = {800, 600, 8, 8, 10, 1, {22, 999, 999}, {"Bea", "Anonymous", "Anonymous"}};
const settings_values three_records = {800, 600, 8, 8, 10, 1, {22, 57, 312}, {"Bea", "Cy", "Di"}};
const settings_values expert = {
    800, 600, 30, 16, 99, 3, {999, 999, 999}, {"Anonymous", "Anonymous", "Anonymous"}};

// This copy starts on `at_start` (no file for nullptr) and draws its first field; another copy
// then saves, which a file written over this copy's stands for; then this copy saves.
void play_beside_another_copy(const settings_values *at_start, void (*this_copy)(), const std::string &other)
{
   // Also leaves no game.cfg from an earlier case, which the start without a file depends on.
   reset_game_state();
   if (at_start)
      write_file("game.cfg", cfg_text(*at_start));
   // What is read here is the base for the later save: a value still equal to it counts as not
   // changed by this copy.
   load_settings();
   start_field();
   this_copy();
   if (other.empty())
      remove("game.cfg");
   else
      write_file("game.cfg", other);
   save_settings();
}

TEST_F(settings_file, a_save_keeps_what_another_copy_saved_unless_this_copy_changed_it)
{
   // Level 1 with a field that is not its preset: start_field turns 30 x 16 with 15 mines into 8 x
   // 8 with 10. Against another copy's level that does not count as a change by this one.
   const settings_values defaults_before_the_first_field = {
       800, 600, 30, 16, 15, 1, {999, 999, 999}, {"Anonymous", "Anonymous", "Anonymous"}};
   const settings_values custom = {
       800, 600, 20, 20, 50, 0, {999, 999, 999}, {"Anonymous", "Anonymous", "Anonymous"}};
   const settings_values other_custom = {
       800, 600, 9, 9, 9, 0, {999, 999, 999}, {"Anonymous", "Anonymous", "Anonymous"}};
   // Same time as Bea's record, so only the name tells the two apart.
   const settings_values al = {800, 600, 8, 8, 10, 1, {22, 999, 999}, {"Al", "Anonymous", "Anonymous"}};
   const settings_values wide = {
       1024, 768, 8, 8, 10, 1, {999, 999, 999}, {"Anonymous", "Anonymous", "Anonymous"}};
   // The save compares three states: what this copy read at its start, what it holds now and what
   // the file holds now. Resolution, field with level, and each record are settled separately. In
   // the second case the level moved from 1 to 2 here while Bea's 22 appeared in the file, so the
   // result takes one from each side.
   struct two_copies {
      const char *what;
      const settings_values *at_start;
      void (*this_copy)();
      settings_values other_saved;
      settings_values saved;
   } cases[] = {
       {"another copy's record survives a quit that changed nothing", &first_run, [] {}, bea, bea},
       {"this copy's level and the other copy's record both survive",
        &first_run,
        [] {
           // The level alone is set; start_field fills in the 16 x 16 field and its 40 mines.
           level = LEVEL_INTERMEDIATE;
           start_field();
        },
        bea,
        {800, 600, 16, 16, 40, 2, {22, 999, 999}, {"Bea", "Anonymous", "Anonymous"}}},
       {"a reset in the other copy stands", &three_records, [] {}, first_run, first_run},
       // The other copy started before Al's record and set its own, of the same time.
       {"another copy's record stands when only its name differs", &al, [] {}, bea, bea},
       {"a faster record this copy sets wins, and the other copy's other record stays",
        &first_run,
        [] {
           best_time[0] = 20;
           strcpy(best_name[0], "Al");
        },
        {800, 600, 8, 8, 10, 1, {22, 50, 999}, {"Bea", "Cy", "Anonymous"}},
        {800, 600, 8, 8, 10, 1, {20, 50, 999}, {"Al", "Cy", "Anonymous"}}},
       // Without a file the field starts as 30 x 16, which the first field turns into the preset.
       {"another copy's level stands where this copy started without a file", nullptr, [] {}, expert, expert},
       {"another copy's custom field stands", &custom, [] {}, other_custom, other_custom},
       {"another copy's resolution stands", &first_run, [] {}, wide, wide},
       {"this copy's resolution and the other copy's record both survive",
        &first_run,
        [] {
           screen_w = 640;
           screen_h = 480;
        },
        bea,
        {640, 480, 8, 8, 10, 1, {22, 999, 999}, {"Bea", "Anonymous", "Anonymous"}}},
       {"alone, a copy writes the preset it drew over the field it read", &defaults_before_the_first_field,
        [] {}, defaults_before_the_first_field, first_run},
   };
   for (const two_copies &c : cases) {
      SCOPED_TRACE(c.what);
      play_beside_another_copy(c.at_start, c.this_copy, cfg_text(c.other_saved));
      EXPECT_EQ(read_file("game.cfg"), cfg_text(c.saved));
   }
}

TEST_F(settings_file, hand_edited_records_are_read_as_the_game_could_have_written_them_and_saved_so)
{
   // A time out of range costs the whole record, so "-1, Neg" becomes 999 and Anonymous. An
   // unprintable name costs only the name: 4 stays, with Anonymous beside it. The text with zero
   // bytes is given its length, 18, because it would otherwise end at the first of them.
   struct record_case {
      std::string lines;   // the three records' six lines
      settings_values read;
   } cases[] = {
       // A time is read three characters wide, so only a negative one lies outside 0 to 999.
       {"-1\nNeg\n-99\nMin\n999\nNine\n",
        {800, 600, 8, 8, 10, 1, {999, 999, 999}, {"Anonymous", "Anonymous", "Nine"}}},
       {"4\n\x01\x02\n0\nZero\n5\n^sy\x7f^x\n",
        {800, 600, 8, 8, 10, 1, {4, 0, 5}, {"Anonymous", "Zero", "Anonymous"}}},
       {"7\n\xc3\xa9t\xc3\xa9\n8\n~!%\n9\nABCDEFGHIJ\n",
        {800, 600, 8, 8, 10, 1, {7, 8, 9}, {"Anonymous", "~!%", "ABCDEFGHIJ"}}},
       {std::string("7\n\0\0x\n8\nok\n9\nfine\n", 18),
        {800, 600, 8, 8, 10, 1, {7, 8, 9}, {"Anonymous", "ok", "fine"}}},
   };
   for (const record_case &c : cases) {
      SCOPED_TRACE(c.lines.c_str());
      reset_game_state();
      write_file("game.cfg", std::string("800\n600\n8\n8\n10\n1\n") + c.lines);
      load_settings();
      expect_state(c.read);
      save_settings();
      // The repaired values reach the file although the player changed nothing.
      EXPECT_EQ(read_file("game.cfg"), cfg_text(c.read));
   }
   // Every line a huge number: nothing of it survives as it stands.
   reset_game_state();
   std::string huge;
   // Twelve lines are the six settings and three records of two lines each.
   for (int line = 0; line < 12; line++)
      huge += "99999999\n";
   write_file("game.cfg", huge);
   load_settings();
   EXPECT_EQ(screen_w, 800);
   EXPECT_EQ(screen_h, 600);
   for (int i = 0; i < RECORD_COUNT; i++) {
      // Numbers longer than their field break up over several reads, so only the range of each
      // time is checked, not its value.
      EXPECT_GE(best_time[i], 0);
      EXPECT_LE(best_time[i], NEUTRAL_TIME);
   }
   save_settings();
   EXPECT_EQ(read_file("game.cfg").substr(0, 10), "800 \n600 \n");
}

// Another copy saves `other` while this copy plays from the first run's file; then this copy
// takes a record (or resets them all) and saves it.
TEST_F(settings_file, a_save_never_puts_a_slower_time_in_place_of_another_copys_faster_one_but_a_reset)
{
   struct record_race {
      const char *what;
      // Kept as text rather than as values, so that one case can hold a time that does not
      // convert.
      std::string other;       // what the other copy saved meanwhile
      void (*this_copy)();     // this copy's change, saved
      settings_values saved;   // game.cfg afterwards, which this copy now shows too
   } cases[] = {
       {"this copy's faster time wins",
        cfg_text(bea),
        [] {
           // 20 beats the 22 in the file. The next two cases try 40, which is slower, and 22,
           // which is a tie; in both the record already saved stays.
           best_time[0] = 20;
           strcpy(best_name[0], "Al");
           save_settings();
        },
        {800, 600, 8, 8, 10, 1, {20, 999, 999}, {"Al", "Anonymous", "Anonymous"}}},
       {"another copy's faster time stands", cfg_text(bea),
        [] {
           best_time[0] = 40;
           strcpy(best_name[0], "Al");
           save_settings();
        },
        bea},
       {"another copy's time stands against one as fast", cfg_text(bea),
        [] {
           best_time[0] = 22;
           strcpy(best_name[0], "Al");
           save_settings();
        },
        bea},
       {"a reset stands against a faster time, though this copy held the neutral records already",
        cfg_text(three_records), reset_records, first_run},
       {"this copy's time stands where the other copy's record is damaged",
        "800 \n600 \n8 \n8 \n10 \n1\nfast\nBea\n",
        [] {
           // "fast" gives no time to compare with, so 40 stands although Bea's name follows it in
           // the file.
           best_time[0] = 40;
           strcpy(best_name[0], "Al");
           save_settings();
        },
        {800, 600, 8, 8, 10, 1, {40, 999, 999}, {"Al", "Anonymous", "Anonymous"}}},
   };
   for (const record_race &c : cases) {
      SCOPED_TRACE(c.what);
      reset_game_state();
      write_file("game.cfg", cfg_text(first_run));
      load_settings();
      start_field();
      write_file("game.cfg", c.other);
      // Each change saves for itself, including reset_records, which is passed in directly. This
      // copy's records were 999 before the reset as well, so comparing values alone could not tell
      // that one took place.
      c.this_copy();
      EXPECT_EQ(read_file("game.cfg"), cfg_text(c.saved));
      expect_state(c.saved);
   }
}

TEST_F(settings_file, the_records_another_copy_saved_are_shared_before_a_time_is_judged)
{
   const std::string other = cfg_text({800, 600, 16, 16, 40, 2, {22, 60, 312}, {"Bea", "Cy", "Di"}});
   const settings_values shared = {800, 600, 8, 8, 10, 1, {22, 50, 312}, {"Bea", "Me", "Di"}};
   // What was shared is this copy's now, as though read from the file: a later save keeps it even
   // once the file has lost it, and gives it up to a reset the other copy makes, where this copy's
   // own record, changed since, stands.
   struct afterwards {
      const char *what;
      void (*other_copy)();
      settings_values saved;
   } cases[] = {
       {"the file lost", [] { remove("game.cfg"); }, shared},
       {"the other copy resets the records",
        [] { write_file("game.cfg", cfg_text(first_run)); },
        {800, 600, 8, 8, 10, 1, {999, 50, 999}, {"Anonymous", "Me", "Anonymous"}}},
   };
   for (const afterwards &c : cases) {
      SCOPED_TRACE(c.what);
      reset_game_state();
      write_file("game.cfg", cfg_text(first_run));
      load_settings();
      start_field();
      best_time[1] = 50;
      strcpy(best_name[1], "Me");   // this copy's own, not saved: it stays against a slower one
      write_file("game.cfg", other);
      share_records();
      expect_state(shared);
      EXPECT_EQ(read_file("game.cfg"), other) << "sharing writes nothing";
      c.other_copy();
      save_settings();
      EXPECT_EQ(read_file("game.cfg"), cfg_text(c.saved));
   }
}

TEST_F(settings_file, a_damaged_or_missing_file_gives_only_the_groups_it_holds_whole)
{
   const std::string six_lines = "1024\n768 \n30\n16\n99 \n3\n";
   struct left_behind {
      std::string file;   // "": none at all
      settings_values saved;
   } cases[] = {
       {"", three_records},
       {"\n", three_records},
       {"not a settings file\n", three_records},
       // A group counts only when every value of it converts.
       {"1024\nwide\n", three_records},
       {six_lines, {1024, 768, 30, 16, 99, 3, {22, 57, 312}, {"Bea", "Cy", "Di"}}},
   };
   for (const left_behind &c : cases) {
      SCOPED_TRACE(c.file);
      play_beside_another_copy(
          &three_records, [] {}, c.file);
      // "1024, wide" has a good width, but the height fails, so the pair is dropped and 800 x 600
      // stays. The six lines alone supply resolution and field, while the records come from this
      // copy.
      EXPECT_EQ(read_file("game.cfg"), cfg_text(c.saved));
   }
}

TEST_F(settings_file, what_another_copy_saved_is_kept_at_every_later_save_until_either_changes_it)
{
   const settings_values expert_bea = {
       800, 600, 30, 16, 99, 3, {22, 999, 999}, {"Bea", "Anonymous", "Anonymous"}};
   play_beside_another_copy(
       &first_run, [] {}, cfg_text(expert_bea));
   EXPECT_EQ(read_file("game.cfg"), cfg_text(expert_bea));
   // The record is this copy's to show and to beat from now on; the level would change the
   // field under the player's hands.
   EXPECT_EQ(best_time[0], 22);
   EXPECT_STREQ(best_name[0], "Bea");
   EXPECT_EQ(level, LEVEL_BEGINNER);
   EXPECT_EQ(cols, 8);

   best_time[1] = 40;
   strcpy(best_name[1], "Al");
   save_settings();
   // Memory still holds the beginner field while the file holds the expert one. That difference
   // came from the other copy, so this second save must not take it for a change made here.
   EXPECT_EQ(read_file("game.cfg"),
             cfg_text({800, 600, 30, 16, 99, 3, {22, 40, 999}, {"Bea", "Al", "Anonymous"}}));

   // The other copy resets the records: the one this copy took and its own one both give way.
   write_file("game.cfg", cfg_text(expert));
   save_settings();
   // This copy changed neither record since its last save, so the neutral ones in the file win
   // over 22 and 40, although they are slower.
   EXPECT_EQ(read_file("game.cfg"), cfg_text(expert));
   EXPECT_EQ(best_time[0], 999);
   EXPECT_EQ(best_time[1], 999);
}

// For a game.cfg that is a link, the folder locked is the one its file is replaced in.
TEST_F(settings_file, the_save_holds_the_folder_lock_from_its_read_to_its_rename)
{
   ASSERT_EQ(mkdir("dotfiles", 0755), 0);
   write_file("dotfiles/mines.cfg", first_run_file);
   for (const char *cfg : {"plain", "a link into another folder"}) {
      SCOPED_TRACE(cfg);
      const int linked = strcmp(cfg, "plain") != 0;
      // Removes the name itself: for a link, the link goes and the file it points to stays.
      remove("game.cfg");
      if (linked)
         ASSERT_EQ(symlink("dotfiles/mines.cfg", "game.cfg"), 0);
      else
         write_file("game.cfg", first_run_file);
      watched_folder = linked ? "dotfiles" : ".";
      apply(first_run);
      lock_states.clear();
      // Watching covers the save alone, so the test's own handling of game.cfg adds no entries.
      watch_lock = 1;
      save_settings();
      watch_lock = 0;
      // If the lock were let go between the two steps, another copy could save in that gap and
      // this rename would wipe out its changes.
      EXPECT_EQ(lock_states, (std::vector<std::string>{"read locked", "rename locked"}));
      EXPECT_EQ(folder_locked(watched_folder.c_str()), 0) << "the lock outlived the save";
   }
   watched_folder = ".";
   remove("game.cfg");
   std::filesystem::remove_all("dotfiles");
}

// Another copy's lock is taken the moment it is let go; held for good, the save goes on without it
// after about a second rather than lose the player's changes.
TEST_F(settings_file, a_lock_held_elsewhere_delays_the_save_a_moment_and_loses_nothing)
{
   // Nanoseconds in a millisecond, the unit paused_ns is counted in.
   constexpr long long MS = 1000000;
   for (int let_go : {3, -1}) {
      SCOPED_TRACE(let_go > 0 ? "let go after three pauses" : "held throughout");
      write_file("game.cfg", "old\n");
      apply(bea);
      // Stands for the other copy. It conflicts with the save's own lock although both belong to
      // this process, because each opened the folder separately.
      lock_holder = open(".", O_RDONLY | O_DIRECTORY);
      ASSERT_EQ(flock(lock_holder, LOCK_EX), 0);
      let_go_after = let_go;
      pauses = 0;
      paused_ns = 0;
      lock_states.clear();
      watch_pauses = watch_lock = 1;
      save_settings();
      watch_pauses = watch_lock = 0;
      // Closing releases the lock in the case where no pause did.
      close(lock_holder);
      EXPECT_EQ(read_file("game.cfg"), cfg_text(bea));
      if (let_go > 0) {
         // One pause more would mean that a try was skipped after the release. In the other case
         // the lock states are not checked, because the holder's lock would read as "locked"
         // anyway.
         EXPECT_EQ(pauses, let_go) << "the lock was not tried again right after a pause";
         EXPECT_EQ(lock_states, (std::vector<std::string>{"read locked", "rename locked"}))
             << "the save went on without the lock it could have had";
      }
      else {
         EXPECT_GE(paused_ns, 900 * MS) << "the save gave up on the lock too soon";
         EXPECT_LE(paused_ns, 1000 * MS) << "the save waited too long for the lock";
      }
   }
}

// Umasks keep the group's rights or none, so each mode below tells where it came from.
struct umask_override {
   mode_t saved;
   // umask can only be read by setting it; the one call installs the new mask and returns the old
   // one for the destructor.
   explicit umask_override(mode_t mask) : saved(umask(mask)) {}
   ~umask_override() { umask(saved); }
};

mode_t permissions(const char *name)
{
   struct stat st;
   // stat follows links, so for a linked game.cfg this is the mode of the file behind it. A
   // missing file gives 0, which none of the expected modes equals.
   return stat(name, &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST_F(settings_file, a_first_save_makes_a_new_file_and_writes_through_a_link_to_nothing)
{
   umask_override mask(027);
   for (int linked : {0, -1}) {
      SCOPED_TRACE(linked ? "through a link to a file not made yet" : "no game.cfg yet");
      reset_game_state();
      remove("linked.cfg");
      if (linked) {
         // This link points to nothing yet. It can only be made because reset_game_state left no
         // game.cfg from the pass before.
         ASSERT_EQ(symlink("linked.cfg", "game.cfg"), 0);
      }
      apply(first_run);
      save_settings();
      const char *file = linked ? "linked.cfg" : "game.cfg";
      EXPECT_EQ(read_file(file), first_run_file);
      EXPECT_EQ(permissions(file), 0640u) << "0666 less the umask, as for any new file";
      // The link must still be a link; a rename onto game.cfg itself would have put a plain file
      // in its place.
      EXPECT_EQ(std::filesystem::is_symlink("game.cfg") ? -1 : 0, linked);
      std::set<std::string> left = {"game.cfg"};
      if (linked)
         left.insert("linked.cfg");
      EXPECT_EQ(folder_entries(), left);
   }
   remove("linked.cfg");
}

TEST_F(settings_file, the_saved_file_keeps_the_mode_the_player_gave_it)
{
   // A newly made file would get 0640 under this mask, and no mode tried is 0640, so a match can
   // only come from the old file. 0604, 0660 and 0666 hold bits the mask strips, so creating the
   // file with that mode would not be enough.
   umask_override mask(027);
   for (mode_t mode : {0600, 0604, 0660, 0666}) {
      SCOPED_TRACE(mode);
      write_file("game.cfg", "old\n");
      ASSERT_EQ(chmod("game.cfg", mode), 0);
      apply(first_run);
      save_settings();
      EXPECT_EQ(read_file("game.cfg"), first_run_file);
      EXPECT_EQ(permissions("game.cfg"), mode);
   }
}

// The names the save tries for its new file, in order.
std::string temporary_name(int attempt)
{
   // Gives the full path, a dot, the process number, a dash and the attempt, ending for instance
   // in game.cfg.4711-0. The path is resolved first, so game.cfg has to exist when this is called.
   return std::filesystem::canonical("game.cfg").string() + "." + std::to_string(getpid()) + "-" +
          std::to_string(attempt);
}

TEST_F(settings_file, names_taken_where_the_new_file_goes_are_neither_written_through_nor_replaced)
{
   write_file("game.cfg", "old\n");
   write_file("victim", "the player's own file\n");
   // The first name leads to the player's file. Opening it for writing without insisting on a new
   // file would overwrite that one through the link.
   ASSERT_EQ(symlink("victim", temporary_name(0).c_str()), 0);
   write_file(temporary_name(1).c_str(), "left by a crash\n");
   apply(first_run);
   save_settings();
   EXPECT_EQ(read_file("game.cfg"), first_run_file);
   EXPECT_EQ(read_file("victim"), "the player's own file\n");
   EXPECT_TRUE(std::filesystem::is_symlink(temporary_name(0)));
   EXPECT_EQ(read_file(temporary_name(1).c_str()), "left by a crash\n");
   // game.cfg, victim and the two taken names. The save's own file, made under a later name, has
   // been renamed away.
   EXPECT_EQ(folder_entries().size(), 4u);
   for (int attempt = 0; attempt < 2; attempt++)
      remove(temporary_name(attempt).c_str());
   remove("victim");
}

// Every name the save would try is taken, as when the folder takes no new file: the file is
// rewritten where it is, and a write that fails there leaves the old content as it was.
TEST_F(settings_file, a_file_rewritten_in_place_keeps_its_old_content_when_the_writes_fail)
{
   write_file("game.cfg", first_run_file);
   const int names_tried = 8;
   for (int attempt = 0; attempt < names_tried; attempt++)
      write_file(temporary_name(attempt).c_str(), "taken\n");
   apply(bea);
   {
      file_size_signal_ignored writes_fail;
      limit_override no_growth(RLIMIT_FSIZE, 0);
      save_settings();
   }
   EXPECT_EQ(read_file("game.cfg"), first_run_file);
   for (int attempt = 0; attempt < names_tried; attempt++)
      remove(temporary_name(attempt).c_str());
}

// Every name the save would try is taken, as when the folder takes no new file: the file is
// rewritten where it is, and what the old content had past the new is cut away.
TEST_F(settings_file, a_file_rewritten_in_place_keeps_nothing_of_a_longer_old_content)
{
   // The old text is 268 bytes and the new one 67, so 201 old bytes would remain behind it if the
   // file were not shortened.
   write_file("game.cfg", first_run_file + std::string(200, ' ') + "\n");
   const int names_tried = 8;
   for (int attempt = 0; attempt < names_tried; attempt++)
      write_file(temporary_name(attempt).c_str(), "taken\n");
   struct stat before;
   ASSERT_EQ(stat("game.cfg", &before), 0);
   apply(bea);
   save_settings();
   struct stat after;
   ASSERT_EQ(stat("game.cfg", &after), 0);
   EXPECT_EQ(read_file("game.cfg"), cfg_text(bea));
   // A file moved in by rename brings its own inode number; the same number before and after shows
   // that this file was written itself.
   EXPECT_EQ(after.st_ino, before.st_ino) << "replaced, not rewritten in place";
   for (int attempt = 0; attempt < names_tried; attempt++) {
      EXPECT_EQ(read_file(temporary_name(attempt).c_str()), "taken\n");
      remove(temporary_name(attempt).c_str());
   }
}

}   // namespace
