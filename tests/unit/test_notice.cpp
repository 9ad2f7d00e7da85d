#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "config/settings.h"
#include "frame/frame.h"
#include "game_state.h"
#include "platform/file_system.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "resources.h"
#include "test_support.h"
#include "view/notice.h"

namespace fs = std::filesystem;

namespace {

// A fixed start, so that a notice's age is exact to the second and does not depend on how fast the
// test runs.
constexpr time_t NOW = 1700000000;

class notice : public ::testing::Test {
 protected:
   void SetUp() override
   {
      reset_game_state();
      forget_shown_frame();
      pin_calendar_second(NOW);
      home = fs::current_path();
   }

   void TearDown() override
   {
      // The test may still stand inside the folder, so it goes home before removing it. Tests that
      // never made a folder come here too, hence the error code, which keeps these calls from
      // throwing.
      fs::current_path(home);
      std::error_code ignored;
      fs::permissions(home / "folder", fs::perms::owner_all, fs::perm_options::add, ignored);
      fs::remove_all(home / "folder", ignored);
   }

   // A fresh folder to play in, as the current directory.
   void play_in(const std::string &name)
   {
      // From home the relative path finds the last case's folder, which can then be removed from
      // outside.
      fs::current_path(home);
      fs::remove_all("folder");
      fs::create_directories(fs::path("folder") / name);
      fs::current_path(fs::path("folder") / name);
   }

   // Counts the pixels in the notice's text colour, both corners included. It takes the bitmap as
   // a parameter because the notice is looked for on the back buffer in some tests and on the
   // screen in others.
   static int ink(BITMAP *bmp, int x1, int y1, int x2, int y2)
   {
      int found = 0;
      for (int y = y1; y <= y2; y++)
         for (int x = x1; x <= x2; x++)
            found += getpixel(bmp, x, y) == COL_TYPED_NAME;
      return found;
   }

   // -1 while the notice is laid over the back buffer; what it covers comes back whole.
   static int notice_laid()
   {
      // The copy is taken before the notice is laid, so the comparison after lift_notice covers
      // the whole buffer and not just the box.
      BITMAP *before = create_bitmap(back_buffer->w, back_buffer->h);
      blit(back_buffer, before, 0, 0, 0, 0, before->w, before->h);
      lay_notice();
      int laid = ink(back_buffer, 0, 0, back_buffer->w - 1, back_buffer->h - 1) > 0 ? -1 : 0;
      lift_notice();
      EXPECT_EQ(differences(before, back_buffer), 0) << "what the notice covered";
      destroy_bitmap(before);
      return laid;
   }

   static int differences(BITMAP *a, BITMAP *b)
   {
      // The size comes from the first bitmap, so the second must be at least as large.
      int wrong = 0;
      for (int y = 0; y < a->h; y++)
         for (int x = 0; x < a->w; x++)
            wrong += getpixel(a, x, y) != getpixel(b, x, y);
      return wrong;
   }

