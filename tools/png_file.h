// PNG files through libpng: 8-bit RGBA, compressed as tightly as zlib goes.
#pragma once

#include <cstdint>
#include <vector>

// `rgba` holds w * h pixels of four bytes, row by row from the top; 0 on success, -1 on failure.
int write_png(const char *path, int w, int h, const std::vector<uint8_t> &rgba);
