#include "config/settings.h"

#include <cctype>
#include <cstdio>

#include "game_state.h"
#include "layout.h"
#include "platform/file_system.h"

static int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// A value that does not convert keeps what it had, and its text is left for the next read.
static void read_number(FILE *f, const char *format, int *value)
{
   int read;
   if (fscanf(f, format, &read) == 1)
      *value = read;
}

// A name longer than its field is cut, and the rest of that word skipped so later lines stay in place.
static void read_name(FILE *f, char *name)
{
   if (fscanf(f, "%10s", name) != 1)
      return;
   int c;
   while ((c = getc(f)) != EOF && !isspace(c)) {
   }
   if (c != EOF)
      ungetc(c, f);
}

void load_settings()
{
   if (!exists(SETTINGS_FILE))
      return;
   FILE *f = fopen(SETTINGS_FILE, "rt");
   if (!f)
      return;

   read_number(f, "%4d", &screen_w);
   read_number(f, "%4d", &screen_h);
   read_number(f, "%2d", &cols);
   read_number(f, "%2d", &rows);
   read_number(f, "%3d", &mine_total);
   read_number(f, "%1d", &level);
   for (int i = 0; i < RECORD_COUNT; i++) {
      read_number(f, "%3d", &best_time[i]);
      read_name(f, best_name[i]);
   }
   fclose(f);

   // A mode smaller than the smallest the menu offers shows none of the window.
   if (screen_w < smallest_mode().screen_w || screen_h < smallest_mode().screen_h) {
      screen_w = first_run_mode().screen_w;
      screen_h = first_run_mode().screen_h;
   }
   // A hand-edited file is held to a field the custom dialog could have made.
   cols = clamp(cols, FEWEST_CELLS_A_SIDE, MOST_COLS);
   rows = clamp(rows, FEWEST_CELLS_A_SIDE, MOST_ROWS);
   mine_total = clamp(mine_total, 1, rows * cols);
   if (level < LEVEL_CUSTOM || level > LEVEL_EXPERT)
      level = LEVEL_BEGINNER;
}

static int write_values(FILE *f)
{
   int ok = fprintf(f, "%-4d\n%-4d\n%-2d\n%-2d\n%-3d\n%-1d\n", screen_w, screen_h, cols, rows, mine_total,
                    level) > 0;
   for (int i = 0; i < RECORD_COUNT; i++)
      ok = ok && fprintf(f, "%-3d\n%-10s\n", best_time[i], best_name[i]) > 0;
   return ok ? -1 : 0;
}

// The new content replaces the file only once it is whole on the disk, so a failed save loses nothing.
void save_settings()
{
   file_replacement replacement;
   if (begin_replacement(&replacement, SETTINGS_FILE))
      finish_replacement(&replacement, write_values(replacement.file));
}
