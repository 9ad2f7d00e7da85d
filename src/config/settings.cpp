#include "config/settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "game_state.h"
#include "layout.h"
#include "levels.h"
#include "platform/file_system.h"

struct record {
   int time;
   char name[NAME_CHARS + 1];
};

// The values of game.cfg, apart from the globals they come from.
struct settings_values {
   int screen_w, screen_h;
   int cols, rows, mine_total, level;
   record records[RECORD_COUNT];
};

// What a save keeps or replaces as a whole: the resolution, the field, and each record.
enum { GROUP_RESOLUTION, GROUP_FIELD, GROUP_FIRST_RECORD, GROUP_COUNT = GROUP_FIRST_RECORD + RECORD_COUNT };

// This copy's values as they were at its last read or write of game.cfg: a group that differs
// from them now is one this copy changed. Until the first read every group counts as changed.
static settings_values synced;

// -1 from a reset of the records until a save has written it.
static int reset_pending = 0;

static int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// A value that does not convert keeps what it had, and its text is left for the next read; it
// also leaves its group without a value from the file.
static void read_number(FILE *f, const char *format, int *value, int *whole)
{
   int read;
   if (fscanf(f, format, &read) == 1)
      *value = read;
   else
      *whole = 0;
}

// A name longer than its field is cut, and the rest of that word skipped so later lines stay in place.
static void read_name(FILE *f, char *name, int *whole)
{
   if (fscanf(f, "%10s", name) != 1) {
      *whole = 0;
      return;
   }
   int c;
   while ((c = getc(f)) != EOF && !isspace(c)) {
   }
   if (c != EOF)
      ungetc(c, f);
}

// A name read from bytes that hold a zero comes out empty, which the dialog never accepts.
static int name_typeable(const char *name)
{
   if (name[0] == '\0')
      return 0;
   for (const char *c = name; *c != '\0'; c++) {
      int code = static_cast<unsigned char>(*c);
      if (code < FIRST_NAME_CHAR || code > LAST_NAME_CHAR)
         return 0;
   }
   return -1;
}

// A hand-edited file is held to what the game itself could have written: a mode of the game menu,
// a field the custom dialog could have made, a time the clock can show and a name one can type.
static void keep_in_range(settings_values *v)
{
   if (!is_game_mode(v->screen_w, v->screen_h)) {
      v->screen_w = first_run_mode().screen_w;
      v->screen_h = first_run_mode().screen_h;
   }
   v->cols = clamp(v->cols, FEWEST_CELLS_A_SIDE, MOST_COLS);
   v->rows = clamp(v->rows, FEWEST_CELLS_A_SIDE, MOST_ROWS);
   v->mine_total = clamp(v->mine_total, 1, v->rows * v->cols);
   if (v->level != LEVEL_CUSTOM && !is_preset_level(v->level))
      v->level = LEVEL_BEGINNER;
   for (record &r : v->records) {
      if (r.time < 0 || r.time > NEUTRAL_TIME) {
         r.time = NEUTRAL_TIME;
         strcpy(r.name, NEUTRAL_NAME);
      }
      if (!name_typeable(r.name))
         strcpy(r.name, NEUTRAL_NAME);
   }
}

// game.cfg read over `v`; held[g] is -1 where every value of group g converted. 0 when there is
// no file to read, which leaves every group without a value.
static int read_values(settings_values *v, int *held)
{
   for (int g = 0; g < GROUP_COUNT; g++)
      held[g] = 0;
   if (!exists(SETTINGS_FILE) || guarded_link(SETTINGS_FILE))
      return 0;
   FILE *f = fopen(SETTINGS_FILE, "rt");
   if (!f)
      return 0;
   for (int g = 0; g < GROUP_COUNT; g++)
      held[g] = -1;

   read_number(f, "%4d", &v->screen_w, &held[GROUP_RESOLUTION]);
   read_number(f, "%4d", &v->screen_h, &held[GROUP_RESOLUTION]);
   read_number(f, "%2d", &v->cols, &held[GROUP_FIELD]);
   read_number(f, "%2d", &v->rows, &held[GROUP_FIELD]);
   read_number(f, "%3d", &v->mine_total, &held[GROUP_FIELD]);
   read_number(f, "%1d", &v->level, &held[GROUP_FIELD]);
   for (int i = 0; i < RECORD_COUNT; i++) {
      read_number(f, "%3d", &v->records[i].time, &held[GROUP_FIRST_RECORD + i]);
      read_name(f, v->records[i].name, &held[GROUP_FIRST_RECORD + i]);
   }
   fclose(f);
   keep_in_range(v);
   return -1;
}

static settings_values current_values()
{
   settings_values v = {screen_w, screen_h, cols, rows, mine_total, level, {}};
   for (int i = 0; i < RECORD_COUNT; i++) {
      v.records[i].time = best_time[i];
      strcpy(v.records[i].name, best_name[i]);
   }
   return v;
}

static void take_record(const settings_values &v, int i)
{
   best_time[i] = v.records[i].time;
   strcpy(best_name[i], v.records[i].name);
}

static void make_current(const settings_values &v)
{
   screen_w = v.screen_w;
   screen_h = v.screen_h;
   cols = v.cols;
   rows = v.rows;
   mine_total = v.mine_total;
   level = v.level;
   for (int i = 0; i < RECORD_COUNT; i++)
      take_record(v, i);
}

