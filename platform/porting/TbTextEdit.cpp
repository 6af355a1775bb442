/*
 * Edits text records: the characters live in a handle, their styles in a list of runs sorted by
 * start, and the selection in two offsets. Replacing text takes one path: the selection is
 * deleted, then InsertStyled puts the new characters at the caret left behind, and Normalize
 * restores the run list. Edits just mark the layout stale; TbTEUpdateSelRect, which the key, cut,
 * paste and select functions call, brings it up to date. TbTEInsert, TbTEDelete and the style
 * setters leave the selection rectangle to a later call.
 */
#include "platform/porting/TbTextEdit.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbTextEditLayout.h"

// Defined here rather than in the header because the record owns its layout through a unique_ptr,
// and deleting that needs the complete TbTELayout.
TbTERecord::TbTERecord() = default;
TbTERecord::~TbTERecord() = default;

namespace {

// One run in a style scrap, by byte: 0 start (4 bytes), 4 height, 6 ascent, 8 font, 10 face, 11
// zero, 12 size, 14 red, 16 green, 18 blue.
constexpr size_t kScrapRunBytes = 20;

bool SameStyle(const TbTextStyle& a, const TbTextStyle& b) {
  return a.font == b.font && a.size == b.size && a.face == b.face && a.color.red == b.color.red &&
         a.color.green == b.color.green && a.color.blue == b.color.blue;
}

// Marks the layout and nothing more; the work waits for the next TbTEEnsureLayout, so several
// edits in a row cost one layout.
void Changed(TbTERecord& te) { te.layoutStale = true; }

// The characters from `from` on move to `to`; the handle grows first and shrinks after.
bool MoveTail(TbTERecord& te, int32_t from, int32_t to) {
  // Deleting 2..5 of 10 characters comes in as from 5, to 2: the tail is 5 and the new length 7.
  const int32_t tail = te.teLength - from;
  const int32_t newLength = to + tail;
  if (newLength > TbGetHandleSize(te.text)) {
    TbSetHandleSize(te.text, newLength);
    // The size is read back to learn whether the handle grew. On failure no byte has moved and
    // teLength is unchanged, so the record stays consistent.
    if (TbGetHandleSize(te.text) < newLength) return false;
  }
  // The handle is dereferenced after the resize, since growing may move its block; memmove,
  // because the old and new places of the tail can overlap.
  if (tail > 0) std::memmove(*te.text + to, *te.text + from, size_t(tail));
  te.teLength = newLength;
  // Shrinking before the move would cut off the tail's last bytes.
  if (newLength < TbGetHandleSize(te.text)) TbSetHandleSize(te.text, newLength);
  return true;
}

// The index of the run holding the character at offset.
size_t RunAt(const TbTERecord& te, int32_t offset) {
  // With runs starting at 0, 5 and 9, offset 4 gives run 0 and offset 5 gives run 1; an offset
  // past the end gives the last run. The list must not be empty.
  size_t n = 0;
  while (n + 1 < te.runs.size() && te.runs[n + 1].start <= offset) ++n;
  return n;
}

// Runs that start at the same place or repeat their neighbour's style are merged; the first
// starts at 0 and none at or past the end (except a lone run of an empty text).
void Normalize(TbTERecord& te) {
  std::vector<TbTERecord::Run> out;
  for (const TbTERecord::Run& r : te.runs) {
    const int32_t start = std::clamp(r.start, int32_t(0), te.teLength);
    // A run starting at the end of the text covers no character. The first run is exempt, so the
    // list keeps an entry.
    if (!out.empty() && start >= te.teLength && te.teLength > 0) break;
    // Of runs that collapsed onto one start the last wins, because it is the one that covers the
    // characters from there on.
    if (!out.empty() && out.back().start == start) {
      out.back().style = r.style;
    } else {
      out.push_back({start, r.style});
    }
  }
  if (out.empty()) out.push_back({0, te.nullStyle});
  out.front().start = 0;
  // Merging equal neighbours needs a second pass, since the first can change a style: runs A at 0,
  // B at 3 and A at 3 become A at 0 and A at 3, then a single A.
  std::vector<TbTERecord::Run> merged;
  for (const TbTERecord::Run& r : out)
    if (merged.empty() || !SameStyle(merged.back().style, r.style)) merged.push_back(r);
  te.runs = std::move(merged);
}

// Characters from..to become a run of their own boundaries (split before and after).
void SplitAt(TbTERecord& te, int32_t offset) {
  // The text's two ends are boundaries already; a split there would make a run without characters.
  if (offset <= 0 || offset >= te.teLength) return;
  const size_t n = RunAt(te, offset);
  if (te.runs[n].start == offset) return;
  // The new run copies the style of the one it cuts, so nothing changes in appearance. Normalize
  // would merge the two again, so the caller restyles before calling it.
  te.runs.insert(te.runs.begin() + long(n) + 1, {offset, te.runs[n].style});
}

// toggleOff counts only when mode has both the face and the toggle bit. With style.face 1, a face
// of 3 becomes 2 when toggled off, and a face of 2 becomes 3 when toggled on.
void ApplyStyle(TbTextStyle& target, int16_t mode, const TbTextStyle& style, bool toggleOff) {
  if (mode & kTbTEFont) target.font = style.font;
  if (mode & kTbTESize) target.size = style.size;
  if (mode & kTbTEColor) target.color = style.color;
  if (mode & kTbTEFace) {
    if (!(mode & kTbTEToggleFace)) target.face = style.face;
    else if (toggleOff) target.face = uint8_t(target.face & ~style.face);
    else target.face = uint8_t(target.face | style.face);
  }
}

// The style at the caret: the character before it, or the style set there.
TbTextStyle CaretStyle(const TbTERecord& te) {
  if (!te.styled) return te.runs.front().style;
  if (te.nullStyleSet) return te.nullStyle;
  // With the caret at 5 this is the style of character 4; at 0 there is nothing before it, so the
  // first run answers.
  return te.runs[RunAt(te, std::max(te.selStart - 1, int32_t(0)))].style;
}

void StyleRange(TbTERecord& te, int32_t from, int32_t to, int16_t mode, const TbTextStyle& style) {
  if (to <= from) return;
  // After both splits each run lies wholly inside or wholly outside from..to, so whole runs can be
  // restyled.
  SplitAt(te, from);
  SplitAt(te, to);
  // The toggle is decided over the whole range before any run changes. A range part bold, part
  // plain becomes all bold; toggled once more, all plain.
  bool everyHasIt = true;
  for (size_t n = 0; n < te.runs.size(); ++n) {
    const int32_t end = n + 1 < te.runs.size() ? te.runs[n + 1].start : te.teLength;
    if (end > from && te.runs[n].start < to && (te.runs[n].style.face & style.face) != style.face) everyHasIt = false;
  }
  for (size_t n = 0; n < te.runs.size(); ++n) {
    const int32_t end = n + 1 < te.runs.size() ? te.runs[n + 1].start : te.teLength;
    if (end > from && te.runs[n].start < to) ApplyStyle(te.runs[n].style, mode, style, everyHasIt);
  }
  Normalize(te);
}

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8), p[1] = uint8_t(v); }

