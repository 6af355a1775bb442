// PainterBench: 10,000 filled rectangles and 10,000 short texts drawn on an offscreen painter of
// 800 x 600 pixels (colours set before each, as views draw), beside the same work done directly
// with Cairo on an image surface of the same size, without antialiasing, in the same run.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>

#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/system/SystemHooks.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kShapes = 10000;

// The programs install the system's hooks, the memory manager and the international managers at
// start-up; so does this benchmark (text reaches the painter through them).
VMemoryMgr_Mac gManager;
const bool kToolboxStarted =
    (InstallSystemHooks(), gDefaultMemoryMgr = &gManager, CreateIntlManagers(kIntlUserDefaultLocale), true);

constexpr uint32_t kColors[7] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0x00FFFF, 0xFF00FF, 0x202020};

int32_t X(int32_t i) { return (i * 37) % (kWidth - 20); }
int32_t Y(int32_t i) { return (i * 53) % (kHeight - 12); }

void BM_PainterFillRects(benchmark::State& state) {
  VOffscreenPainter painter(kWidth, kHeight, 32);
  for (auto _ : state) {
    for (int32_t i = 0; i < kShapes; ++i) {
      painter.SetFillRGB(kColors[i % 7]);
      painter.FillRectCoords(X(i), Y(i), 20, 12);
    }
  }
  state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_PainterFillRects)->Unit(benchmark::kMillisecond);

void BM_CairoFillRects(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (auto _ : state) {
    for (int32_t i = 0; i < kShapes; ++i) {
      uint32_t c = kColors[i % 7];
      cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
      cairo_rectangle(cr, X(i), Y(i), 20, 12);
      cairo_fill(cr);
    }
    cairo_surface_flush(surface);
  }
  state.SetItemsProcessed(state.iterations() * kShapes);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoFillRects)->Unit(benchmark::kMillisecond);

void BM_PainterShortTexts(benchmark::State& state) {
  VOffscreenPainter painter(kWidth, kHeight, 32);
  VStr<80> face;
  face.FromAnsiCString("Arial");
  painter.SetFontName(face);
  painter.SetFontSize(10, false);
  VStr<80> texts[10];
  for (int32_t i = 0; i < 10; ++i) {
    char label[16];
    std::snprintf(label, sizeof(label), "Item %d", 1000 + i * 37);
    texts[i].FromAnsiCString(label);
  }
  for (auto _ : state) {
    for (int32_t i = 0; i < kShapes; ++i) {
      painter.SetTextRGB(kColors[i % 7]);
      painter.MovePenTo(X(i), Y(i) + 12, true);
      painter.DrawString(texts[i % 10]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_PainterShortTexts)->Unit(benchmark::kMillisecond);

void BM_CairoShortTexts(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);  // 10 points at 96 pixels per inch
  char texts[10][16];
  for (int32_t i = 0; i < 10; ++i) std::snprintf(texts[i], sizeof(texts[i]), "Item %d", 1000 + i * 37);
  for (auto _ : state) {
    for (int32_t i = 0; i < kShapes; ++i) {
      uint32_t c = kColors[i % 7];
      cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
      cairo_move_to(cr, X(i), Y(i) + 12);
      cairo_show_text(cr, texts[i % 10]);
    }
    cairo_surface_flush(surface);
  }
  state.SetItemsProcessed(state.iterations() * kShapes);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoShortTexts)->Unit(benchmark::kMillisecond);

}  // namespace
