#include "platform/display/DisplayClipboard.h"

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplaySdlScreen.h"

namespace {

std::string gHeadlessText;
uint32_t gChanges = 0;

bool OnDesktop() { return DisplayScreenKind() == DisplayKind::kSdl; }

}  // namespace

void DisplayPutClipboardText(const std::string& utf8) {
  ++gChanges;
  if (OnDesktop()) SDL_SetClipboardText(utf8.c_str());
  else gHeadlessText = utf8;
}

bool DisplayGetClipboardText(std::string* utf8) {
  utf8->clear();
  if (!OnDesktop()) {
    *utf8 = gHeadlessText;
  } else if (SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    if (text) *utf8 = text;
    SDL_free(text);
  }
  return !utf8->empty();
}

uint32_t DisplayClipboardChangeCount() { return gChanges; }

void DisplayNoteClipboardChange() { ++gChanges; }
