// The levels and their records: what the game, its files and its pictures all count with.
#pragma once

constexpr int LEVEL_CUSTOM = 0;
constexpr int LEVEL_BEGINNER = 1;
constexpr int LEVEL_INTERMEDIATE = 2;
constexpr int LEVEL_EXPERT = 3;

constexpr int RECORD_COUNT = 3;     // one record per preset level
constexpr int NAME_CHARS = 10;      // characters in a record holder's name
constexpr int NEUTRAL_TIME = 999;   // the record time nobody has beaten yet
constexpr const char *NEUTRAL_NAME = "Anonymous";
constexpr int FIRST_NAME_CHAR = 33;   // a holder's name is printable characters, space excluded
constexpr int LAST_NAME_CHAR = 126;
