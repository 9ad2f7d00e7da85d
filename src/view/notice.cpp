#include "view/notice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/settings.h"
#include "game_state.h"
#include "platform/calendar.h"
#include "platform/file_system.h"
#include "resources.h"
#include "view/draw.h"

static constexpr int NOTICE_INK = COL_TYPED_NAME;   // the brightest text colour of the palette
static constexpr int NOTICE_LINES = 3;              // what, where, why
static constexpr int LINE_BYTES = FILE_PATH_BYTES + 2;

static char notice_lines[NOTICE_LINES][LINE_BYTES];   // the notice last told, one line each
static BITMAP *covered = nullptr;                     // what the laid notice covers
static int covered_x = 0;
static int covered_y = 0;

// -1 the first time a failure comes for `error`, which is then noted as told. A table full of
// reasons tells no more: by then the player knows that saves fail.
static int first_telling(int error)
{
   if (error == 0)
      return 0;
   for (int &told : told_save_errors) {
      if (told == error)
         return 0;
      if (told == 0) {
         told = error;
         return -1;
      }
   }
   return 0;
}

static void describe(int error)
{
   // The player who started from the desktop menu does not know which folder the game runs in.
   char path[FILE_PATH_BYTES];
   canonicalize_filename(path, SETTINGS_FILE, sizeof path);
   const char *reason = strerror(error);
   snprintf(notice_lines[0], LINE_BYTES, "Cannot save the settings and records in");
   snprintf(notice_lines[1], LINE_BYTES, "%s:", path);
   snprintf(notice_lines[2], LINE_BYTES, "%s", reason);
   fprintf(stderr, "mines: cannot save the settings and records in %s: %s\n", path, reason);
}

void notice_save_failure(int error)
{
   if (!first_telling(error))
      return;
   describe(error);
   notice_until = calendar_second() + NOTICE_SECONDS;
}

void notice_save_failure_at_end()
{
   if (!first_telling(save_error))
      return;
   describe(save_error);
   // On the full screen Allegro's message would open behind the game's picture.
   set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
   allegro_message("%s\n%s\n%s\n", notice_lines[0], notice_lines[1], notice_lines[2]);
}

struct notice_box {
   int x, y, w, h;   // back-buffer pixels
   int per_line;     // characters a line of text holds
};

static int line_height() { return text_height(font) + NOTICE_LINE_GAP; }

// A line breaks where the screen ends: a long path takes several.
static int pieces(const char *line, int per_line)
{
   int length = static_cast<int>(strlen(line));
   return length == 0 ? 1 : (length + per_line - 1) / per_line;
}

static notice_box place_notice()
{
   const int char_w = text_length(font, " ");
   notice_box box = {};
   box.per_line = std::max(1, (back_buffer->w - 2 * NOTICE_PADDING) / char_w);
   int count = 0;
   int longest = 0;
   for (const char *line : notice_lines) {
      count += pieces(line, box.per_line);
      longest = std::max(longest, std::min(static_cast<int>(strlen(line)), box.per_line));
   }
   box.w = 2 * NOTICE_PADDING + longest * char_w;
   box.h = 2 * NOTICE_PADDING + count * line_height() - NOTICE_LINE_GAP;
   // The foot of the screen, which no menu or dialog reaches; only the tallest fields have cells there.
   box.y = std::max(0, back_buffer->h - box.h);
   return box;
}

static void draw_notice(const notice_box &box)
{
   rectfill(back_buffer, box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, COL_BLACK);
   int y = box.y + NOTICE_PADDING;
   char piece[LINE_BYTES];
   for (const char *line : notice_lines) {
      int left = static_cast<int>(strlen(line));
      do {
         int length = std::min(left, box.per_line);
         memcpy(piece, line, length);
         piece[length] = '\0';
         textout_ex(back_buffer, font, piece, box.x + NOTICE_PADDING, y, NOTICE_INK, COL_BLACK);
         line += length;
         left -= length;
         y += line_height();
      } while (left > 0);
   }
}

void lay_notice()
{
   if (notice_until == 0)
      return;
   if (calendar_second() >= notice_until) {
      notice_until = 0;
      return;
   }
   notice_box box = place_notice();
   covered = create_bitmap(box.w, box.h);
   // Without memory to keep what it would cover, the notice waits for a later copy.
   if (!covered)
      return;
   covered_x = box.x;
   covered_y = box.y;
   draw_hidden(
       [&] {
          blit(back_buffer, covered, box.x, box.y, 0, 0, box.w, box.h);
          draw_notice(box);
       },
       back_buffer);
}

void lift_notice()
{
   if (!covered)
      return;
   draw_hidden([] { blit(covered, back_buffer, 0, 0, covered_x, covered_y, covered->w, covered->h); },
               back_buffer);
   destroy_bitmap(covered);
   covered = nullptr;
}
