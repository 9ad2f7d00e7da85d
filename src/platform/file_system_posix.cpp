#include "platform/file_system.h"
#include "platform/file_system_steps.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static constexpr int NAME_ATTEMPTS = 8;         // names tried before the file is rewritten in place
static constexpr mode_t NEW_FILE_MODE = 0666;   // before the umask, as fopen makes a file
static constexpr mode_t PRIVATE_MODE = 0600;    // until the old file's mode is copied
static constexpr mode_t PERMISSION_BITS = 0777;
static constexpr mode_t WRITE_BITS = S_IWUSR | S_IWGRP | S_IWOTH;
static constexpr long NS_PER_MS = 1000000;
static constexpr int LOCK_RETRY_MS = 10;   // between attempts
static constexpr int LOCK_ATTEMPTS = LOCK_WAIT_MS / LOCK_RETRY_MS;

void resolve_links(char *path, int size)
{
   char *resolved = realpath(path, nullptr);
   if (resolved)
      copy_path(path, resolved, size);
   free(resolved);
}

// The folder part of `path` in place: "." for a bare name, "/" for a file at the root.
static void keep_folder(char *path)
{
   char *slash = strrchr(path, '/');
   if (!slash)
      strcpy(path, ".");
   else if (slash == path)
      slash[1] = '\0';
   else
      *slash = '\0';
}

static constexpr int MOST_LINKS = 40;   // links followed on one path, as the kernel follows them

// Whether the kernel's guard of shared folders would refuse to follow a link (lstat'ed as `link`)
// that lies in `folder`: in a sticky folder anyone may write to, only a link of this user's or of
// the folder's owner's is followed.
static int link_guarded(const char *folder, const struct stat &link)
{
   struct stat shared;
   if (stat(folder, &shared) != 0)
      return 0;
   int open_to_all = (shared.st_mode & S_ISVTX) && (shared.st_mode & S_IWOTH);
   return (open_to_all && link.st_uid != geteuid() && link.st_uid != shared.st_uid) ? -1 : 0;
}

// The save resolves links and renames in place of opening the file, so the kernel's own guard
// never sees the link: every link on the way is held to the same rule here, whatever the kernel is
// set to. Each component is looked at in turn, and a link's target put in its place.
int guarded_link(const char *name)
{
   char path[FILE_PATH_BYTES];
   if (!copy_path(path, name, FILE_PATH_BYTES))
      return 0;
   for (int links = 0; links < MOST_LINKS; links++) {
      char *end = path;
      struct stat link;
      for (;;) {
         while (*end == '/')
            end++;
         if (*end == '\0')
            return 0;
         end += strcspn(end, "/");
         char kept = *end;
         *end = '\0';
         int found = lstat(path, &link) == 0 ? -1 : 0;
         *end = kept;
         if (!found)
            return 0;
         if (S_ISLNK(link.st_mode))
            break;
      }
      // path up to `end` is the link; what stands before its last component is its folder.
      char folder[FILE_PATH_BYTES];
      char target[FILE_PATH_BYTES];
      size_t length = static_cast<size_t>(end - path);
      memcpy(folder, path, length);
      folder[length] = '\0';
      ssize_t read = readlink(folder, target, sizeof target - 1);
      keep_folder(folder);
      if (link_guarded(folder, link))
         return EACCES;
      if (read < 0)
         return 0;
      target[read] = '\0';
      char next[FILE_PATH_BYTES];
      int written = target[0] == '/' ? snprintf(next, sizeof next, "%s%s", target, end)
                                     : snprintf(next, sizeof next, "%s/%s%s", folder, target, end);
      if (written < 0 || written >= static_cast<int>(sizeof next))
         return 0;
      strcpy(path, next);
   }
   return 0;
}

// A new file of a name nobody else has: an existing file or link of that name is never opened.
static int create_beside(const char *target, char *temporary, mode_t mode)
{
   for (int attempt = 0; attempt < NAME_ATTEMPTS; attempt++) {
      int length =
          snprintf(temporary, FILE_PATH_BYTES, "%s.%ld-%d", target, static_cast<long>(getpid()), attempt);
      if (length < 0 || length >= FILE_PATH_BYTES)
         break;
      int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL, mode);
      if (fd >= 0)
         return fd;
      if (errno != EEXIST)
         break;
   }
   temporary[0] = '\0';
   return -1;
}

