/*
 * Keeps the layer's number and text options in maps in the shared porting state, and passes the
 * alert sound and the question about the screen kind to the display layer.
 */
#include "platform/porting/TbOptions.h"

#include <map>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/PortingState.h"

namespace {

std::map<int16_t, int32_t>& Options() { return CurrentPortingState().started.layerOptions; }

}  // namespace

int32_t TbLayerOption(int16_t option, int32_t value) {
  // Indexing adds a 0 entry for an option not yet set, so the first call answers 0. A caller can
  // hand the answer back later to restore the option.
  int32_t& slot = Options()[option];
  int32_t previous = slot;
  slot = value;
  return previous;
}

int32_t TbGetLayerOption(int16_t option) {
  // A lookup with find, so that asking does not add an entry.
  auto it = Options().find(option);
  return it == Options().end() ? 0 : it->second;
}

void TbLayerTextOption(int16_t option, const std::string& text) { CurrentPortingState().started.layerTextOptions[option] = text; }

std::string TbGetLayerTextOption(int16_t option) {
  const auto& texts = CurrentPortingState().started.layerTextOptions;
  auto it = texts.find(option);
  return it == texts.end() ? std::string() : it->second;
}

void TbSysBeep(int16_t duration) { DisplayBeep(duration); }

bool TbPlatformShowsWindows() { return DisplayScreenKind() == DisplayKind::kSdl; }
