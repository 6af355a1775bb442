/*
 * Converts the editor's appearance between a 61-byte resource and the shared MethodEditorState,
 * and keeps the editor font in two further resources. Reading is lazy: a mark in the state,
 * appearance.read or a negative fontNumber, tells whether the stored form has been fetched, and a
 * failed read leaves defaults in use. Saving runs the other way, from memory to resource, and then
 * lays out every open editor again. SaveEditorSettings takes no parameters, so the appearance must
 * be loaded and changed in the state before it is called.
 */
#include "design/methods/ME_EditorSettings.h"

#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/MethodEditor.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/views/FrameMessages.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr TbTypeCode kSettingsType = TbFourCC("MeP#");
constexpr int16_t kSettingsId = 1000;
constexpr size_t kStyleBytes = 56;
// The single bytes start right behind the fourteen styles, 14 * 4 = 56, and the last one at 60
// makes the 61 bytes of kEditorSettingsBytes.
enum : size_t { kLineNumbersAt = 56, kDragAt = 57, kBlocksAt = 58, kIndentAt = 59, kTypeAheadAt = 60 };

}  // namespace

void ReadAppearance(const std::vector<uint8_t>& bytes, ME_Appearance* a) {
  // A style is taken only when all four of its bytes are there: of 10 bytes, styles 0 and 1 are
  // read and style 2, at 8 to 11, keeps its value.
  for (size_t i = 0; i < a->styles.size() && 4 * i + 3 < bytes.size() && 4 * i + 3 < kStyleBytes; ++i)
    a->styles[i] = ME_Style{bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
  if (bytes.size() > kLineNumbersAt) a->lineNumbers = bytes[kLineNumbersAt] != 0;
  // Without the later bytes block display is on.
  a->blockDisplay = true;
  if (bytes.size() > kBlocksAt) {
    a->dragAllowed = bytes[kDragAt] != 0;
    a->blockDisplay = bytes[kBlocksAt] != 0;
  }
  // A zero width counts as not set and keeps the one in place.
  if (bytes.size() > kIndentAt && bytes[kIndentAt] != 0) a->indentation = bytes[kIndentAt];
  if (bytes.size() > kTypeAheadAt) a->typeAhead = bytes[kTypeAheadAt] != 0;
}

std::vector<uint8_t> AppearanceBytes(const ME_Appearance& a) {
  std::vector<uint8_t> bytes(kEditorSettingsBytes, 0);
  for (size_t i = 0; i < a.styles.size(); ++i) {
    bytes[4 * i] = a.styles[i].red;
    bytes[4 * i + 1] = a.styles[i].green;
    bytes[4 * i + 2] = a.styles[i].blue;
    bytes[4 * i + 3] = a.styles[i].face;
  }
  bytes[kLineNumbersAt] = a.lineNumbers;
  bytes[kDragAt] = a.dragAllowed;
  bytes[kBlocksAt] = a.blockDisplay;
  bytes[kIndentAt] = uint8_t(a.indentation);
  bytes[kTypeAheadAt] = a.typeAhead;
  return bytes;
}

TbRGBColor GetKindStyle(int16_t styleClass, uint8_t* face) {
  if (ProgramIsServer()) {
    *face = 0;
    return TbRGBColor{255, 0, 0};
  }
  LoadEditorSettings();
  // Classes out of range fall to the nearest style: 20 gives style 13.
  const ME_Style& style = TheMethodEditorState().appearance.styles[size_t(std::clamp<int>(styleClass, 0, 13))];
  *face = style.face;
  // An 8-bit component is widened to 16 bits: 255 becomes 65280.
  return TbRGBColor{uint16_t(style.red * 256), uint16_t(style.green * 256), uint16_t(style.blue * 256)};
}

void LoadEditorSettings() {
  ME_Appearance& appearance = TheMethodEditorState().appearance;
  if (appearance.read) return;
  // Marked before the read, so a missing resource is not looked up again at each call.
  appearance.read = true;
  TbHandle data = nullptr;
  if (GetStoredResource(kSettingsType, kSettingsId, &data, true) != 0 || !data) return;
  const int32_t size = TbGetHandleSize(data);
  std::vector<uint8_t> bytes(*data, *data + (size > 0 ? size : 0));
  TbDisposeHandle(data);
  ReadAppearance(bytes, &appearance);
}

void GetEditorFont(std::string* name, double* size) {
  MethodEditorState& state = TheMethodEditorState();
  if (state.fontNumber < 0) {
    state.fontNumber = 0;
    state.fontName.clear();
    state.fontSize = 0;
    TbHandle data = nullptr;
    if (GetStoredResource(kFontSizeType, kFontId, &data, true) == 0 && data && TbGetHandleSize(data) >= 4) {
      int32_t stored = 0;
      std::memcpy(&stored, *data, 4);
      // A size no font has is ignored.
      if (stored >= kSmallestFontSize && stored <= kLargestFontSize) state.fontSize = stored;
    }
    if (data) TbDisposeHandle(data);
    data = nullptr;
    if (GetStoredResource(kFontNameType, kFontId, &data, true) == 0 && data && TbGetHandleSize(data) >= 1) {
      // The length byte is cut to what the block holds: a length of 20 in a 7-byte block gives 6
      // characters.
      const int32_t length = std::min<int32_t>(uint8_t(**data), TbGetHandleSize(data) - 1);
      state.fontName.assign(*data + 1, size_t(std::max<int32_t>(length, 0)));
    }
    if (data) TbDisposeHandle(data);
  }
  *name = state.fontName.empty() ? std::string(kDefaultFontName) : state.fontName;
  *size = state.fontSize > 0 ? state.fontSize : kDefaultFontSize;
}

namespace {

// Every open editor measured and laid out again.
void RedrawOpenEditors() {
  for (MethodEditor* editor : TheMethodEditorState().openEditors) {
    ME_Document& document = editor->Document();
    if (!TheMethodEditorState().appearance.blockDisplay) document.ExpandAll();
    for (ME_EditorView* view : document.Views()) view->UpdateFontMetrics();
    // A width of -1 drops the old measure; this comes after the new font metrics and before
    // Relayout.
    for (ME_Line& line : document.MutableLines()) line.width = -1;
    document.Relayout(true, true);
    editor->PreferencesChanged();
  }
}

}  // namespace

bool SaveEditorFont(const std::string& name, int32_t size) {
  if (size < kSmallestFontSize || size > kLargestFontSize) return false;
  // A name keeps to the length byte of its stored form.
  const std::string kept = name.substr(0, 255);
  std::vector<uint8_t> stored(1, uint8_t(kept.size()));
  stored.insert(stored.end(), kept.begin(), kept.end());
  uint8_t sizeBytes[4];
  std::memcpy(sizeBytes, &size, 4);
  // The name is written only once the size has been.
  const bool written = WriteResourceData(kFontSizeType, kFontId, sizeBytes, 4, true) == 0 &&
                       WriteResourceData(kFontNameType, kFontId, stored.data(), int32_t(stored.size()), true) == 0;
  // Read again at the next use, whatever reached the file.
  TheMethodEditorState().fontNumber = -1;
  RedrawOpenEditors();
  return written;
}

void SaveEditorSettings() {
  const std::vector<uint8_t> bytes = AppearanceBytes(TheMethodEditorState().appearance);
  WriteResourceData(kSettingsType, kSettingsId, bytes.data(), int32_t(bytes.size()), true);
  RedrawOpenEditors();
}