// Runs read from a scrap's bytes; false when its count claims more than the bytes hold.
bool ReadScrap(const uint8_t* data, size_t size, std::vector<TbTERecord::Run>& runs) {
  // The size test comes first because size - 2 below is unsigned and would wrap for a shorter
  // scrap.
  if (!data || size < 2) return false;
  const size_t count = Get16(data);
  // Checked before the first run is read, so a refused scrap leaves runs untouched. 42 bytes allow
  // (42 - 2) / 20 = 2 runs.
  if (count > (size - 2) / kScrapRunBytes) return false;
  for (size_t n = 0; n < count; ++n) {
    const uint8_t* p = data + 2 + n * kScrapRunBytes;
    TbTERecord::Run r{};
    // The start is taken as it stands and may be negative or past the text; the callers bound it.
    // Bytes 4 to 7, height and ascent, are skipped, as the layout measures fonts itself.
    r.start = int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
    r.style.font = int16_t(Get16(p + 8));
    r.style.face = p[10];
    r.style.size = int16_t(Get16(p + 12));
    r.style.color = TbRGBColor{Get16(p + 14), Get16(p + 16), Get16(p + 18)};
    runs.push_back(r);
  }
  return true;
}

// Inserts n bytes at the selection (already deleted) with the given runs (positions from 0).
void InsertStyled(TbTERecord& te, const void* text, int32_t length, const std::vector<TbTERecord::Run>* styles) {
  // What exceeds the room left is cut off: 100 characters offered to a text of 32,760 insert 7.
  const int32_t n = std::clamp(length, int32_t(0), kTbTEMaxText - te.teLength);
  if (n == 0 || !text) return;
  const int32_t at = te.selStart;
  // Taken before the runs are split and shifted, while the caret still refers to the old text.
  const TbTextStyle style = CaretStyle(te);
  // Cuts the run the caret stands in, so that the parts before and after can be sorted by start
  // alone below.
  if (te.styled) SplitAt(te, at);
  if (!MoveTail(te, at, at + n)) return;
  std::memcpy(*te.text + at, text, size_t(n));
  if (te.styled) {
    // Runs from the insertion on move past it; the inserted characters get runs of their own.
    std::vector<TbTERecord::Run> out;
    for (const TbTERecord::Run& r : te.runs)
      if (r.start < at) out.push_back(r);
    if (styles && !styles->empty()) {
      // Scrap positions become text positions; runs beyond the inserted characters are dropped,
      // which matters when the text was cut to fit.
      for (const TbTERecord::Run& r : *styles)
        if (r.start < n) out.push_back({at + std::max(r.start, int32_t(0)), r.style});
    } else {
      out.push_back({at, style});
    }
    for (const TbTERecord::Run& r : te.runs)
      if (r.start >= at) out.push_back({r.start + n, r.style});
    te.runs = std::move(out);
    // In an empty text the old lone run was shifted to the new end; it covers nothing and is
    // dropped here.
    Normalize(te);
  }
  te.selStart = te.selEnd = at + n;
  // The style set at the caret has been used up; from now on the inserted characters supply it.
  te.nullStyleSet = false;
  Changed(te);
}

