// The levels and their records: what the game, its files and its pictures all count with.
#pragma once

#include <array>

// A level's number is what game.cfg keeps; a preset level's is one more than its row below and
// its record's index.
constexpr int LEVEL_CUSTOM = 0;   // the player's own field, which has no row and no record
constexpr int LEVEL_BEGINNER = 1;
constexpr int LEVEL_INTERMEDIATE = 2;
constexpr int LEVEL_EXPERT = 3;

// A level whose field is fixed and whose best time is kept. The name labels its game menu row
// and its record line, and the new-record dialog says it in small letters.
struct preset_level {
   int level;
   const char *name;
   int cols, rows, mines;
};

constexpr std::array<preset_level, 3> preset_levels = {{
    {LEVEL_BEGINNER, "Beginner", 8, 8, 10},
    {LEVEL_INTERMEDIATE, "Intermediate", 16, 16, 40},
    {LEVEL_EXPERT, "Expert", 30, 16, 99},
}};

constexpr int is_preset_level(int level)
{
   for (const preset_level &preset : preset_levels)
      if (preset.level == level)
         return -1;
   return 0;
}

// The row of a preset level.
constexpr const preset_level &preset_of(int level) { return preset_levels[level - LEVEL_BEGINNER]; }

constexpr int rows_in_level_order()
{
   for (size_t i = 0; i < preset_levels.size(); i++)
      if (preset_levels[i].level != LEVEL_BEGINNER + static_cast<int>(i))
         return 0;
   return -1;
}
static_assert(rows_in_level_order(), "a preset level's row is the one its number finds");

constexpr int RECORD_COUNT = preset_levels.size();   // one record per preset level

constexpr int NAME_CHARS = 10;      // characters in a record holder's name
constexpr int NEUTRAL_TIME = 999;   // the record time nobody has beaten yet
constexpr const char *NEUTRAL_NAME = "Anonymous";
constexpr int FIRST_NAME_CHAR = 33;   // a holder's name is printable characters, space excluded
constexpr int LAST_NAME_CHAR = 126;
