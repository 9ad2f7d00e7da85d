// What the game needs of the file system beyond the C library: a file replaced whole, never
// half-written, and a path with its links resolved. Unix does it with links, modes, exclusive
// creation and a flush to the disk; elsewhere the file is simply rewritten in place.
#pragma once

#include <cstdio>

constexpr int FILE_PATH_BYTES = 1024;

struct file_replacement {
   FILE *file;                        // the new content goes here
   char target[FILE_PATH_BYTES];      // the file replaced: for a link, the file it points at
   char temporary[FILE_PATH_BYTES];   // the new file beside it; "" when the target is rewritten in place
};

// -1 once replacement->file is open; 0 when the file is write-protected or cannot be written at all.
int begin_replacement(file_replacement *replacement, const char *name);
// Puts the new content in place if `written` (-1) and the flush succeeds; -1 when it is in place.
int finish_replacement(file_replacement *replacement, int written);

// The path with every link in it resolved, when it names a file and fits; otherwise left as it is.
void resolve_links(char *path, int size);
