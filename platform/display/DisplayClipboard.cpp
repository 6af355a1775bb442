/*
 * Puts and gets clipboard text, through SDL on the desktop and in the display state on the
 * headless screen. Both kinds share one change counter, which also moves when a change is merely
 * noted.
 */
#include "platform/display/DisplayClipboard.h"

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplaySdlScreen.h"
#include "platform/display/DisplayState.h"

namespace {

DisplayClipboardState& C() { return CurrentDisplayState().clipboard; }

bool OnDesktop() { return DisplayScreenKind() == DisplayKind::kSdl; }

}  // namespace

void DisplayPutClipboardText(const std::string& utf8) {
  ++C().changes;
  if (OnDesktop()) {
    SDL_SetClipboardText(utf8.c_str());
  } else {
    C().headlessText = utf8;
    C().headlessItems.clear();
  }
}

bool DisplayGetClipboardText(std::string* utf8) {
  utf8->clear();
  if (!OnDesktop()) {
    *utf8 = C().headlessText;
  } else if (DisplayClipboardHeldText(utf8)) {
    // The program's own items are on the clipboard: their text is the final answer, even when
    // empty, and SDL is not asked.
    return !utf8->empty();
  } else if (SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    if (text) *utf8 = text;
    SDL_free(text);
  }
  return !utf8->empty();
}

uint32_t DisplayClipboardChangeCount() { return C().changes; }

void DisplayNoteClipboardChange() { ++C().changes; }