TbTEHandle NewRecord(const TbRect* destination, const TbRect* view, bool styled) {
  // Allocated before the record, so that a failure here leaves nothing to release.
  TbHandle text = TbNewHandle(0);
  if (!text) return nullptr;
  auto* te = new TbTERecord;
  te->text = text;
  te->styled = styled;
  if (destination) te->destRect = *destination;
  if (view) te->viewRect = *view;
  TbTextStyle style;
  te->inPort = TbGetPort();
  if (te->inPort) TbGetPortText(te->inPort, &style.font, &style.size, &style.face);
  te->nullStyle = style;
  te->runs.push_back({0, style});
  // One empty line, start and end both 0, keeps the nLines + 1 rule true before the first layout.
  te->lineStarts = {0, 0};
  te->nLines = 1;
  return te;
}

}  // namespace

TbTEHandle TbTENew(const TbRect* destination, const TbRect* view) { return NewRecord(destination, view, false); }

TbTEHandle TbTEStyleNew(const TbRect* destination, const TbRect* view) { return NewRecord(destination, view, true); }

// The text handle is released separately because the record's destructor does not do it.
void TbTEDispose(TbTEHandle te) {
  if (!te) return;
  TbDisposeHandle(te->text);
  delete te;
}

void TbTEDelete(TbTEHandle te) {
  if (!te || te->selStart == te->selEnd) return;
  const int32_t from = te->selStart, to = te->selEnd, n = to - from;
  if (te->styled) {
    // The caret keeps the style of the first character deleted.
    te->nullStyle = te->runs[RunAt(*te, from)].style;
    te->nullStyleSet = true;
  }
  MoveTail(*te, to, from);
  // Deleting 2..5 turns runs at 0, 3 and 7 into 0, 2 and 4: a run that began inside the gap now
  // begins where the gap closed.
  for (TbTERecord::Run& r : te->runs) r.start = r.start >= to ? r.start - n : std::min(r.start, from);
  te->selEnd = te->selStart;
  // Must follow MoveTail, since the runs are clamped to the new teLength.
  Normalize(*te);
  if (!te->styled) te->nullStyleSet = false;
  Changed(*te);
}

void TbTEInsert(const void* text, int32_t length, TbTEHandle te) {
  if (!te) return;
  TbTEDelete(te);
  InsertStyled(*te, text, length, nullptr);
}

