#include "platform/porting/TbTextEdit.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"

struct TbTERecord {
  TbRect destination{};
  TbRect view{};
  TbTextStyle style;
  TbHandle text = nullptr;
  int32_t length = 0;
  int32_t selStart = 0;
  int32_t selEnd = 0;
};

namespace {

// The characters from `from` on move to `to`; the handle grows first and shrinks after.
bool MoveTail(TbTERecord& te, int32_t from, int32_t to) {
  const int32_t tail = te.length - from;
  const int32_t newLength = to + tail;
  if (newLength > TbGetHandleSize(te.text)) {
    TbSetHandleSize(te.text, newLength);
    if (TbGetHandleSize(te.text) < newLength) return false;
  }
  if (tail > 0) std::memmove(*te.text + to, *te.text + from, size_t(tail));
  te.length = newLength;
  if (newLength < TbGetHandleSize(te.text)) TbSetHandleSize(te.text, newLength);
  return true;
}

}  // namespace

TbTEHandle TbTENew(const TbRect* destination, const TbRect* view) {
  TbHandle text = TbNewHandle(0);
  if (!text) return nullptr;
  auto* te = new TbTERecord;
  te->text = text;
  if (destination) te->destination = *destination;
  if (view) te->view = *view;
  if (TbPort* port = TbGetPort()) TbGetPortText(port, &te->style.font, &te->style.size, &te->style.face);
  return te;
}

void TbTEDispose(TbTEHandle te) {
  if (!te) return;
  TbDisposeHandle(te->text);
  delete te;
}

void TbTEDelete(TbTEHandle te) {
  if (!te || te->selStart == te->selEnd) return;
  MoveTail(*te, te->selEnd, te->selStart);
  te->selEnd = te->selStart;
}

void TbTEInsert(const void* text, int32_t length, TbTEHandle te) {
  if (!te) return;
  TbTEDelete(te);
  const int32_t n = std::clamp(length, int32_t(0), kTbTEMaxText - te->length);
  if (n == 0 || !text) return;
  const int32_t at = te->selStart;
  if (!MoveTail(*te, at, at + n)) return;
  std::memcpy(*te->text + at, text, size_t(n));
  te->selStart = te->selEnd = at + n;
}

void TbTESetText(const void* text, int32_t length, TbTEHandle te) {
  if (!te) return;
  te->selStart = 0;
  te->selEnd = te->length;
  TbTEInsert(text, length, te);
}

void TbTESetSelect(int32_t start, int32_t end, TbTEHandle te) {
  if (!te) return;
  te->selStart = std::clamp(start, int32_t(0), te->length);
  te->selEnd = std::clamp(end, te->selStart, te->length);
}

void TbTEGetSelect(TbTEHandle te, int32_t* start, int32_t* end) {
  *start = te ? te->selStart : 0;
  *end = te ? te->selEnd : 0;
}

TbHandle TbTEGetText(TbTEHandle te) { return te ? te->text : nullptr; }

int32_t TbTEGetTextLength(TbTEHandle te) { return te ? te->length : 0; }

void TbTESetStyle(int16_t mode, const TbTextStyle* style, TbTEHandle te) {
  if (!te || !style) return;
  if (mode & kTbTEFont) te->style.font = style->font;
  if (mode & kTbTEFace) te->style.face = style->face;
  if (mode & kTbTESize) te->style.size = style->size;
}

void TbTEGetStyle(TbTEHandle te, TbTextStyle* style) { *style = te ? te->style : TbTextStyle{}; }

void TbTEGetRects(TbTEHandle te, TbRect* destination, TbRect* view) {
  *destination = te ? te->destination : TbRect{};
  *view = te ? te->view : TbRect{};
}
