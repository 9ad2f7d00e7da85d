#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game_state.h"
#include "platform/datafile.h"
#include "program/game_data.h"
#include "resources.h"
#include "test_support.h"

namespace {

const std::string built = read_file(MINES_GAME_DAT);

// Each check against the game's own catalogue, as start-up makes it.
int whole(const char *path) { return datafile_is_whole(path, game_dat_objects.data(), OBJ_COUNT); }
int matches(DATAFILE *data) { return catalogue_matches(data, game_dat_objects.data(), OBJ_COUNT); }
DATAFILE *load(const char *path) { return load_game_data(path, game_dat_objects.data(), OBJ_COUNT); }

// A file that would crash Allegro's loader or the game's first use of it must be refused.
TEST(datafile_check, the_built_file_loads_and_matches_the_catalogue)
{
   ASSERT_GT(built.size(), 0u);
   EXPECT_TRUE(whole(MINES_GAME_DAT));
   DATAFILE *data = load(MINES_GAME_DAT);
   ASSERT_NE(data, nullptr);
   EXPECT_TRUE(matches(data));
   unload_datafile(data);
}

TEST(datafile_check, cut_garbage_empty_and_missing_files_are_refused)
{
   std::vector<std::string> damaged = {
       "",
       "slh.",
       "slh.ALL.",
       std::string(4000, 'x'),
       built.substr(0, 50),
       built.substr(0, 500),
       built.substr(0, built.size() / 3),
       built.substr(0, built.size() / 2),
       built.substr(0, built.size() - 1),
   };
   for (size_t i = 0; i < damaged.size(); i++) {
      write_file("damaged.dat", damaged[i]);
      EXPECT_EQ(load("damaged.dat"), nullptr) << "case " << i << ", " << damaged[i].size() << " bytes";
   }
   EXPECT_EQ(load("no-such-file.dat"), nullptr);
}

TEST(datafile_check, a_file_with_fewer_objects_is_refused)
{
   // The object count follows the two magic words.
   std::string fewer = built;
   ASSERT_EQ(fewer.substr(0, 8), "slh.ALL.");
   fewer[11] = static_cast<char>(OBJ_COUNT - 1);
   write_file("fewer.dat", fewer);
   EXPECT_EQ(load("fewer.dat"), nullptr);
}

TEST(datafile_check, objects_after_the_catalogue_are_left_alone)
{
   // One more object, a four-byte data chunk, after the last picture.
   std::string more = built;
   more[11] = static_cast<char>(OBJ_COUNT + 1);
   more += std::string("DATA\0\0\0\4\0\0\0\4more", 16);
   write_file("more.dat", more);
   DATAFILE *data = load("more.dat");
   ASSERT_NE(data, nullptr);
   EXPECT_EQ(data[OBJ_COUNT].type, DAT_DATA);
   EXPECT_EQ(data[OBJ_COUNT].size, 4);
   unload_datafile(data);
}

TEST(datafile_check, objects_announced_but_missing_or_parsed_past_the_catalogue_are_refused)
{
   // Allegro reads as many objects as the count says and parses pictures, whatever their place.
   std::string more = built;
   more[11] = static_cast<char>(OBJ_COUNT + 1);
   std::string last_picture = built.substr(built.rfind("BMP "));
   struct further_case {
      const char *what;
      std::string content;
   } cases[] = {
       {"nothing after the last picture", more},
       {"a picture after the last one", more + last_picture},
       {"a data chunk cut short", more + std::string("DATA\0\0\0\x10\0\0\0\x10more", 16)},
       {"a data chunk stored packed", more + std::string("DATA\0\0\0\x10\0\0\0\4more", 16)},
   };
   for (const further_case &c : cases) {
      write_file("further.dat", c.content);
      EXPECT_EQ(load("further.dat"), nullptr) << c.what;
   }
}

// Big-endian words as the datafile stores them, and object chunks stored unpacked.
std::string be16(unsigned v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }
std::string chunk_head(int kind, size_t size)
{
   std::string stored = be32(static_cast<unsigned>(size));
   return be32(static_cast<unsigned>(kind)) + stored + stored;
}
std::string chunk(int kind, const std::string &content) { return chunk_head(kind, content.size()) + content; }

// The built file with its palette cut to its first `bytes` bytes.
std::string with_palette_of(size_t bytes)
{
   const std::string head = chunk_head(DAT_PALETTE, sizeof(PALETTE));
   size_t at = built.find(head);
   if (at == std::string::npos)
      return "";
   size_t content = at + head.size();
   return built.substr(0, at) + chunk(DAT_PALETTE, built.substr(content, bytes)) +
          built.substr(content + sizeof(PALETTE));
}

// The built file with its first picture's second size word as a packed chunk has it: negative.
std::string with_first_picture_packed()
{
   const catalogue_entry &first = catalogue[0];
   const size_t size = 3 * 2 + static_cast<size_t>(first.w) * first.h;   // depth, width, height, pixels
   const std::string head = chunk_head(DAT_BITMAP, size);
   size_t at = built.find(head);
   if (at == std::string::npos)
      return "";
   std::string packed = built;
   packed.replace(at + head.size() - 4, 4, be32(static_cast<unsigned>(-static_cast<long>(size))));
   return packed;
}

// The built file with a property of `size` bytes, and no content, ahead of the first object's own.
std::string with_empty_property_of(unsigned size)
{
   const size_t objects = 12;   // after the two magic words and the count
   return built.substr(0, objects) + be32(DAT_PROPERTY) + be32(DAT_NAME) + be32(size) + built.substr(objects);
}

TEST(datafile_check, what_the_loader_would_misread_is_refused_before_it_reads)
{
   // Each object announces more than its chunk holds: let through, the loader would read past the
   // end of the file (and run the hicolour sprite's runs over the heap, or crash on the nested
   // file), and the game would read a short palette past the end of its block. A picture marked
   // packed would be unpacked from bytes that were never packed, and a property of size -1 has the
   // loader write a byte before the block it allocates for the property.
   std::string one_more = built;
   one_more[11] = static_cast<char>(OBJ_COUNT + 1);
   const std::string picture_head = be16(8) + be16(20) + be16(20);   // depth, width, height
   struct parsed_kind {
      const char *what;
      int kind;
      std::string content;
   } kinds[] = {
       {"a picture without its pixels", DAT_BITMAP, picture_head},
       {"a hicolour run-length sprite without its runs", DAT_RLE_SPRITE,
        be16(16) + be16(20) + be16(20) + be32(800)},
       {"a compiled sprite without its pixels", DAT_C_SPRITE, picture_head},
       {"a planar compiled sprite without its pixels", DAT_XC_SPRITE, picture_head},
       {"a font whose range of 95 glyphs holds none", DAT_FONT,
        be16(0) + be16(1) + "\1" + be32(' ') + be32('~')},
       {"a sound of 1000 samples holding none", DAT_SAMPLE, be16(8) + be16(22050) + be32(1000)},
       {"a tune whose first track holds none of its 1000 bytes", DAT_MIDI, be16(120) + be32(1000)},
       {"a nested file announcing an object it does not hold", DAT_FILE, be32(1)},
   };
   struct walk_case {
      std::string what, refused, taken;   // `taken` differs only in what the walk looks at
   };
   std::vector<walk_case> cases;
   for (const parsed_kind &k : kinds)
      cases.push_back({k.what, one_more + chunk(k.kind, k.content), one_more + chunk(DAT_DATA, k.content)});
   cases.push_back({"a palette of three bytes a colour", with_palette_of(PAL_SIZE * 3),
                    with_palette_of(sizeof(PALETTE))});
   cases.push_back({"a picture stored packed", with_first_picture_packed(), built});
   // A size word of ff ff ff ff reads as -1 where long has 32 bits; with 64 only the end of the file does.
   cases.push_back({"a property of size -1", with_empty_property_of(0xFFFFFFFF), with_empty_property_of(0)});
   cases.push_back({"a data chunk cut in its size", one_more + be32(DAT_DATA) + std::string(1, '\0'),
                    one_more + chunk(DAT_DATA, "")});

   for (const walk_case &c : cases) {
      SCOPED_TRACE(c.what);
      ASSERT_FALSE(c.refused.empty());
      write_file("parsed.dat", c.refused);
      EXPECT_FALSE(whole("parsed.dat")) << "Allegro's loader must never see it";
      write_file("parsed.dat", c.taken);
      DATAFILE *data = load("parsed.dat");
      EXPECT_NE(data, nullptr) << "the same bytes as plain data, or whole, load";
      unload_datafile(data);
   }
}

TEST(datafile_check, an_object_of_another_kind_or_size_fails_the_catalogue)
{
   std::vector<DATAFILE> copy(game_data, game_data + OBJ_COUNT + 1);
   ASSERT_TRUE(matches(copy.data()));

   struct odd_picture {
      const char *what;
      int depth, w, h;
   } odd_pictures[] = {{"too narrow", 8, 19, 20}, {"too low", 8, 20, 19}, {"too deep", 16, 20, 20}};
   for (const odd_picture &t : odd_pictures) {
      BITMAP *odd = create_bitmap_ex(t.depth, t.w, t.h);
      ASSERT_NE(odd, nullptr) << t.what;
      copy[OBJ_CELL_COVERED].dat = odd;
      EXPECT_FALSE(matches(copy.data())) << t.what;
      destroy_bitmap(odd);
   }

   BITMAP *odd = create_bitmap(19, 20);
   copy[OBJ_CELL_COVERED] = game_data[OBJ_CELL_COVERED];
   copy[OBJ_PALETTE].type = DAT_BITMAP;
   copy[OBJ_PALETTE].dat = odd;
   EXPECT_FALSE(matches(copy.data()));

   copy[OBJ_PALETTE] = game_data[OBJ_PALETTE];
   copy[OBJ_COUNT - 1].type = DAT_END;
   EXPECT_FALSE(matches(copy.data()));

   destroy_bitmap(odd);
}

}   // namespace