void TbTEStyleInsert(const void* text, int32_t length, TbHandle styles, TbTEHandle te) {
  if (!te) return;
  std::vector<TbTERecord::Run> runs;
  // A scrap that is refused counts as none, and the text then takes the caret's style.
  const bool read = styles && ReadScrap(reinterpret_cast<const uint8_t*>(*styles), size_t(TbGetHandleSize(styles)), runs);
  TbTEDelete(te);
  InsertStyled(*te, text, length, read ? &runs : nullptr);
}

void TbTESetText(const void* text, int32_t length, TbTEHandle te) {
  if (!te) return;
  // The selection is set directly, not through TbTESetSelect, so a style set at the caret of an
  // empty text survives and applies to the new text.
  te->selStart = 0;
  te->selEnd = te->teLength;
  TbTEInsert(text, length, te);
}

void TbTESetSelect(int32_t start, int32_t end, TbTEHandle te) {
  if (!te) return;
  start = std::clamp(start, int32_t(0), te->teLength);
  end = std::clamp(end, int32_t(0), te->teLength);
  if (end < start) std::swap(start, end);
  // A style chosen at the caret lasts only while the selection stays put; selecting the same place
  // again keeps it.
  if (start != te->selStart || end != te->selEnd) te->nullStyleSet = false;
  te->selStart = start;
  te->selEnd = end;
  te->anchor = start;
  te->caretShown = te->active;
  // Zero makes TbTEIdle start a new blink interval, so the caret stays visible just after it
  // moved.
  te->caretTicks = 0;
  TbTEUpdateSelRect(*te);
}

void TbTEGetSelect(TbTEHandle te, int32_t* start, int32_t* end) {
  *start = te ? te->selStart : 0;
  *end = te ? te->selEnd : 0;
}

TbHandle TbTEGetText(TbTEHandle te) { return te ? te->text : nullptr; }

int32_t TbTEGetTextLength(TbTEHandle te) { return te ? te->teLength : 0; }

void TbTESetStyle(int16_t mode, const TbTextStyle* style, TbTEHandle te) { TbTESetStyle(mode, style, false, te); }

void TbTESetStyle(int16_t mode, const TbTextStyle* style, bool, TbTEHandle te) {
  if (!te || !style) return;
  if (!te->styled) {
    // The toggle bit is masked out, so a plain record's face is replaced outright, for the whole
    // text.
    ApplyStyle(te->runs.front().style, int16_t(mode & ~kTbTEToggleFace), *style, false);
    te->nullStyle = te->runs.front().style;
  } else if (te->selStart == te->selEnd) {
    // At a caret no character changes; the result is kept for the next one inserted.
    TbTextStyle at = CaretStyle(*te);
    ApplyStyle(at, mode, *style, (at.face & style->face) == style->face);
    te->nullStyle = at;
    te->nullStyleSet = true;
    // An empty text's line is measured with the first run's style, so that has to follow too.
    if (te->teLength == 0) te->runs.front().style = at;
  } else {
    StyleRange(*te, te->selStart, te->selEnd, mode, *style);
  }
  Changed(*te);
}

void TbTEGetStyle(TbTEHandle te, TbTextStyle* style) {
  if (!te) return void(*style = TbTextStyle{});
  *style = te->selStart == te->selEnd ? CaretStyle(*te) : te->runs[RunAt(*te, te->selStart)].style;
}

bool TbTEContinuousStyle(int16_t* mode, TbTextStyle* style, TbTEHandle te) {
  if (!te || !mode || !style) return false;
  const int16_t asked = *mode;
  if (te->selStart == te->selEnd || !te->styled) {
    *style = CaretStyle(*te);
    return true;
  }
  // selEnd - 1 is the last selected character: for 2..5 with a run starting at 5, that run is not
  // asked.
  const size_t first = RunAt(*te, te->selStart), last = RunAt(*te, te->selEnd - 1);
  *style = te->runs[first].style;
  int16_t same = asked;
  for (size_t n = first + 1; n <= last; ++n) {
    const TbTextStyle& s = te->runs[n].style;
    if (s.font != style->font) same = int16_t(same & ~kTbTEFont);
    if (s.size != style->size) same = int16_t(same & ~kTbTESize);
    if (s.face != style->face) same = int16_t(same & ~kTbTEFace);
    if (s.color.red != style->color.red || s.color.green != style->color.green || s.color.blue != style->color.blue)
      same = int16_t(same & ~kTbTEColor);
    // The face narrows to the common bits: 3 followed by 1 leaves 1, and the face bit is already
    // gone from same.
    style->face = uint8_t(style->face & s.face);
  }
  *mode = same;
  return same == asked;
}