// A preset level's field is the preset whatever the file said (the first field applies it), so
// only a custom field is compared cell for cell.
static int same_field(const settings_values &a, const settings_values &b)
{
   if (a.level != b.level)
      return 0;
   return (a.level != LEVEL_CUSTOM || (a.cols == b.cols && a.rows == b.rows && a.mine_total == b.mine_total))
              ? -1
              : 0;
}

static int same_group(int group, const settings_values &a, const settings_values &b)
{
   if (group == GROUP_RESOLUTION)
      return (a.screen_w == b.screen_w && a.screen_h == b.screen_h) ? -1 : 0;
   if (group == GROUP_FIELD)
      return same_field(a, b);
   const record &ra = a.records[group - GROUP_FIRST_RECORD];
   const record &rb = b.records[group - GROUP_FIRST_RECORD];
   return (ra.time == rb.time && strcmp(ra.name, rb.name) == 0) ? -1 : 0;
}

static void copy_group(int group, settings_values *to, const settings_values &from)
{
   if (group == GROUP_RESOLUTION) {
      to->screen_w = from.screen_w;
      to->screen_h = from.screen_h;
   }
   else if (group == GROUP_FIELD) {
      to->cols = from.cols;
      to->rows = from.rows;
      to->mine_total = from.mine_total;
      to->level = from.level;
   }
   else {
      to->records[group - GROUP_FIRST_RECORD] = from.records[group - GROUP_FIRST_RECORD];
   }
}

void load_settings()
{
   settings_values v = current_values();
   int held[GROUP_COUNT];
   if (read_values(&v, held))
      make_current(v);
   synced = current_values();
}

// Whether the file's record of level index `i` is the one to hold where this copy's differs: it is
// where this copy has not changed its own since, and where another copy has saved, meanwhile, a
// time as fast as this copy's new one. A reset stands against everything.
static int file_record_wins(int i, const settings_values &mine, const settings_values &file, int held)
{
   const int group = GROUP_FIRST_RECORD + i;
   if (!held || reset_pending || same_group(group, file, mine))
      return 0;
   if (same_group(group, mine, synced))
      return -1;
   if (same_group(group, file, synced))
      return 0;
   return file.records[i].time <= mine.records[i].time ? -1 : 0;
}

// This copy's values, and game.cfg as it is now, read over them.
static void read_beside(settings_values *mine, settings_values *file, int *held)
{
   *mine = current_values();
   *file = *mine;
   read_values(file, held);
}

// Another copy of the game may have saved since this one last read the file: a group this copy
// has not changed since keeps what the file holds now, and a record is kept as file_record_wins
// tells; from_file[g] is -1 where the file's is kept.
static settings_values merged_values(int *from_file)
{
   settings_values mine, file;
   int held[GROUP_COUNT];
   read_beside(&mine, &file, held);
   settings_values merged = mine;
   for (int g = 0; g < GROUP_COUNT; g++) {
      if (g >= GROUP_FIRST_RECORD)
         from_file[g] = file_record_wins(g - GROUP_FIRST_RECORD, mine, file, held[g]);
      else
         from_file[g] = (held[g] && same_group(g, mine, synced) && !same_group(g, file, mine)) ? -1 : 0;
      if (from_file[g])
         copy_group(g, &merged, file);
   }
   return merged;
}

void share_records()
{
   folder_lock lock;
   lock_folder_of(&lock, SETTINGS_FILE);
   settings_values mine, file;
   int held[GROUP_COUNT];
   read_beside(&mine, &file, held);
   for (int i = 0; i < RECORD_COUNT; i++)
      if (file_record_wins(i, mine, file, held[GROUP_FIRST_RECORD + i])) {
         take_record(file, i);
         synced.records[i] = file.records[i];
      }
   unlock_folder(&lock);
}

static int write_values(FILE *f, const settings_values &v)
{
   int ok = fprintf(f, "%-4d\n%-4d\n%-2d\n%-2d\n%-3d\n%-1d\n", v.screen_w, v.screen_h, v.cols, v.rows,
                    v.mine_total, v.level) > 0;
   for (int i = 0; i < RECORD_COUNT; i++)
      ok = ok && fprintf(f, "%-3d\n%-10s\n", v.records[i].time, v.records[i].name) > 0;
   return ok ? -1 : 0;
}

// The new content replaces the file only once it is whole on the disk, so a failed save loses
// nothing. The lock keeps another copy's save from coming between the read and the write; a save
// that cannot have it goes on without it.
void save_settings()
{
   folder_lock lock;
   lock_folder_of(&lock, SETTINGS_FILE);

   int from_file[GROUP_COUNT];
   settings_values merged = merged_values(from_file);
   file_replacement replacement;
   if (begin_replacement(&replacement, SETTINGS_FILE) &&
       finish_replacement(&replacement, write_values(replacement.file, merged))) {
      // Another copy's records are shown and beaten from now on; its mode and field would change
      // the game under the player's hands.
      for (int i = 0; i < RECORD_COUNT; i++)
         if (from_file[GROUP_FIRST_RECORD + i])
            take_record(merged, i);
      synced = current_values();
      reset_pending = 0;
      save_error = 0;
   }
   else {
      save_error = replacement.error;
   }
   unlock_folder(&lock);
}

void reset_records()
{
   for (int i = 0; i < RECORD_COUNT; i++) {
      best_time[i] = NEUTRAL_TIME;
      strcpy(best_name[i], NEUTRAL_NAME);
   }
   reset_pending = -1;
   save_settings();
}
