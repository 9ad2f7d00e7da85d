#include "png_file.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>

static constexpr int PNG_DEPTH = 8;
static constexpr int RGBA_BYTES = 4;

namespace {
struct file_closer {
   void operator()(FILE *f) const { fclose(f); }
};
}   // namespace

// libpng reports its errors by longjmp, so nothing here may own memory that needs a destructor
// between png_create_write_struct and the end of writing.
static int write_rows(FILE *f, int w, int h, const std::vector<png_bytep> &rows)
{
   png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
   if (!png)
      return -1;
   png_infop info = png_create_info_struct(png);
   if (!info || setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      return -1;
   }
   png_init_io(png, f);
   png_set_compression_level(png, 9);
   // No time or text chunks: the same pixels always give the same bytes.
   png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), PNG_DEPTH,
                PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                PNG_FILTER_TYPE_DEFAULT);
   png_write_info(png, info);
   png_write_image(png, const_cast<png_bytepp>(rows.data()));
   png_write_end(png, nullptr);
   png_destroy_write_struct(&png, &info);
   return 0;
}

int write_png(const char *path, int w, int h, const std::vector<uint8_t> &rgba)
{
   if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * RGBA_BYTES)
      return -1;

   std::vector<png_bytep> rows(static_cast<size_t>(h));
   for (int y = 0; y < h; y++)
      rows[y] = const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * w * RGBA_BYTES);

   std::unique_ptr<FILE, file_closer> f(fopen(path, "wb"));
   if (!f)
      return -1;
   int failed = write_rows(f.get(), w, h, rows);
   failed = fclose(f.release()) != 0 || failed;
   return failed ? -1 : 0;
}