TbHandle TbTEGetStyleScrap(TbTEHandle te) {
  if (!te) return nullptr;
  std::vector<TbTERecord::Run> runs;
  const int32_t from = te->selStart, to = te->selEnd;
  if (to <= from) {
    runs.push_back({0, CaretStyle(*te)});
  } else {
    // The first run may begin before the selection and is pulled to 0: for 4..10 with runs at 0, 6
    // and 12 the scrap holds 0 and 2.
    for (size_t n = RunAt(*te, from); n < te->runs.size() && te->runs[n].start < to; ++n)
      runs.push_back({std::max(te->runs[n].start - from, int32_t(0)), te->runs[n].style});
  }
  TbHandle scrap = TbNewHandle(int32_t(2 + runs.size() * kScrapRunBytes));
  if (!scrap) return nullptr;
  auto* p = reinterpret_cast<uint8_t*>(*scrap);
  // Clears the byte after the face, which the loop does not write.
  std::memset(p, 0, size_t(TbGetHandleSize(scrap)));
  Put16(p, uint16_t(runs.size()));
  for (size_t n = 0; n < runs.size(); ++n) {
    uint8_t* r = p + 2 + n * kScrapRunBytes;
    const TbTextStyle& s = runs[n].style;
    const uint32_t start = uint32_t(runs[n].start);
    r[0] = uint8_t(start >> 24), r[1] = uint8_t(start >> 16), r[2] = uint8_t(start >> 8), r[3] = uint8_t(start);
    int16_t height = 0, ascent = 0;
    TbTEStyleMetrics(s, &height, &ascent);
    Put16(r + 4, uint16_t(height));
    Put16(r + 6, uint16_t(ascent));
    Put16(r + 8, uint16_t(s.font));
    r[10] = s.face;
    Put16(r + 12, uint16_t(s.size));
    Put16(r + 14, s.color.red), Put16(r + 16, s.color.green), Put16(r + 18, s.color.blue);
  }
  return scrap;
}

void TbTEUseStyleScrap(int32_t start, int32_t end, TbHandle scrap, bool, TbTEHandle te) {
  if (!te || !scrap || !te->styled) return;
  std::vector<TbTERecord::Run> runs;
  if (!ReadScrap(reinterpret_cast<const uint8_t*>(*scrap), size_t(TbGetHandleSize(scrap)), runs) || runs.empty()) return;
  start = std::clamp(start, int32_t(0), te->teLength);
  end = std::clamp(end, start, te->teLength);
  // Without characters to style, just an empty text takes anything: the scrap's first style, for
  // its line and for what is typed next.
  if (end == start) {
    if (te->teLength == 0) te->runs.front().style = runs.front().style, te->nullStyle = runs.front().style;
    Changed(*te);
    return;
  }
  for (size_t n = 0; n < runs.size(); ++n) {
    const int32_t from = start + std::max(runs[n].start, int32_t(0));
    // A scrap run reaches to the next one's start, the last to end. For 10..20, scrap runs at 0
    // and 4 style 10..14 and 14..20.
    const int32_t to = n + 1 < runs.size() ? std::min(end, start + runs[n + 1].start) : end;
    if (from < end && to > from) StyleRange(*te, from, to, kTbTEAllStyle, runs[n].style);
  }
  Changed(*te);
}

void TbTESetAlignment(int16_t just, TbTEHandle te) {
  if (!te) return;
  te->just = just;
  Changed(*te);
}

void TbTEGetRects(TbTEHandle te, TbRect* destination, TbRect* view) {
  *destination = te ? te->destRect : TbRect{};
  *view = te ? te->viewRect : TbRect{};
}

// ---- Editing

