#include "icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "art_palette.h"
#include "png_file.h"

static constexpr std::array<int, 8> icon_sizes = {16, 22, 24, 32, 48, 64, 128, 256};
static constexpr int SAMPLES = 4;   // per pixel and axis, for smooth edges
// The icon the game's own window carries under X11, where a mask is either on or off.
static constexpr int WINDOW_ICON = 48;
static constexpr uint8_t OPAQUE_FROM = 128;

// The face in units of its radius, centred at the origin, y growing downwards.
static constexpr double EYE_X = 0.34, EYE_Y = -0.26, EYE_RX = 0.11, EYE_RY = 0.17;
static constexpr double SMILE_Y = -0.08, SMILE_R = 0.55;
static constexpr double SMILE_FROM = 0.30, SMILE_TO = 2.84;   // radians, below the centre

struct colour {
   double r, g, b, a;
};

static colour from_palette(const RGB *pal, int index)
{
   const RGB &c = pal[index];
   return {eight_bit_level(c.r) / 255.0, eight_bit_level(c.g) / 255.0, eight_bit_level(c.b) / 255.0, 1.0};
}

static colour mix(const colour &a, const colour &b, double t)
{
   return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0};
}

// Distance from (x, y) to the smile's arc, with round ends.
static double smile_distance(double x, double y)
{
   double dy = y - SMILE_Y;
   double angle = std::atan2(dy, x);
   if (angle >= SMILE_FROM && angle <= SMILE_TO)
      return std::fabs(std::hypot(x, dy) - SMILE_R);
   double ends[2] = {SMILE_FROM, SMILE_TO};
   double best = 1e9;
   for (double end : ends)
      best = std::min(best, std::hypot(x - SMILE_R * std::cos(end), dy - SMILE_R * std::sin(end)));
   return best;
}

// What the face shows at a point given in units of its radius; transparent outside.
static colour face_sample(double x, double y, double stroke, const RGB *pal)
{
   double d = std::hypot(x, y);
   colour ink = from_palette(pal, ART_INK);
   if (d > 1.0)
      return {0, 0, 0, 0};
   if (d > 1.0 - stroke)
      return ink;
   double ex = std::fabs(x) - EYE_X, ey = y - EYE_Y;
   if ((ex * ex) / (EYE_RX * EYE_RX) + (ey * ey) / (EYE_RY * EYE_RY) <= 1.0)
      return ink;
   if (smile_distance(x, y) <= stroke * 0.75)
      return ink;

   // Lit from the top left: a soft highlight and a darker rim at the bottom right.
   colour face = from_palette(pal, ART_FACE);
   double rim = std::hypot(x + 0.25, y + 0.25) / 1.25;
   colour shaded = mix(face, from_palette(pal, ART_FACE_SHADE), std::pow(std::min(rim, 1.0), 3.0));
   double glow = std::hypot((x + 0.4) / 0.3, (y + 0.62) / 0.14);
   if (glow < 1.0)
      shaded = mix(shaded, from_palette(pal, ART_FACE_LIGHT), (1.0 - glow) * 0.9);
   return shaded;
}

// At the smallest size smooth edges only blur, so that face is drawn pixel by pixel.
static constexpr int SMALL_ICON = 16;
// clang-format off
static const char *const small_face[SMALL_ICON] = {
   ".....######.....",
   "...##yyyyyy##...",
   "..#yllyyyyyyy#..",
   ".#yllyyyyyyyyy#.",
   ".#yyyyyyyyyyyy#.",
   "#yyyy#yyyy#yyyy#",
   "#yyyy#yyyy#yyyy#",
   "#yyyyyyyyyyyyyy#",
   "#yyyyyyyyyyyyys#",
   "#yy#yyyyyyyy#ys#",
   "#yyy#yyyyyy#yys#",
   ".#yyy######yys#.",
   ".#yyyyyyyyyyss#.",
   "..#yyyyyyysss#..",
   "...##ssssss##...",
   ".....######.....",
};
// clang-format on

static std::vector<uint8_t> draw_small_face(const RGB *pal)
{
   std::vector<uint8_t> rgba;
   for (const char *row : small_face) {
      for (const char *c = row; *c; c++) {
         int index = *c == '#' ? ART_INK : *c == 'l' ? ART_FACE_LIGHT : *c == 's' ? ART_FACE_SHADE : ART_FACE;
         const RGB &p = pal[index];
         uint8_t alpha = *c == '.' ? 0 : 255;
         rgba.insert(rgba.end(), {eight_bit_level(p.r), eight_bit_level(p.g), eight_bit_level(p.b), alpha});
      }
   }
   return rgba;
}

