// The steps of a save that each system takes its own way: the shared file_system.cpp puts them in
// order, and file_system_posix.cpp or file_system_windows.cpp takes each. Each gives -1 once done,
// and 0 with errno telling why not.
#pragma once

#include <cstdio>

struct file_replacement;   // platform/file_system.h, which every file that takes the steps includes

constexpr int LOCK_WAIT_MS = 1000;   // a save waits no longer for another copy's lock

int copy_path(char *to, const char *from, int size);    // -1 when `from` fits in `size` bytes
int failed(file_replacement *replacement, int error);   // notes why, and gives 0

int cut_where_written(FILE *f);                    // the file ends where the writes did
int flush_to_disk(FILE *f);                        // what was written is on the disk
int put_in_place(file_replacement *replacement);   // the new file stands where the target stood
void remove_temporary(const file_replacement *replacement);
