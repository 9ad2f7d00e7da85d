#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game_state.h"
#include "platform/datafile.h"
#include "resources.h"
#include "test_support.h"

namespace {

const std::string built = read_file(MINES_GAME_DAT);

// A file that would crash Allegro's loader or the game's first use of it must be refused.
TEST(datafile_check, the_built_file_loads_and_matches_the_catalogue)
{
   ASSERT_GT(built.size(), 0u);
   EXPECT_TRUE(datafile_is_whole(MINES_GAME_DAT));
   DATAFILE *data = load_game_data(MINES_GAME_DAT);
   ASSERT_NE(data, nullptr);
   EXPECT_TRUE(catalogue_matches(data));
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
      EXPECT_EQ(load_game_data("damaged.dat"), nullptr)
          << "case " << i << ", " << damaged[i].size() << " bytes";
   }
   EXPECT_EQ(load_game_data("no-such-file.dat"), nullptr);
}

TEST(datafile_check, a_file_with_fewer_objects_is_refused)
{
   // The object count follows the two magic words.
   std::string fewer = built;
   ASSERT_EQ(fewer.substr(0, 8), "slh.ALL.");
   fewer[11] = static_cast<char>(OBJ_COUNT - 1);
   write_file("fewer.dat", fewer);
   EXPECT_EQ(load_game_data("fewer.dat"), nullptr);
}

TEST(datafile_check, objects_after_the_catalogue_are_left_alone)
{
   // One more object, a four-byte data chunk, after the last picture.
   std::string more = built;
   more[11] = static_cast<char>(OBJ_COUNT + 1);
   more += std::string("DATA\0\0\0\4\0\0\0\4more", 16);
   write_file("more.dat", more);
   DATAFILE *data = load_game_data("more.dat");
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
      EXPECT_EQ(load_game_data("further.dat"), nullptr) << c.what;
   }
}

TEST(datafile_check, an_object_of_another_kind_or_size_fails_the_catalogue)
{
   std::vector<DATAFILE> copy(game_data, game_data + OBJ_COUNT + 1);
   ASSERT_TRUE(catalogue_matches(copy.data()));

   struct odd_picture {
      const char *what;
      int depth, w, h;
   } odd_pictures[] = {{"too narrow", 8, 19, 20}, {"too low", 8, 20, 19}, {"too deep", 16, 20, 20}};
   for (const odd_picture &t : odd_pictures) {
      BITMAP *odd = create_bitmap_ex(t.depth, t.w, t.h);
      ASSERT_NE(odd, nullptr) << t.what;
      copy[OBJ_CELL_COVERED].dat = odd;
      EXPECT_FALSE(catalogue_matches(copy.data())) << t.what;
      destroy_bitmap(odd);
   }

   BITMAP *odd = create_bitmap(19, 20);
   copy[OBJ_CELL_COVERED] = game_data[OBJ_CELL_COVERED];
   copy[OBJ_PALETTE].type = DAT_BITMAP;
   copy[OBJ_PALETTE].dat = odd;
   EXPECT_FALSE(catalogue_matches(copy.data()));

   copy[OBJ_PALETTE] = game_data[OBJ_PALETTE];
   copy[OBJ_COUNT - 1].type = DAT_END;
   EXPECT_FALSE(catalogue_matches(copy.data()));

   destroy_bitmap(odd);
}

}   // namespace
