#include "toolbox/text/TextEditorWorld.h"

#include <algorithm>

namespace {

constexpr int16_t kScreenDepth = 32;

struct EditorWorld {
  TbGWorldPtr world = nullptr;
  int16_t width = 0;
  int16_t height = 0;
};

EditorWorld gWorld;

}  // namespace

TbGWorldPtr TextEditorWorldFor(int16_t width, int16_t height) {
  if (gWorld.world && width <= gWorld.width && height <= gWorld.height) return gWorld.world;
  // The new world also keeps room for the editors that fitted the old one.
  width = std::max(width, gWorld.width);
  height = std::max(height, gWorld.height);
  ReleaseTextEditorWorld();
  const TbRect bounds{0, 0, height, width};
  TbGWorldPtr world = nullptr;
  if (TbNewGWorld(&world, kScreenDepth, &bounds, nullptr, nullptr, 0) != 0 || !world) return nullptr;
  gWorld = EditorWorld{world, width, height};
  return world;
}

void ReleaseTextEditorWorld() {
  if (gWorld.world) TbDisposeGWorld(gWorld.world);
  gWorld = EditorWorld{};
}
