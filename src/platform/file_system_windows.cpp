#include "platform/file_system.h"
#include "platform/file_system_steps.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

static constexpr int NAME_ATTEMPTS = 8;   // names tried before the file is rewritten in place
// The marks a saved file keeps. Not read-only: Windows refuses to replace a read-only file, and the
// new one, left read-only, could not be replaced in turn.
static constexpr DWORD PASSED_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                           FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
static constexpr int LOCK_NAME_CHARS = 64;   // the namespace, the prefix and sixteen hex digits
// FNV-1a, 64 bits: a folder's path longer than a mutex's name may be is named by its hash.
static constexpr unsigned long long HASH_BASIS = 14695981039346656037ULL;
static constexpr unsigned long long HASH_PRIME = 1099511628211ULL;

// Windows' errors as the errno values the game tells the player; one with no plain match is EIO.
struct error_match {
   DWORD windows;
   int error;
};
static constexpr error_match ERROR_MATCHES[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_INVALID_NAME, EINVAL},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
};

static int errno_of(DWORD windows)
{
   for (const error_match &match : ERROR_MATCHES)
      if (match.windows == windows)
         return match.error;
   return EIO;
}

// Allegro's paths are UTF-8; Windows' wide calls take every name a folder may hold.
static int widen(const char *path, wchar_t *wide)
{
   return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, FILE_PATH_BYTES) > 0 ? -1 : 0;
}

static int narrow(const wchar_t *wide, char *path, int size)
{
   return WideCharToMultiByte(CP_UTF8, 0, wide, -1, path, size, nullptr, nullptr) > 0 ? -1 : 0;
}

// No folder of Windows lets anyone write while only owners may rename, as a sticky one does.
int guarded_link(const char *) { return 0; }

void resolve_links(char *path, int size)
{
   wchar_t wide[FILE_PATH_BYTES];
   if (!widen(path, wide))
      return;
   // Backup semantics open a folder as well as a file; nothing is read or written through it.
   HANDLE file = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
   if (file == INVALID_HANDLE_VALUE)
      return;
   wchar_t resolved[FILE_PATH_BYTES];
   DWORD length =
       GetFinalPathNameByHandleW(file, resolved, FILE_PATH_BYTES, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
   CloseHandle(file);
   if (length == 0 || length >= FILE_PATH_BYTES)
      return;
   // The answer has the long-path prefix, \\?\C:\... or \\?\UNC\server\...; the plain form reads better.
   const wchar_t *plain = resolved;
   wchar_t unc[FILE_PATH_BYTES];
   if (wcsncmp(resolved, L"\\\\?\\UNC\\", wcslen(L"\\\\?\\UNC\\")) == 0) {
      unc[0] = L'\\';
      wcscpy(unc + 1, resolved + wcslen(L"\\\\?\\UNC"));
      plain = unc;
   }
   else if (wcsncmp(resolved, L"\\\\?\\", wcslen(L"\\\\?\\")) == 0) {
      plain = resolved + wcslen(L"\\\\?\\");
   }
   char result[FILE_PATH_BYTES];
   if (narrow(plain, result, sizeof result))
      copy_path(path, result, size);
}

// A new file of a name nobody else has: an existing file of that name is never opened.
static HANDLE create_beside(const char *target, char *temporary)
{
   for (int attempt = 0; attempt < NAME_ATTEMPTS; attempt++) {
      int length = snprintf(temporary, FILE_PATH_BYTES, "%s.%lu-%d", target, GetCurrentProcessId(), attempt);
      wchar_t wide[FILE_PATH_BYTES];
      if (length < 0 || length >= FILE_PATH_BYTES || !widen(temporary, wide))
         break;
      HANDLE file = CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE)
         return file;
      if (GetLastError() != ERROR_FILE_EXISTS)
         break;
   }
   temporary[0] = '\0';
   return INVALID_HANDLE_VALUE;
}

void remove_temporary(const file_replacement *replacement)
{
   wchar_t wide[FILE_PATH_BYTES];
   if (replacement->temporary[0] && widen(replacement->temporary, wide))
      DeleteFileW(wide);
}

int begin_replacement(file_replacement *replacement, const char *name)
{
   replacement->file = nullptr;
   replacement->temporary[0] = '\0';
   replacement->error = 0;
   wchar_t wide[FILE_PATH_BYTES];
   if (!copy_path(replacement->target, name, FILE_PATH_BYTES) || !widen(name, wide))
      return failed(replacement, ENAMETOOLONG);

   DWORD attributes = GetFileAttributesW(wide);
   int exists = attributes != INVALID_FILE_ATTRIBUTES ? -1 : 0;
   if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return failed(replacement, EISDIR);
   // A replacement would take the place of a read-only file all the same.
   if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
      return failed(replacement, EACCES);
   if (exists) {
      resolve_links(replacement->target, FILE_PATH_BYTES);
      if (!widen(replacement->target, wide))
         return failed(replacement, ENAMETOOLONG);
   }

   HANDLE file = create_beside(replacement->target, replacement->temporary);
   // A folder that takes no new file may still hold a writable one.
   if (file == INVALID_HANDLE_VALUE)
      file = CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
   if (file == INVALID_HANDLE_VALUE)
      return failed(replacement, errno_of(GetLastError()));

   // The text mode writes each line's end as CR LF, as every Windows editor expects.
   int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_TEXT);
   if (fd < 0) {
      int error = errno;
      CloseHandle(file);
      remove_temporary(replacement);
      return failed(replacement, error);
   }
   replacement->file = _fdopen(fd, "wt");
   if (!replacement->file) {
      int error = errno;
      _close(fd);
      remove_temporary(replacement);
      return failed(replacement, error);
   }
   return -1;
}

