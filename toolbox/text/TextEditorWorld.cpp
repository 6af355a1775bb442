/*
 * Keeps one offscreen world in the text state: a request that fits gets the present world, a
 * larger one replaces it, and a pointer handed out earlier is then no longer valid.
 */
#include "toolbox/text/TextEditorWorld.h"

#include <algorithm>

#include "toolbox/text/TextState.h"

namespace {

constexpr int16_t kScreenDepth = 32;

using EditorWorld = TextEditorWorldState;

EditorWorld& World() { return CurrentTextState().editorWorld; }

}  // namespace

TbGWorldPtr TextEditorWorldFor(int16_t width, int16_t height) {
  if (World().world && width <= World().width && height <= World().height) return World().world;
  // The new world also keeps room for the editors that fitted the old one.
  width = std::max(width, World().width);
  // A 300 by 100 world asked for 200 by 150 becomes 300 by 150.
  height = std::max(height, World().height);
  ReleaseTextEditorWorld();
  const TbRect bounds{0, 0, height, width};
  TbGWorldPtr world = nullptr;
  if (TbNewGWorld(&world, kScreenDepth, &bounds, nullptr, nullptr, 0) != 0 || !world) return nullptr;
  World() = EditorWorld{world, width, height};
  return world;
}

void ReleaseTextEditorWorld() {
  if (World().world) TbDisposeGWorld(World().world);
  World() = EditorWorld{};
}