// Why a file that exists is no file to replace, an errno value; 0 when it is one. A rename would
// replace a write-protected file all the same, so its mode is asked.
static int refusal_of(const struct stat &old)
{
   if (S_ISDIR(old.st_mode))
      return EISDIR;
   return (!S_ISREG(old.st_mode) || (old.st_mode & WRITE_BITS) == 0) ? EACCES : 0;
}

int begin_replacement(file_replacement *replacement, const char *name)
{
   replacement->file = nullptr;
   replacement->temporary[0] = '\0';
   replacement->error = 0;
   if (!copy_path(replacement->target, name, FILE_PATH_BYTES))
      return failed(replacement, ENAMETOOLONG);
   if (int refused = guarded_link(name))
      return failed(replacement, refused);

   struct stat old;
   int exists = stat(name, &old) == 0 ? -1 : 0;
   if (exists && refusal_of(old))
      return failed(replacement, refusal_of(old));

   int fd = -1;
   struct stat link;
   // A link to nothing yet is written through, which creates the file it names.
   int dangling = (!exists && lstat(name, &link) == 0 && S_ISLNK(link.st_mode)) ? -1 : 0;
   if (!dangling) {
      if (exists)
         resolve_links(replacement->target, FILE_PATH_BYTES);
      fd = create_beside(replacement->target, replacement->temporary, exists ? PRIVATE_MODE : NEW_FILE_MODE);
      if (fd >= 0 && exists)
         fchmod(fd, old.st_mode & PERMISSION_BITS);
   }
   // A folder that takes no new file may still hold a writable one.
   if (fd < 0)
      fd = open(replacement->target, O_WRONLY | O_CREAT, NEW_FILE_MODE);
   if (fd < 0)
      return failed(replacement, errno);

   replacement->file = fdopen(fd, "w");
   if (!replacement->file) {
      int error = errno;
      close(fd);
      if (replacement->temporary[0])
         unlink(replacement->temporary);
      return failed(replacement, error);
   }
   return -1;
}

int cut_where_written(FILE *f) { return ftruncate(fileno(f), ftello(f)) == 0 ? -1 : 0; }

int flush_to_disk(FILE *f) { return fsync(fileno(f)) == 0 ? -1 : 0; }

int put_in_place(file_replacement *replacement)
{
   return rename(replacement->temporary, replacement->target) == 0 ? -1 : 0;
}

void remove_temporary(const file_replacement *replacement) { unlink(replacement->temporary); }

// The tests of begin_replacement, made with access() where it would open a file.
int replacement_refused(const char *name)
{
   char path[FILE_PATH_BYTES];
   if (!copy_path(path, name, FILE_PATH_BYTES))
      return ENAMETOOLONG;
   if (int refused = guarded_link(name))
      return refused;

   struct stat old;
   int exists = stat(name, &old) == 0 ? -1 : 0;
   if (exists && refusal_of(old))
      return refusal_of(old);
   struct stat link;
   // Written through, a link to nothing makes the file where it points: only the save finds out.
   if (!exists && lstat(name, &link) == 0)
      return 0;
   if (exists)
      resolve_links(path, FILE_PATH_BYTES);

   char folder[FILE_PATH_BYTES];
   strcpy(folder, path);
   keep_folder(folder);
   if (access(folder, W_OK | X_OK) == 0)
      return 0;
   // A folder that takes no new file may still hold a writable one.
   if (exists && access(path, W_OK) == 0)
      return 0;
   return errno;
}

int lock_folder_of(folder_lock *lock, const char *name)
{
   lock->handle = -1;
   char folder[FILE_PATH_BYTES];
   if (!copy_path(folder, name, FILE_PATH_BYTES))
      return 0;
   // A link to nothing yet stays as it is: its own folder is locked.
   resolve_links(folder, FILE_PATH_BYTES);
   keep_folder(folder);
   int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   if (fd < 0)
      return 0;
   for (int attempt = 0; attempt < LOCK_ATTEMPTS; attempt++) {
      if (attempt > 0) {
         timespec pause = {0, LOCK_RETRY_MS * NS_PER_MS};
         nanosleep(&pause, nullptr);
      }
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
         lock->handle = fd;
         return -1;
      }
      if (errno != EWOULDBLOCK && errno != EINTR)
         break;
   }
   close(fd);
   return 0;
}

void unlock_folder(folder_lock *lock)
{
   if (lock->handle >= 0)
      close(static_cast<int>(lock->handle));
   lock->handle = -1;
}