void TbTEKey(uint8_t key, TbTEHandle te) {
  if (!te) return;
  switch (key) {
    case 8:
      if (te->selStart == te->selEnd) {
        if (te->selStart == 0) return;
        // Backspace at a caret widens the selection by one character and lets TbTEDelete do the
        // rest; at 0 there is nothing to take.
        te->selStart = TbTEGetCaretPosition(te->selStart, false, te);
      }
      TbTEDelete(te);
      break;
    case 28:
    case 29: {
      const bool forward = key == 29;
      // With a range selected an arrow key collapses it to its left or right edge instead of
      // moving a step.
      int32_t at = te->selStart == te->selEnd ? TbTEGetCaretPosition(te->selStart, forward, te)
                                                : (forward ? te->selEnd : te->selStart);
      TbTESetSelect(at, at, te);
      break;
    }
    case 30:
    case 31: {
      const int32_t at = TbTEVerticalMove(*te, key == 30 ? te->selStart : te->selEnd, key == 31);
      TbTESetSelect(at, at, te);
      break;
    }
    default: {
      TbTEDelete(te);
      InsertStyled(*te, &key, 1, nullptr);
      break;
    }
  }
  // Deleting and inserting leave the rectangle as it was; this lays out the changed text and moves
  // it.
  TbTEUpdateSelRect(*te);
  if (te->autoView) TbTESelView(te);
}

void TbTECopy(TbTEHandle te) {
  if (!te || te->selStart == te->selEnd) return;
  // Emptied first so that no style entry of an earlier copy stays beside the new text. An empty
  // selection has returned above and leaves the scrap as it was.
  TbZeroScrap();
  TbPutScrap(te->selEnd - te->selStart, kTbScrapText, *te->text + te->selStart);
  if (te->styled)
    if (TbHandle scrap = TbTEGetStyleScrap(te)) {
      TbPutScrap(TbGetHandleSize(scrap), TbFourCC("styl"), *scrap);
      TbDisposeHandle(scrap);
    }
}

void TbTECut(TbTEHandle te) {
  if (!te || te->selStart == te->selEnd) return;
  TbTECopy(te);
  TbTEDelete(te);
  TbTEUpdateSelRect(*te);
}

namespace {

void PasteFromScrap(TbTEHandle te, bool styled) {
  TbHandle text = TbNewHandle(0);
  if (!text) return;
  const int32_t length = TbGetScrap(text, kTbScrapText, nullptr);
  if (length > 0) {
    TbHandle styles = styled ? TbNewHandle(0) : nullptr;
    // Text without a style entry is inserted with null styles, which means the caret's style.
    if (styles && TbGetScrap(styles, TbFourCC("styl"), nullptr) <= 0) TbDisposeHandle(styles), styles = nullptr;
    TbTEStyleInsert(*text, std::min(length, TbGetHandleSize(text)), styles, te);
    if (styles) TbDisposeHandle(styles);
  }
  TbDisposeHandle(text);
  TbTEUpdateSelRect(*te);
  if (te->autoView) TbTESelView(te);
}

}  // namespace

void TbTEPaste(TbTEHandle te) {
  if (te) PasteFromScrap(te, false);
}

void TbTEStylePaste(TbTEHandle te) {
  if (te) PasteFromScrap(te, te->styled);
}

void TbTESetClickLoop(TbTEClickLoopProc loop, void* data, TbTEHandle te) {
  if (!te) return;
  te->clickLoop = loop;
  te->clickLoopData = data;
}

void TbTEAutoView(bool on, TbTEHandle te) {
  if (te) te->autoView = on;
}

void TbTEScroll(int16_t dh, int16_t dv, TbTEHandle te) {
  if (!te) return;
  // Both edges move together, so the width stays the same and the lines need no new layout.
  te->destRect.left = int16_t(te->destRect.left + dh), te->destRect.right = int16_t(te->destRect.right + dh);
  te->destRect.top = int16_t(te->destRect.top + dv), te->destRect.bottom = int16_t(te->destRect.bottom + dv);
  TbTEUpdateSelRect(*te);
}

void TbTEActivate(TbTEHandle te) {
  if (!te) return;
  te->active = true;
  te->caretShown = true;
  // Restarts the blink interval, so the caret shows for a full one after activation.
  te->caretTicks = 0;
}

void TbTEDeactivate(TbTEHandle te) {
  if (!te) return;
  te->active = false;
  te->caretShown = false;
}
