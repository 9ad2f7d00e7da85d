// What both fuzz targets do around each input: a folder of their own, the input as a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// The files a target writes go to a fresh temporary folder, never the developer's own.
inline int enter_scratch_folder()
{
   std::string folder = (std::filesystem::temp_directory_path() / "mines-fuzz-XXXXXX").string();
   return mkdtemp(folder.data()) && chdir(folder.c_str()) == 0 ? -1 : 0;
}

// The input bytes as the file `name`, which the game then reads as it would its own.
inline int write_input(const char *name, const uint8_t *data, size_t size)
{
   FILE *f = fopen(name, "wb");
   if (!f)
      return 0;
   int whole = fwrite(data, 1, size, f) == size;
   whole = fclose(f) == 0 && whole;
   return whole ? -1 : 0;
}
