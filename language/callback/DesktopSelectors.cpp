// DesktopSelectors: a document or address opened by the desktop (264), the design windows' query
// and the component entry a plug-in registers (440), and a text drawn or measured in a rectangle of
// the current port (534, 538). The opener is started without a shell with the text as its one
// argument, so that no character of it can add a command or an option.
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "language/callback/CallBackState.h"
#include "language/callback/SelectorTable.h"
#include "platform/host/HostProcesses.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/TextBoxServices.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kSelDesignWindowQuery = 440;
constexpr int16_t kSelDrawTextInRect = 534;

constexpr uint32_t kChangedMark = 0x64697274;     // 'dirt'
constexpr uint32_t kComponentEntry = 0x736D6563;  // 'smec'
constexpr intptr_t kEntryRefused = 0x8000;        // bit 15 of the flags
constexpr int32_t kMostDocumentText = 32 * 1024;
constexpr int32_t kMostBoxText = 255;

// The bytes of a handle of ours at `address`, at most `most`; false for anything else.
bool HandleText(intptr_t address, int32_t most, std::string* out) {
  auto handle = reinterpret_cast<TbHandle>(address);
  if (!handle || !TbIsHandle(handle)) return false;
  const int32_t size = TbGetHandleSize(handle);
  if (size < 0 || size > most) return false;
  out->assign(reinterpret_cast<const char*>(*handle), size_t(size));
  const size_t end = out->find('\0');
  if (end != std::string::npos) out->resize(end);
  return true;
}

// A text the opener takes as a document or an address: not empty, no option, no control character.
bool OpenableText(const std::string& text) {
  if (text.empty() || text[0] == '-') return false;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// Addresses ("mailto:" ones too) and documents go to the desktop's opener, Q9_DOCUMENT_OPENER
// when set, else xdg-open; the program does not wait for it.
void SelOpenDocument(int16_t, EngineBlock& block) {
  std::string text;
  if (!HandleText(block.handle, kMostDocumentText, &text) || !OpenableText(text)) {
    block.error = kBadParameterBlock;
    return;
  }
  const char* configured = std::getenv("Q9_DOCUMENT_OPENER");
  HostSpawnRequest request;
  request.arguments = {configured && *configured ? configured : "xdg-open", TbMacRomanToUtf8(text)};
  HostChild child;
  if (HostSpawnProcess(request, &child) != 0) {
    block.error = kEngineNotAvailable;
    return;
  }
  HostForgetChild(child.pid);
}

// No design window is known to the call-back, so 'dirt' refuses every window; a plug-in's
// component entry is kept until its library unloads.
void SelDesignWindowQuery(int16_t, EngineBlock& block) {
  if (uint32_t(block.first) == kComponentEntry) {
    CallBackState& state = TheCallBackState();
    if (!state.componentEntry && block.handle && (block.second & kEntryRefused) == 0) {
      state.componentEntry = reinterpret_cast<void*>(block.handle);
      state.componentEntryFlags = int32_t(block.second);
    }
    block.error = 0;
    return;
  }
  block.error = kBadParameterBlock;
  if (uint32_t(block.first) == kChangedMark) block.second = 0;
}

// The text of the handle at 394 of the length at 392 (no more than the handle holds).
bool BoxText(const EngineBlock& block, unsigned char* text) {
  auto handle = reinterpret_cast<TbHandle>(block.valueHandle);
  if (!handle || !TbIsHandle(handle) || block.seventh < 0 || block.seventh > kMostBoxText ||
      block.seventh > TbGetHandleSize(handle))
    return false;
  text[0] = uint8_t(block.seventh);
  std::memcpy(text + 1, *handle, size_t(block.seventh));
  return true;
}

void SelDrawTextInRect(int16_t, EngineBlock& block) {
  unsigned char text[256];
  if (!BoxText(block, text)) {
    block.error = kBadParameterBlock;
    return;
  }
  const TbRect box{int16_t(block.first), int16_t(block.second), int16_t(block.third), int16_t(block.fourth)};
  TbTextFace(uint8_t(block.sixth));
  DrawMultiLineTextBox(text, box);
  TbTextFace(0);
}

// 0 the height the text takes laid out in the width at 272, 2 its number of lines, 4 its widest
// line; words wrap at spaces, a word wider than the width stands on a line of its own.
void SelMeasureTextInRect(int16_t, EngineBlock& block) {
  unsigned char text[256];
  if (!BoxText(block, text) || block.first <= 0) {
    block.error = kBadParameterBlock;
    return;
  }
  const int32_t width = int32_t(block.first);
  const int16_t end = int16_t(text[0] + 1);
  int16_t lines = 0;
  int32_t widest = 0;
  int16_t at = 1;
  while (at < end) {
    const int16_t lineStart = at;
    int16_t lineEnd = at, scan = at;
    while (scan < end && text[scan] != '\r') {
      int16_t wordEnd = scan;
      while (wordEnd < end && text[wordEnd] != ' ' && text[wordEnd] != '\r') ++wordEnd;
      if (lineEnd > lineStart && TbTextWidth(text, lineStart, int16_t(wordEnd - lineStart)) > width) break;
      lineEnd = wordEnd;
      scan = wordEnd;
      while (scan < end && text[scan] == ' ') ++scan;
    }
    const int32_t lineWidth = TbTextWidth(text, lineStart, int16_t(lineEnd - lineStart));
    if (lineWidth > widest) widest = lineWidth;
    ++lines;
    at = scan;
    if (at < end && text[at] == '\r') ++at;
  }
  TbFontInfo info{};
  TbGetFontInfo(&info);
  block.table = int16_t(lines * (info.ascent + info.descent + info.leading));
  block.field = lines;
  block.record = widest;
}

const SelectorRow kRows[] = {
    {kSelOpenDocument, SelOpenDocument, SelectorSide::kClient},
    {kSelDesignWindowQuery, SelDesignWindowQuery, SelectorSide::kClient},
    {kSelDrawTextInRect, SelDrawTextInRect, SelectorSide::kClient},
    {kSelMeasureTextInRect, SelMeasureTextInRect, SelectorSide::kClient},
};

}  // namespace

std::span<const SelectorRow> DesktopSelectorRows() { return kRows; }
