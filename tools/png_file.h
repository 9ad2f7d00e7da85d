// A minimal PNG writer: 8-bit RGBA, stored (uncompressed) deflate blocks.
#pragma once

#include <cstdint>
#include <vector>

// `rgba` holds w * h pixels of four bytes, row by row from the top; 0 on success, -1 on failure.
int write_png(const char *path, int w, int h, const std::vector<uint8_t> &rgba);
