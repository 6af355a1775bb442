// MakeShellPictures: draws the client's splash and about pictures and writes them, with the
// system's own picture writers, as the resource files resources/client/pictures holds: the splash
// bitmap (a BMP file, 'BMP ' 9999), its outline (RGNDATA rectangles, 'RGN ' 1) and the about picture
// (a PICT of direct pixels as the toolbox keeps it in memory, 'PICT' 4423). Run it after changing the
// art: MakeShellPictures FOLDER.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/ProgramStart.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/graphics/VPictData.h"

namespace {

constexpr int kSplash = 400, kCorner = 56;
constexpr int kAboutWidth = 360, kAboutHeight = 200;
constexpr const char* kSplashBitmapFile = "splash.bmp";
constexpr const char* kSplashRegionFile = "splash.rgn";
constexpr const char* kAboutPictureFile = "about.pict";

// Set by main before Work runs, since Work takes no arguments.
std::string gFolder;

// The file is closed even after a short write, and a failing close counts as failure too, because
// buffered bytes may reach the disk only then.
bool Write(const std::string& name, const void* bytes, size_t size) {
  FILE* file = std::fopen((gFolder + "/" + name).c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// Centres the ink of the text, not its advance: with a width of 100, a bearing of 4 and centreX
// 200 the pen starts at 146 and the ink runs from 150 to 250. The colour is the context's current
// source.
void Text(cairo_t* cr, const char* text, double size, bool bold, double centreX, double baseline) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_move_to(cr, centreX - e.width / 2 - e.x_bearing, baseline);
  cairo_show_text(cr, text);
}

DecodedImage Pixels(cairo_surface_t* surface) {
  // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
  cairo_surface_flush(surface);
  DecodedImage image;
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  // The stride is in bytes and may be more than width * 4, so rows are found by it. The mask below
  // drops the top byte, which RGB24 leaves undefined.
  const int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.pixels.push_back(reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] & 0x00FFFFFF);
  return image;
}

// Inside the rounded square: the corners are quarter circles.
bool InsideOutline(int x, int y) {
  // Between the corners the centre follows the pixel, so that axis adds no distance. Pixel (0, 0)
  // lies about 78.5 from (56, 56) and is outside; pixel (200, 0) is 55.5 from (200.5, 56) and is
  // inside.
  const double cx = x < kCorner ? kCorner : x >= kSplash - kCorner ? kSplash - kCorner : x + 0.5;
  const double cy = y < kCorner ? kCorner : y >= kSplash - kCorner ? kSplash - kCorner : y + 0.5;
  return std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= kCorner;
}

// Low byte first, whatever the byte order of the machine the tool runs on.
void Put32(std::vector<uint8_t>& out, int32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

// One rectangle a row, as the rows of the outline run.
std::vector<uint8_t> OutlineRegion() {
  std::vector<int32_t> rects;
  for (int y = 0; y < kSplash; ++y) {
    int left = 0;
    while (left < kSplash && !InsideOutline(left, y)) ++left;
    // The right edge is exclusive, as is the bottom y + 1. Row 0 gives the rectangle 49, 0, 351,
    // 1. Stopping at left makes a row with nothing inside come out empty, and it is then skipped.
    int right = kSplash;
    while (right > left && !InsideOutline(right - 1, y)) --right;
    if (right > left) rects.insert(rects.end(), {left, y, right, y + 1});
  }
  std::vector<uint8_t> out;
  const int32_t count = int32_t(rects.size() / 4);
  // The RGNDATA header: its own size of 32 bytes, type 1 for rectangles, their count, their size
  // in bytes at 16 apiece, and the bounds. The 400 rows make 6400 bytes of rectangles, so the file
  // has 6432.
  for (int32_t v : {32, 1, count, count * 16, 0, 0, kSplash, kSplash}) Put32(out, v);
  for (int32_t v : rects) Put32(out, v);
  return out;
}

// The gradient fills the whole square, corners included; the rounding is held in the region file
// alone.
void DrawSplash(cairo_t* cr) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, kSplash, kSplash);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.11, 0.21, 0.34);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.16, 0.62, 0.56);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  // The context keeps its own reference to its source, so this one can be given up here.
  cairo_pattern_destroy(sky);
  cairo_set_source_rgb(cr, 1, 1, 1);
  Text(cr, "Q9", 150, true, kSplash / 2.0, 215);
  Text(cr, "Client", 44, false, kSplash / 2.0, 275);
  cairo_set_source_rgb(cr, 0.85, 0.93, 0.95);
  Text(cr, "starting\u2026", 18, false, kSplash / 2.0, 345);
}

void DrawAbout(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.11, 0.21, 0.34);
  cairo_rectangle(cr, 0, 0, kAboutWidth, 70);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  Text(cr, "Q9Client", 38, true, kAboutWidth / 2.0, 50);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  Text(cr, "The client of the Q9 database server", 15, false, kAboutWidth / 2.0, 115);
  cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
  Text(cr, "Click or press Return to close.", 12, false, kAboutWidth / 2.0, 170);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 2);
  // The path runs 1 inside the edge, so the line of width 2 covers the outermost two pixels in
  // full. Drawn last, it also lies over the coloured band.
  cairo_rectangle(cr, 1, 1, kAboutWidth - 2, kAboutHeight - 2);
  cairo_stroke(cr);
}

// The picture drawn and written in the memory form of the toolbox's pictures.
VPictData* Picture(int width, int height, void (*draw)(cairo_t*)) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_destroy(cr);
  // The pixels are copied out before the surface is destroyed, as its memory goes with it. The
  // caller deletes the picture returned.
  VPictData* picture = PictureFromPixels(Pixels(surface));
  cairo_surface_destroy(surface);
  return picture;
}

// Both pictures and the bitmap's bytes are made before the first file is opened, so a failure up
// to there leaves the folder as it was. A failed write skips the files after it but keeps those
// already written.
int Work() {
  VPictData* splash = Picture(kSplash, kSplash, DrawSplash);
  VPictData* about = Picture(kAboutWidth, kAboutHeight, DrawAbout);
  if (!splash || !about) return 1;
  TbHandle bmp = PictureToFileBytes(splash->GetHandle(), TbFourCC("BMPf"));
  if (!bmp) return 1;
  const std::vector<uint8_t> region = OutlineRegion();
  const bool written = Write(kSplashBitmapFile, *bmp, size_t(TbGetHandleSize(bmp))) &&
                       Write(kSplashRegionFile, region.data(), region.size()) &&
                       Write(kAboutPictureFile, *about->GetHandle(), size_t(TbGetHandleSize(about->GetHandle())));
  TbDisposeHandle(bmp);
  delete splash;
  delete about;
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  gFolder = argv[1];
  // The folder is kept from WinMain, which gets the program's name alone in a list ended by null,
  // as argv is.
  char* programOnly[] = {argv[0], nullptr};
  return WinMain(1, programOnly, {"MakeShellPictures", "1", false}, Work);
}
