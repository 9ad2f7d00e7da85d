#include "png_file.h"

#include <array>
#include <cstdio>

static constexpr uint32_t CRC_POLYNOMIAL = 0xEDB88320u;
static constexpr uint32_t ADLER_MODULUS = 65521u;
static constexpr size_t STORED_BLOCK_MAX = 65535;   // a stored deflate block holds at most this
static constexpr uint8_t PNG_DEPTH = 8;
static constexpr uint8_t PNG_RGBA = 6;
static constexpr int RGBA_BYTES = 4;

static constexpr std::array<uint32_t, 256> crc_table = [] {
   std::array<uint32_t, 256> table{};
   for (uint32_t n = 0; n < 256; n++) {
      uint32_t c = n;
      for (int k = 0; k < 8; k++)
         c = (c & 1) ? CRC_POLYNOMIAL ^ (c >> 1) : c >> 1;
      table[n] = c;
   }
   return table;
}();

static uint32_t crc32(const std::vector<uint8_t> &bytes)
{
   uint32_t c = 0xFFFFFFFFu;
   for (uint8_t b : bytes)
      c = crc_table[(c ^ b) & 0xFF] ^ (c >> 8);
   return c ^ 0xFFFFFFFFu;
}

static uint32_t adler32(const std::vector<uint8_t> &bytes)
{
   uint32_t a = 1, b = 0;
   for (uint8_t byte : bytes) {
      a = (a + byte) % ADLER_MODULUS;
      b = (b + a) % ADLER_MODULUS;
   }
   return (b << 16) | a;
}

static void put_u32(std::vector<uint8_t> &out, uint32_t v)
{
   for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<uint8_t>(v >> shift));
}

static void put_chunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data)
{
   put_u32(out, static_cast<uint32_t>(data.size()));
   std::vector<uint8_t> typed(type, type + 4);
   typed.insert(typed.end(), data.begin(), data.end());
   out.insert(out.end(), typed.begin(), typed.end());
   put_u32(out, crc32(typed));
}

// A zlib stream of stored blocks: no compression, so no deflate coder is needed.
static std::vector<uint8_t> zlib_stored(const std::vector<uint8_t> &raw)
{
   std::vector<uint8_t> z = {0x78, 0x01};
   size_t pos = 0;
   do {
      size_t len = raw.size() - pos < STORED_BLOCK_MAX ? raw.size() - pos : STORED_BLOCK_MAX;
      int last = pos + len == raw.size();
      z.push_back(static_cast<uint8_t>(last ? 1 : 0));
      z.push_back(static_cast<uint8_t>(len & 0xFF));
      z.push_back(static_cast<uint8_t>(len >> 8));
      z.push_back(static_cast<uint8_t>(~len & 0xFF));
      z.push_back(static_cast<uint8_t>((~len >> 8) & 0xFF));
      z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + len));
      pos += len;
   } while (pos < raw.size());
   put_u32(z, adler32(raw));
   return z;
}

int write_png(const char *path, int w, int h, const std::vector<uint8_t> &rgba)
{
   if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * RGBA_BYTES)
      return -1;

   std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
   std::vector<uint8_t> header;
   put_u32(header, static_cast<uint32_t>(w));
   put_u32(header, static_cast<uint32_t>(h));
   header.insert(header.end(), {PNG_DEPTH, PNG_RGBA, 0, 0, 0});
   put_chunk(out, "IHDR", header);

   // Each row starts with filter type 0 (none).
   std::vector<uint8_t> raw;
   size_t row_bytes = static_cast<size_t>(w) * RGBA_BYTES;
   raw.reserve((row_bytes + 1) * h);
   for (int y = 0; y < h; y++) {
      raw.push_back(0);
      auto row = rgba.begin() + static_cast<long>(row_bytes * y);
      raw.insert(raw.end(), row, row + static_cast<long>(row_bytes));
   }
   put_chunk(out, "IDAT", zlib_stored(raw));
   put_chunk(out, "IEND", {});

   FILE *f = fopen(path, "wb");
   if (!f)
      return -1;
   int ok = fwrite(out.data(), 1, out.size(), f) == out.size();
   ok = fclose(f) == 0 && ok;
   return ok ? 0 : -1;
}
