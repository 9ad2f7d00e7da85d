// The play field's costs: a full repaint against the blit floor, the deepest flood, the slowest placement.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "board/opening.h"
#include "game/game.h"
#include "game_state.h"
#include "geometry.h"
#include "layout.h"

namespace {

// The largest field, which only the widest mode shows whole, and that mode's back buffer.
constexpr int LARGEST_COLS = widest_mode().most_cols;
constexpr int LARGEST_ROWS = widest_mode().most_rows;
constexpr int BUFFER_W = widest_mode().screen_w;
constexpr int BUFFER_H = widest_mode().screen_h;

// Allegro without a display, game.dat and a back buffer of the largest mode, once per run.
void start_library()
{
   static int started = 0;
   if (started)
      return;
   started = -1;
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
      fprintf(stderr, "Allegro could not start\n");
      exit(1);
   }
   set_color_conversion(COLORCONV_NONE);
   game_data = load_datafile(MINES_GAME_DAT);
   if (!game_data) {
      fprintf(stderr, "cannot load %s\n", MINES_GAME_DAT);
      exit(1);
   }
   screen_w = BUFFER_W;
   screen_h = BUFFER_H;
   back_buffer = create_bitmap(BUFFER_W, BUFFER_H);
   clear_bitmap(back_buffer);
}

void largest_field(int mines)
{
   cols = LARGEST_COLS;
   rows = LARGEST_ROWS;
   mine_total = mines;
   level = LEVEL_CUSTOM;   // a custom win keeps no record, so no dialog opens
   game_lost = game_won = 0;
}

// A game under way: about a fifth mines, some flags and question marks, a third of it open.
void mid_game_board()
{
   largest_field(LARGEST_COLS * LARGEST_ROWS / 5);
   create_board();
   for (int c = 0; c < cols; c++)
      for (int r = 0; r < rows; r++) {
         int spot = (c * 7 + r * 13) % 9;
         if (board_map[c][r] == MAP_MINE)
            board_mask[c][r] = spot == 0 ? MASK_FLAG : MASK_COVERED;
         else if (spot < 3)
            board_mask[c][r] = board_map[c][r];
         else if (spot == 3)
            board_mask[c][r] = MASK_QUESTION;
      }
}

// The repaint beside one blit of the same window area: the memory-bound floor.
void BM_redraw_field_against_one_blit(benchmark::State &state)
{
   start_library();
   mid_game_board();
   BITMAP *window = create_bitmap(window_right() + 1, window_bottom() + 1);
   clear_to_color(window, 1);
   double redraw_seconds = 0;
   double blit_seconds = 0;

   for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      redraw_field();
      auto t1 = std::chrono::steady_clock::now();
      blit(window, back_buffer, 0, 0, 0, 0, window->w, window->h);
      auto t2 = std::chrono::steady_clock::now();
      benchmark::ClobberMemory();
      redraw_seconds += std::chrono::duration<double>(t1 - t0).count();
      blit_seconds += std::chrono::duration<double>(t2 - t1).count();
      state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
   }
   state.counters["blit_us"] = benchmark::Counter(blit_seconds * 1e6 / state.iterations());
   state.counters["ratio"] = benchmark::Counter(redraw_seconds / blit_seconds);
   destroy_bitmap(window);
   release_board();
}
BENCHMARK(BM_redraw_field_against_one_blit)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_flood_open_mine_free_largest_field(benchmark::State &state)
{
   start_library();
   largest_field(1);
   create_board();
   for (auto _ : state) {
      state.PauseTiming();
      for (int c = 0; c < cols; c++)
         for (int r = 0; r < rows; r++) {
            board_map[c][r] = 0;
            board_mask[c][r] = MASK_COVERED;
         }
      state.ResumeTiming();
      flood_open(0, 0);
      benchmark::DoNotOptimize(board_mask[cols - 1][rows - 1]);
   }
   release_board();
}
BENCHMARK(BM_flood_open_mine_free_largest_field)->Unit(benchmark::kMicrosecond);

void BM_create_board_wholly_mines_largest_field(benchmark::State &state)
{
   start_library();
   largest_field(LARGEST_COLS * LARGEST_ROWS);
   for (auto _ : state) {
      create_board();
      benchmark::DoNotOptimize(board_map[0][0]);
   }
   release_board();
}
BENCHMARK(BM_create_board_wholly_mines_largest_field)->Unit(benchmark::kMicrosecond);

}   // namespace

BENCHMARK_MAIN();
