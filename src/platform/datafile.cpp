#include "platform/datafile.h"

#include <array>

// Allegro's own loader crashes on a cut or foreign file, so we walk its chunks first.

static constexpr int BITMAP_HEADER_BYTES = 6;                   // depth, width and height, 16 bits each
static constexpr long PALETTE_BYTES = PAL_SIZE * sizeof(RGB);   // dat stores each entry in four bytes
static constexpr int PICTURE_DEPTH = 8;

static int skip_bytes(PACKFILE *f, long count)
{
   static char sink[4096];
   while (count > 0) {
      long part = count < static_cast<long>(sizeof sink) ? count : static_cast<long>(sizeof sink);
      if (pack_fread(sink, part, f) != part)
         return 0;
      count -= part;
   }
   return -1;
}

// One object chunk: its stored size must match what it is expected to hold.
static int object_is_whole(PACKFILE *f, const datafile_object &want, int type)
{
   long size = pack_mgetl(f);
   long stored = pack_mgetl(f);

   if (type != want.type || size != stored)   // our pictures are stored uncompressed
      return 0;

   if (type == DAT_PALETTE)
      return (size == PALETTE_BYTES && skip_bytes(f, size)) ? -1 : 0;

   if (size != BITMAP_HEADER_BYTES + static_cast<long>(want.w) * want.h)
      return 0;
   int depth = pack_mgetw(f);
   int w = pack_mgetw(f);
   int h = pack_mgetw(f);
   if (depth != PICTURE_DEPTH || w != want.w || h != want.h)
      return 0;
   return skip_bytes(f, size - BITMAP_HEADER_BYTES);
}

// Past those expected an object is left alone, as long as Allegro keeps it as plain bytes: the
// loaders of pictures, fonts, sounds and nested files would parse it unchecked.
static constexpr std::array<int, 11> PARSED_KINDS = {DAT_FILE,      DAT_BITMAP,  DAT_RLE_SPRITE, DAT_C_SPRITE,
                                                     DAT_XC_SPRITE, DAT_PALETTE, DAT_FONT,       DAT_SAMPLE,
                                                     DAT_MIDI,      DAT_PATCH,   DAT_FLI};

static int further_object_is_whole(PACKFILE *f, int type)
{
   for (int parsed : PARSED_KINDS)
      if (type == parsed)
         return 0;
   long size = pack_mgetl(f);
   long stored = pack_mgetl(f);
   return (size >= 0 && size == stored && skip_bytes(f, size)) ? -1 : 0;
}

int datafile_is_whole(const char *path, const datafile_object *expected, int count)
{
   PACKFILE *f = pack_fopen(path, F_READ_PACKED);
   if (!f)
      return 0;

   int whole = pack_mgetl(f) == DAT_MAGIC ? -1 : 0;
   long objects = whole ? pack_mgetl(f) : 0;
   if (objects < count)
      whole = 0;

   // Every object the file announces must be there: Allegro reads as many as it says.
   for (long index = 0; whole && index < objects;) {
      long type = pack_mgetl(f);
      if (pack_feof(f) || pack_ferror(f)) {
         whole = 0;
      }
      else if (type == DAT_PROPERTY) {
         pack_mgetl(f);   // the property's own type
         long size = pack_mgetl(f);
         whole = (size >= 0 && skip_bytes(f, size)) ? -1 : 0;
      }
      else {
         whole = index < count ? object_is_whole(f, expected[index], static_cast<int>(type))
                               : further_object_is_whole(f, static_cast<int>(type));
         index++;
      }
   }

   pack_fclose(f);
   return whole;
}

int catalogue_matches(DATAFILE *data, const datafile_object *expected, int count)
{
   for (int index = 0; index < count; index++) {
      if (data[index].type == DAT_END || data[index].type != expected[index].type)
         return 0;
      if (data[index].type == DAT_BITMAP) {
         BITMAP *bmp = static_cast<BITMAP *>(data[index].dat);
         if (bitmap_color_depth(bmp) != PICTURE_DEPTH || bmp->w != expected[index].w ||
             bmp->h != expected[index].h)
            return 0;
      }
   }
   return -1;
}

DATAFILE *load_game_data(const char *path, const datafile_object *expected, int count)
{
   if (!exists(path) || !datafile_is_whole(path, expected, count))
      return nullptr;

   DATAFILE *data = load_datafile(path);
   if (data && !catalogue_matches(data, expected, count)) {
      unload_datafile(data);
      return nullptr;
   }
   return data;
}
