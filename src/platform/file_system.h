// What the game needs of the file system beyond the C library: a file replaced whole, never
// half-written, a lock that two processes writing it take in turn, and a path with its links
// resolved. POSIX does it with links, modes, exclusive creation, a flush to the disk and flock;
// Windows with exclusive creation, a flush to the disk, ReplaceFileW and a named mutex.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int FILE_PATH_BYTES = 1024;

struct file_replacement {
   FILE *file;                        // the new content goes here
   char target[FILE_PATH_BYTES];      // the file replaced: for a link, the file it points at
   char temporary[FILE_PATH_BYTES];   // the new file beside it; "" when the target is rewritten in place
   int error;                         // why the replacement failed, an errno value; 0 while it has not
};

// -1 once replacement->file is open; 0 when the file is write-protected or cannot be written at all.
int begin_replacement(file_replacement *replacement, const char *name);
// Puts the new content in place if `written` (-1) and the flush succeeds; -1 when it is in place.
// Where `written` is 0, errno still tells why the writes failed.
int finish_replacement(file_replacement *replacement, int written);
// Why begin_replacement would fail for `name` as the modes stand now, an errno value; 0 where it
// would open one, or where that cannot be told beforehand. Nothing is created or changed. A full
// disk shows only in a save itself.
int replacement_refused(const char *name);

// An exclusive lock between processes on the folder that holds a file, its links resolved: the
// folder outlives the rename that replaces the file, so every writer of the file meets it.
struct folder_lock {
   intptr_t handle;   // the folder's descriptor, or on Windows the mutex's handle; -1 while none is held
};

// -1 once this lock is held; 0 when it cannot be had within a second or so, or on this system.
int lock_folder_of(folder_lock *lock, const char *name);
void unlock_folder(folder_lock *lock);

// The path with every link in it resolved, when it names a file and fits; otherwise left as it is.
void resolve_links(char *path, int size);
// EACCES when reaching `name` follows a link that the kernel's guard of shared folders stands
// against: in a sticky folder anyone may write to (such as /tmp), a link that neither this user
// nor the folder's owner owns, which another user may have planted. 0 otherwise. Such a file is
// neither read nor replaced.
int guarded_link(const char *name);