static std::vector<uint8_t> render_face(int size, const RGB *pal)
{
   if (size == SMALL_ICON)
      return draw_small_face(pal);

   // Keep the outline at least one pixel wide on the smallest icons.
   double radius = size / 2.0 - 0.5;
   double stroke = std::max(1.0 / radius, 0.075);
   std::vector<uint8_t> rgba;
   rgba.reserve(static_cast<size_t>(size) * size * 4);
   for (int py = 0; py < size; py++) {
      for (int px = 0; px < size; px++) {
         double r = 0, g = 0, b = 0, a = 0;
         for (int sy = 0; sy < SAMPLES; sy++) {
            for (int sx = 0; sx < SAMPLES; sx++) {
               double x = (px + (sx + 0.5) / SAMPLES - size / 2.0) / radius;
               double y = (py + (sy + 0.5) / SAMPLES - size / 2.0) / radius;
               colour c = face_sample(x, y, stroke, pal);
               r += c.r * c.a;
               g += c.g * c.a;
               b += c.b * c.a;
               a += c.a;
            }
         }
         auto level = [](double v) {
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
         };
         double n = SAMPLES * SAMPLES;
         rgba.insert(rgba.end(), {level(a > 0 ? r / a : 0), level(a > 0 ? g / a : 0),
                                  level(a > 0 ? b / a : 0), level(a / n)});
      }
   }
   return rgba;
}

// XPM is C source: the game includes this file and hands the array to Allegro.
static int write_xpm(const std::string &path, int size, const std::vector<uint8_t> &rgba)
{
   static constexpr char symbols[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
   static constexpr int symbol_count = sizeof symbols - 1;
   static constexpr char see_through[] = "  ";

   // Colours are numbered in the order of their first pixel.
   std::map<uint32_t, int> numbers;
   std::vector<uint32_t> colours;
   for (size_t i = 0; i < rgba.size(); i += 4) {
      if (rgba[i + 3] < OPAQUE_FROM)
         continue;
      uint32_t rgb = static_cast<uint32_t>(rgba[i]) << 16 | rgba[i + 1] << 8 | rgba[i + 2];
      if (numbers.emplace(rgb, static_cast<int>(colours.size())).second)
         colours.push_back(rgb);
   }
   if (colours.size() >= static_cast<size_t>(symbol_count) * symbol_count)
      return -1;
   auto code = [](int n) { return std::string{symbols[n / symbol_count], symbols[n % symbol_count]}; };

   FILE *f = fopen(path.c_str(), "w");
   if (!f)
      return -1;
   fprintf(f, "/* XPM */\nstatic const char *mines_icon_xpm[] = {\n");
   fprintf(f, "\"%d %d %zu 2\",\n", size, size, colours.size() + 1);
   fprintf(f, "\"%s c None\",\n", see_through);
   for (size_t n = 0; n < colours.size(); n++)
      fprintf(f, "\"%s c #%06X\",\n", code(static_cast<int>(n)).c_str(), static_cast<unsigned>(colours[n]));
   for (int y = 0; y < size; y++) {
      std::string row;
      for (int x = 0; x < size; x++) {
         size_t i = (static_cast<size_t>(y) * size + x) * 4;
         uint32_t rgb = static_cast<uint32_t>(rgba[i]) << 16 | rgba[i + 1] << 8 | rgba[i + 2];
         row += rgba[i + 3] < OPAQUE_FROM ? see_through : code(numbers[rgb]);
      }
      fprintf(f, "\"%s\"%s\n", row.c_str(), y + 1 < size ? "," : "");
   }
   fprintf(f, "};\n");
   return fclose(f) == 0 ? 0 : -1;
}

int write_icons(const std::string &folder, const RGB *pal)
{
   for (int size : icon_sizes) {
      std::string dir = folder + "/" + std::to_string(size) + "x" + std::to_string(size);
      std::error_code failed;
      std::filesystem::create_directories(dir, failed);
      if (failed || write_png((dir + "/mines.png").c_str(), size, size, render_face(size, pal)) != 0)
         return -1;
   }
   return write_xpm(folder + "/mines.xpm", WINDOW_ICON, render_face(WINDOW_ICON, pal));
}