   fs::path home;
};

// Whatever the modes of the folder and the file (and whoever runs the test), the check at start-up
// tells what the save then meets, and changes nothing itself.
TEST_F(notice, the_check_at_start_up_finds_what_the_save_would_meet_and_changes_nothing)
{
   struct setting {
      const char *what;
      void (*arrange)();
   };
   // Each name also serves as the folder the case plays in, so it has to be usable as a file name
   // and differ from the others.
   const setting settings[] = {
       {"an empty folder", [] {}},
       {"a writable game.cfg", [] { write_file("game.cfg", "800\n"); }},
       {"a write-protected game.cfg",
        [] {
           write_file("game.cfg", "800\n");
           chmod("game.cfg", 0444);
        }},
       {"a folder named game.cfg", [] { mkdir("game.cfg", 0755); }},
       {"a link to nothing", [] { ASSERT_EQ(symlink("elsewhere.cfg", "game.cfg"), 0); }},
       {"a folder that cannot be written", [] { chmod(".", 0555); }},
       {"a writable game.cfg in a folder that cannot be written",
        [] {
           write_file("game.cfg", "800\n");
           chmod(".", 0555);
        }},
   };
   for (const setting &s : settings) {
      SCOPED_TRACE(s.what);
      play_in(s.what);
      s.arrange();
      std::vector<std::string> before;
      for (const auto &entry : fs::directory_iterator("."))
         before.push_back(entry.path().filename().string());
      // A directory is listed in no fixed order, so both lists are sorted before they are
      // compared.
      std::sort(before.begin(), before.end());

      // Has to run before save_settings, which may itself create or replace the file. The second
      // listing is taken between the two, so a file left behind by the check alone would show.
      int refused = replacement_refused(SETTINGS_FILE);
      std::vector<std::string> after;
      for (const auto &entry : fs::directory_iterator("."))
         after.push_back(entry.path().filename().string());
      std::sort(after.begin(), after.end());
      EXPECT_EQ(after, before);

      save_settings();
      // The two results are compared with each other and not with a fixed error, because a user
      // such as root may write where the modes forbid it. Where the save works, both must be 0.
      EXPECT_EQ(refused, save_error) << strerror(refused) << " / " << strerror(save_error);
      // Without write permission the next play_in could not delete the files in here, and its
      // remove_all, called without an error code, would throw.
      chmod(".", 0755);
   }
}

// The notice names game.cfg by its full path, which breaks where the screen ends, and the reason;
// at the foot of the screen, over whatever is drawn there.
TEST_F(notice, names_the_file_and_the_reason_at_the_foot_of_the_screen)
{
   struct mode {
      int w, h;
      const char *folder;   // nullptr: a name that makes the path with its colon just fill a line
      size_t lines;
   };
   const mode modes[] = {
       {800, 600, "short", 3},
       {640, 480, "a-folder-whose-name-is-long-enough-that-the-path-takes-two-lines-of-the-screen", 4},
       {640, 480, nullptr, 3},
   };
   const int char_w = text_length(font, " ");
   const int line_h = text_height(font) + NOTICE_LINE_GAP;
   for (const mode &m : modes) {
      const int per_line = (m.w - 2 * NOTICE_PADDING) / char_w;
      const int around = static_cast<int>((home / "folder" / "").string().size() + strlen("/game.cfg:"));
      const std::string folder = m.folder ? m.folder : std::string(std::max(1, per_line - around), 'x');
      SCOPED_TRACE(m.folder ? m.folder : "a path that just fills a line");
      reset_game_state();
      pin_calendar_second(NOW);
      play_in(folder);
      screen_w = m.w;
      screen_h = m.h;
      destroy_bitmap(back_buffer);
      back_buffer = create_bitmap(m.w, m.h);
      for (int y = 0; y < m.h; y++)
         for (int x = 0; x < m.w; x++)
            putpixel(back_buffer, x, y, 27 + (x + y) % 5);
      BITMAP *expected = create_bitmap(m.w, m.h);
      blit(back_buffer, expected, 0, 0, 0, 0, m.w, m.h);

      notice_save_failure(EACCES);
      std::string path = (fs::current_path() / "game.cfg").string() + ":";
      std::vector<std::string> lines = {"Cannot save the settings and records in"};
      for (size_t at = 0; at < path.size(); at += per_line)
         lines.push_back(path.substr(at, per_line));
      lines.push_back(strerror(EACCES));
      ASSERT_EQ(lines.size(), m.lines) << "the path breaks where it is longer than a line, and only there";
      size_t longest = 0;
      for (const std::string &line : lines)
         longest = std::max(longest, line.size());
      const int box_w = 2 * NOTICE_PADDING + static_cast<int>(longest) * char_w;
      const int box_h = 2 * NOTICE_PADDING + static_cast<int>(lines.size()) * line_h - NOTICE_LINE_GAP;
      rectfill(expected, 0, m.h - box_h, box_w - 1, m.h - 1, COL_BLACK);
      for (size_t i = 0; i < lines.size(); i++)
         textout_ex(expected, font, lines[i].c_str(), NOTICE_PADDING,
                    m.h - box_h + NOTICE_PADDING + static_cast<int>(i) * line_h, COL_TYPED_NAME, COL_BLACK);

      BITMAP *before = create_bitmap(m.w, m.h);
      blit(back_buffer, before, 0, 0, 0, 0, m.w, m.h);
      lay_notice();
      EXPECT_EQ(differences(back_buffer, expected), 0);
      lift_notice();
      EXPECT_EQ(differences(back_buffer, before), 0) << "what the notice covered";
      destroy_bitmap(before);
      destroy_bitmap(expected);
   }
}

// Each reason for a failed save is told once a session: in a line on the standard error stream, and
// in the notice laid over every copy to the screen until NOTICE_SECONDS have passed.
TEST_F(notice, each_reason_is_told_once_and_its_notice_goes_after_a_while)
{
   struct step {
      const char *what;
      int error;
      int seconds;   // since the first failure
      int laid;
      int lines;   // on the standard error stream
   };
   const step steps[] = {
       {"no failure", 0, 0, 0, 0},
       {"a first failure", EACCES, 0, -1, 1},
       {"still up", 0, NOTICE_SECONDS - 1, -1, 0},
       {"gone", 0, NOTICE_SECONDS, 0, 0},
       {"the same reason again", EACCES, NOTICE_SECONDS + 1, 0, 0},
       {"another reason", ENOSPC, NOTICE_SECONDS + 2, -1, 1},
       {"the first reason while the other is up", EACCES, NOTICE_SECONDS + 3, -1, 0},
       {"the second reason again, once it has gone", ENOSPC, 3 * NOTICE_SECONDS, 0, 0},
   };
   for (const step &s : steps) {
      SCOPED_TRACE(s.what);
      pin_calendar_second(NOW + s.seconds);
      ::testing::internal::CaptureStderr();
      notice_save_failure(s.error);
      std::string told = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), s.lines) << told;
      EXPECT_EQ(notice_laid(), s.laid);
   }
}

TEST_F(notice, the_pump_shows_a_failed_save_on_the_screen_and_leaves_the_back_buffer_as_drawn)
{
   const int foot = screen_h - 2 * NOTICE_PADDING - text_height(font);
   tick_flag = 1;
   pump_frame();
   EXPECT_EQ(ink(screen, 0, foot, screen_w - 1, screen_h - 1), 0) << "a save that did not fail";

   save_error = EROFS;
   tick_flag = 1;
   ::testing::internal::CaptureStderr();
   pump_frame();
   EXPECT_EQ(::testing::internal::GetCapturedStderr(), "mines: cannot save the settings and records in " +
                                                           (fs::current_path() / "game.cfg").string() + ": " +
                                                           strerror(EROFS) + "\n");
   EXPECT_GT(ink(screen, 0, foot, screen_w - 1, screen_h - 1), 0);
   EXPECT_EQ(colour_count(0, 0, screen_w - 1, screen_h - 1, COL_TYPED_NAME), 0);

   pin_calendar_second(NOW + NOTICE_SECONDS);
   tick_flag = 1;
   pump_frame();
   EXPECT_EQ(ink(screen, 0, foot, screen_w - 1, screen_h - 1), 0) << "the notice gone";
}

}   // namespace