int put_in_place(file_replacement *replacement)
{
   wchar_t temporary[FILE_PATH_BYTES];
   wchar_t target[FILE_PATH_BYTES];
   if (!widen(replacement->temporary, temporary) || !widen(replacement->target, target)) {
      errno = ENAMETOOLONG;
      return 0;
   }
   // The replaced file's marks pass to the new one, as its mode does on POSIX.
   DWORD attributes = GetFileAttributesW(target);
   if (attributes != INVALID_FILE_ATTRIBUTES)
      SetFileAttributesW(temporary, attributes & PASSED_ATTRIBUTES);
   // One rename, so that no reader and no crash ever finds the target missing: ReplaceFileW, as
   // Wine has it, moves the old file aside and deletes it before the new one takes its name.
   BOOL done = MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
   if (!done)
      errno = errno_of(GetLastError());
   return done ? -1 : 0;
}

int cut_where_written(FILE *f) { return _chsize_s(_fileno(f), _ftelli64(f)) == 0 ? -1 : 0; }

int flush_to_disk(FILE *f) { return _commit(_fileno(f)) == 0 ? -1 : 0; }

// The folder part of `path` in place: "." for a bare name, the drive's root for a file at it.
static void keep_folder(char *path)
{
   char *slash = strrchr(path, '\\');
   char *forward = strrchr(path, '/');
   if (forward && (!slash || forward > slash))
      slash = forward;
   if (!slash)
      strcpy(path, ".");
   else if (slash == path || (slash == path + 2 && path[1] == ':'))
      slash[1] = '\0';
   else
      *slash = '\0';
}

// The tests of begin_replacement that can be made beforehand. Whether a folder's permissions let a
// file be made in it only the save tells.
int replacement_refused(const char *name)
{
   char path[FILE_PATH_BYTES];
   wchar_t wide[FILE_PATH_BYTES];
   if (!copy_path(path, name, FILE_PATH_BYTES) || !widen(name, wide))
      return ENAMETOOLONG;

   DWORD attributes = GetFileAttributesW(wide);
   int exists = attributes != INVALID_FILE_ATTRIBUTES ? -1 : 0;
   if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return EISDIR;
   if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
      return EACCES;
   if (exists)
      resolve_links(path, FILE_PATH_BYTES);

   keep_folder(path);
   if (!widen(path, wide))
      return ENAMETOOLONG;
   DWORD folder = GetFileAttributesW(wide);
   if (folder == INVALID_FILE_ATTRIBUTES)
      return errno_of(GetLastError());
   if (!(folder & FILE_ATTRIBUTE_DIRECTORY))
      return ENOTDIR;
   return 0;
}

// Every copy of the game that writes into a folder meets the same mutex: the one named after the
// folder's full path, in lower case as Windows compares names.
static int name_lock(const char *name, wchar_t *lock_name)
{
   char folder[FILE_PATH_BYTES];
   wchar_t wide[FILE_PATH_BYTES];
   wchar_t full[FILE_PATH_BYTES];
   if (!copy_path(folder, name, FILE_PATH_BYTES))
      return 0;
   resolve_links(folder, FILE_PATH_BYTES);
   keep_folder(folder);
   if (!widen(folder, wide))
      return 0;
   DWORD length = GetFullPathNameW(wide, FILE_PATH_BYTES, full, nullptr);
   if (length == 0 || length >= FILE_PATH_BYTES)
      return 0;
   CharLowerW(full);
   unsigned long long hash = HASH_BASIS;
   for (const wchar_t *c = full; *c; c++) {
      hash ^= static_cast<unsigned long long>(*c);
      hash *= HASH_PRIME;
   }
   // The session's namespace: the copies that share a player's folders run in the player's session.
   swprintf(lock_name, LOCK_NAME_CHARS, L"Local\\mines-folder-%016llx", hash);
   return -1;
}

int lock_folder_of(folder_lock *lock, const char *name)
{
   lock->handle = -1;
   wchar_t lock_name[LOCK_NAME_CHARS];
   if (!name_lock(name, lock_name))
      return 0;
   HANDLE mutex = CreateMutexW(nullptr, FALSE, lock_name);
   if (!mutex)
      return 0;
   DWORD result = WaitForSingleObject(mutex, LOCK_WAIT_MS);
   // A copy that ended while it held the lock leaves it abandoned, and free.
   if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
      lock->handle = reinterpret_cast<intptr_t>(mutex);
      return -1;
   }
   CloseHandle(mutex);
   return 0;
}

void unlock_folder(folder_lock *lock)
{
   if (lock->handle != -1) {
      HANDLE mutex = reinterpret_cast<HANDLE>(lock->handle);
      ReleaseMutex(mutex);
      CloseHandle(mutex);
   }
   lock->handle = -1;
}
