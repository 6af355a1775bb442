/*
 * Turns a record's bytes and style runs into Pango layouts, by paragraph or for the whole text at
 * once, and answers from them where lines, characters and points lie. TbTEEnsureLayout is the way
 * in: it lays out everything when the width or alignment changed and, after an edit, usually just
 * the paragraphs touched, found by comparing the record with a snapshot of the last layout.
 * Collect flattens the paragraphs into one list of lines in whole pixels, which measuring,
 * clicking, scrolling and drawing share. Positions are relative to the destination rectangle, so
 * moving it needs no new layout.
 */
#include "platform/porting/TbTextEditLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/host/HostBlit.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostFontObjects.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbHilite.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTime.h"

namespace {

constexpr uint32_t kCaretTicks = 30;
constexpr uint32_t kDoubleClickTicks = 30;
// From this width on, as for a width of 0 or less, lines end only at returns.
constexpr int32_t kNoWrapWidth = 32000;
// The most characters Prepare puts under one set of attributes.
constexpr int32_t kPieceCharacters = 64;

// One context serves the layouts of all records in the porting state; it is made on first use. Its
// settings have to be complete before a layout uses it, since a later change would make existing
// layouts start over.
PangoContext* LayoutContext() {
  std::shared_ptr<void>& held = CurrentPortingState().ports.textLayoutContext;
  if (!held) {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // The holder takes over the creation reference and drops it with g_object_unref, as a void
    // pointer could not be deleted otherwise.
    held = std::shared_ptr<void>(context, [](void* c) { g_object_unref(c); });
  }
  return static_cast<PangoContext*>(held.get());
}

// Converting byte by byte through a table keeps one text byte equal to one character offset, which
// the utf8Of indexes of Prepare depend on.
const std::vector<std::string>& Utf8OfBytes() {
  std::vector<std::string>& t = CurrentPortingState().ports.textLayoutBytes;
  if (t.empty()) {
    t.resize(256);
    for (int n = 0; n < 256; ++n) t[size_t(n)] = n < 128 ? std::string(1, char(n)) : TbMacRomanToUtf8(std::string(1, char(n)));
    t[0] = " ";  // Pango ends a text at a null
  }
  return t;
}

std::string FamilyOf(int16_t font) {
  unsigned char name[256] = {};
  TbGetFontName(font, name);
  // The name comes as a Pascal string: its length in the first byte, the characters after it.
  const std::string face(reinterpret_cast<const char*>(name + 1), name[0]);
  return HostFontFamilyFor(face.c_str());
}

// The caller owns the description and frees it. Underline is missing here because a font
// description cannot carry it; Prepare adds it as an attribute.
PangoFontDescription* DescriptionOf(const TbTextStyle& style) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, FamilyOf(style.font).c_str());
  // An absolute size is in device units, so 12 gives 12 pixels whatever the screen's resolution. A
  // size of 0 or less falls back to 12.
  pango_font_description_set_absolute_size(d, double(style.size > 0 ? style.size : 12) * PANGO_SCALE);
  pango_font_description_set_weight(d, (style.face & kTbBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, (style.face & kTbItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

// Pango units to whole pixels, rounded to the nearest: 1536 units are 1.5 pixels and give 2.
int32_t Pixels(int64_t value) { return int32_t(PANGO_PIXELS(value)); }

int32_t Width(const TbRect& r) { return r.right - r.left; }

bool NoWrap(int32_t width) { return width <= 0 || width >= kNoWrapWidth; }

// Without a width Pango centres or right-aligns each line on the widest line of its layout: such a
// record is laid out as one paragraph, so that the widest line is the whole text's.
bool LaysOutWhole(const TbTERecord& te) {
  // Left-aligned and justified lines do not depend on the widest line, so they can stay split into
  // paragraphs even without a width.
  return NoWrap(Width(te.destRect)) && (te.just == kTbTECenter || te.just == kTbTEFlushRight);
}

const uint8_t* Bytes(const TbTERecord& te) { return reinterpret_cast<const uint8_t*>(te.text ? *te.text : nullptr); }

bool EndsParagraph(const uint8_t* bytes, int32_t length, int32_t n) {
  // A return directly before a line feed does not end the paragraph; the line feed does. In
  // "a\r\nb" the paragraph ends after offset 2, not 1.
  return bytes[n] == '\n' || (bytes[n] == '\r' && !(n + 1 < length && bytes[n + 1] == '\n'));
}

// Gives layout the characters from..to of the record, in its styles, width and alignment.
void Prepare(PangoLayout* layout, const TbTERecord& te, int32_t from, int32_t to, std::vector<int32_t>& utf8Of) {
  const uint8_t* bytes = Bytes(te);
  std::string utf8;
  // One entry more than there are characters, so that the end position has an index as well. If
  // the second of three characters takes two UTF-8 bytes, the entries are 0, 1, 3 and 4.
  utf8Of.assign(size_t(to - from) + 1, 0);
  const std::vector<std::string>& table = Utf8OfBytes();
  for (int32_t n = from; n < to; ++n) {
    utf8Of[size_t(n - from)] = int32_t(utf8.size());
    utf8 += table[bytes[n]];
  }
  utf8Of[size_t(to - from)] = int32_t(utf8.size());
  pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
  // The layout's own font sets the height of a line without characters, which no run's attributes
  // reach.
  PangoFontDescription* base = DescriptionOf(te.runs.front().style);
  pango_layout_set_font_description(layout, base);
  pango_font_description_free(base);
  PangoAttrList* attrs = pango_attr_list_new();
  auto add = [&](const TbTextStyle& s, PangoFontDescription* d, guint a, guint b) {
    // The font attribute copies the description, so the callers free d themselves; the items
    // belong to the list once inserted.
    PangoAttribute* items[] = {pango_attr_font_desc_new(d), pango_attr_foreground_new(s.color.red, s.color.green, s.color.blue),
                               pango_attr_underline_new((s.face & kTbUnderline) ? PANGO_UNDERLINE_SINGLE : PANGO_UNDERLINE_NONE)};
    for (PangoAttribute* item : items) {
      item->start_index = a, item->end_index = b;
      pango_attr_list_insert(attrs, item);
    }
  };
  // With no characters the loop over the runs adds nothing, so the first run's style is given for
  // the empty range.
  if (te.teLength == 0) {
    PangoFontDescription* d = DescriptionOf(te.runs.front().style);
    add(te.runs.front().style, d, 0, 0);
    pango_font_description_free(d);
  }
  // The runs crossing from..to, from the one holding from.
  size_t n = size_t(std::max<ptrdiff_t>(std::upper_bound(te.runs.begin(), te.runs.end(), from,
                                                         [](int32_t o, const TbTERecord::Run& r) { return o < r.start; }) -
                                            te.runs.begin() - 1,
                                        0));
  for (; n < te.runs.size() && te.runs[n].start < to; ++n) {
    const TbTextStyle& s = te.runs[n].style;
    const int32_t runFrom = std::min(te.runs[n].start, te.teLength);
    const int32_t runTo = std::min(n + 1 < te.runs.size() ? te.runs[n + 1].start : te.teLength, te.teLength);
    PangoFontDescription* d = DescriptionOf(s);
    // A run is given in pieces: Pango shapes each piece as an item of its own, so that breaking a
    // very long word into lines costs the piece's length, not the rest of the word's, per line.
    // The pieces count from each paragraph's start, so that a paragraph laid out alone shapes the
    // items it has in the whole text.
    const int32_t end = std::min(runTo, to);
    // A run of 150 characters without a return goes in as 0..64, 64..128 and 128..150. A piece
    // also stops after a paragraph's end, so the next begins on the paragraph's first character.
    for (int32_t at = std::max(runFrom, from); at < end;) {
      int32_t b = at + 1;
      while (b < end && b - at < kPieceCharacters && !EndsParagraph(bytes, te.teLength, b - 1)) ++b;
      // Both indexes count from the start of this layout's text, not the record's, hence the
      // subtraction of from.
      add(s, d, guint(utf8Of[size_t(at - from)]), guint(utf8Of[size_t(b - from)]));
      at = b;
    }
    pango_font_description_free(d);
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  const int32_t width = Width(te.destRect);
  if (!NoWrap(width)) {
    pango_layout_set_width(layout, width * PANGO_SCALE);
    // Breaks between words where it can and inside one that is wider than the line.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  } else {
    // Resets the width too, since a kept layout may have had one before.
    pango_layout_set_width(layout, -1);
  }
  pango_layout_set_justify(layout, te.just == kTbTEJustified);
  pango_layout_set_alignment(layout, te.just == kTbTECenter      ? PANGO_ALIGN_CENTER
                                     : te.just == kTbTEFlushRight ? PANGO_ALIGN_RIGHT
                                                                  : PANGO_ALIGN_LEFT);
}

// The character offset of a UTF-8 index, in the characters utf8Of indexes.
int32_t OffsetOf(const std::vector<int32_t>& utf8Of, int index) {
  // Takes the last entry not above index, so an index inside a multi-byte character gives that
  // character: with entries 0, 1, 3 and 4, index 2 gives offset 1.
  const auto at = std::upper_bound(utf8Of.begin(), utf8Of.end(), index);
  return int32_t(std::max<ptrdiff_t>(at - utf8Of.begin() - 1, 0));
}

void LayOut(const TbTERecord& te, TbTELayout::Paragraph& p) {
  // A paragraph laid out before keeps its layout object and gets new contents.
  if (!p.layout) p.layout = pango_layout_new(LayoutContext());
  Prepare(p.layout, te, p.start, p.start + p.length, p.utf8Of);
  // After a paragraph's line end Pango starts an empty line: that one is the next paragraph's.
  const uint8_t end = p.length > 0 ? Bytes(te)[p.start + p.length - 1] : 0;
  // The whole-text layout keeps its last empty line, because no further paragraph follows to
  // supply it.
  const bool dropLast = !LaysOutWhole(te) && (end == '\r' || end == '\n');
  const int bytes = p.utf8Of.back();
  p.lines.clear();
  p.height = 0;
  PangoLayoutIter* it = pango_layout_get_iter(p.layout);
  do {
    const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
    // For "ab\r" the second line starts at byte 3 of 3 and is left out. The first line is kept in
    // any case, so a paragraph has at least one.
    if (dropLast && !p.lines.empty() && line->start_index >= bytes) break;
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    // Stored in Pango units from the paragraph's top; rounding waits until Collect knows where the
    // paragraph lies.
    p.lines.push_back({OffsetOf(p.utf8Of, line->start_index), logical.y, logical.height, pango_layout_iter_get_baseline(it), logical.x});
    // The bottom of the last kept line, so that a dropped empty line does not push the next
    // paragraph down.
    p.height = logical.y + logical.height;
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  PangoRectangle extents;
  pango_layout_get_extents(p.layout, nullptr, &extents);
  p.width = extents.width;
}

// The paragraphs of the characters from..to, which start one; with toEnd they are the last, of
// which the last may be empty.
std::vector<TbTELayout::Paragraph> Split(const TbTERecord& te, int32_t from, int32_t to, bool toEnd) {
  std::vector<TbTELayout::Paragraph> out;
  const uint8_t* bytes = Bytes(te);
  auto add = [&](int32_t a, int32_t b) {
    out.emplace_back();
    out.back().start = a, out.back().length = b - a;
    LayOut(te, out.back());
  };
  // The range is ignored here: the single paragraph covers the whole text.
  if (LaysOutWhole(te)) {
    add(0, te.teLength);
    return out;
  }
  int32_t at = from;
  for (int32_t n = from; n < to; ++n)
    if (EndsParagraph(bytes, te.teLength, n)) add(at, n + 1), at = n + 1;
  // With toEnd the rest is added even when empty: "a\r" gives 0..2 and 2..2, and an empty text
  // gives one empty paragraph. That is why a built layout has at least one line.
  if (at < to || toEnd) add(at, to);
  return out;
}

bool SameStyle(const TbTextStyle& a, const TbTextStyle& b) {
  return a.font == b.font && a.size == b.size && a.face == b.face && a.color.red == b.color.red &&
         a.color.green == b.color.green && a.color.blue == b.color.blue;
}

size_t RunIndex(const std::vector<TbTERecord::Run>& runs, int32_t offset) {
  const auto after = std::upper_bound(runs.begin(), runs.end(), offset,
                                      [](int32_t o, const TbTERecord::Run& r) { return o < r.start; });
  return size_t(std::max<ptrdiff_t>(after - runs.begin() - 1, 0));
}

// The first offset below limit where the two texts' styles differ, or limit.
int32_t FirstStyleChange(const std::vector<TbTERecord::Run>& a, const std::vector<TbTERecord::Run>& b, int32_t limit) {
  size_t i = 0, j = 0;
  for (int32_t at = 0; at < limit;) {
    while (i + 1 < a.size() && a[i + 1].start <= at) ++i;
    while (j + 1 < b.size() && b[j + 1].start <= at) ++j;
    if (!SameStyle(a[i].style, b[j].style)) return at;
    // Styles are constant between run starts, so the scan jumps to the nearer next start of the
    // two lists. If they agree up to 5 and just a starts a differing run there, the answer is 5.
    at = std::min(i + 1 < a.size() ? a[i + 1].start : limit, j + 1 < b.size() ? b[j + 1].start : limit);
  }
  return limit;
}

// The end of the last place from..oldLength of the old text whose style differs from the new
// text's at the same place shifted by delta, or from.
int32_t LastStyleChange(const std::vector<TbTERecord::Run>& a, const std::vector<TbTERecord::Run>& b, int32_t from,
                        int32_t oldLength, int32_t delta) {
  int32_t lastEnd = from;
  // The new text's runs are looked up shifted by delta, so that the same unchanged character is
  // compared on both sides.
  size_t i = RunIndex(a, from), j = RunIndex(b, from + delta);
  for (int32_t at = from; at < oldLength;) {
    while (i + 1 < a.size() && a[i + 1].start <= at) ++i;
    while (j + 1 < b.size() && b[j + 1].start <= at + delta) ++j;
    const int32_t next = std::min(i + 1 < a.size() ? a[i + 1].start : oldLength,
                                  j + 1 < b.size() ? b[j + 1].start - delta : oldLength);
    // Overwritten by later differences, so the end of the last one remains after the loop.
    if (!SameStyle(a[i].style, b[j].style)) lastEnd = next;
    // At least one step forward, so the loop ends whatever next is.
    at = std::max(next, at + 1);
  }
  return lastEnd;
}

size_t ParagraphAt(const TbTELayout& l, int32_t offset) {
  const auto after = std::upper_bound(l.paragraphs.begin(), l.paragraphs.end(), offset,
                                      [](int32_t o, const TbTELayout::Paragraph& p) { return o < p.start; });
  return size_t(std::max<ptrdiff_t>(after - l.paragraphs.begin() - 1, 0));
}

// The record's lines from its paragraphs, laid end to end.
void Collect(TbTERecord& te, TbTELayout& l) {
  // 64 bits, because tens of thousands of tall lines at 1024 units a pixel exceed 32.
  int64_t top = 0;
  l.widest = 0;
  l.lines.clear();
  for (size_t k = 0; k < l.paragraphs.size(); ++k) {
    TbTELayout::Paragraph& p = l.paragraphs[k];
    p.top = top;
    for (size_t n = 0; n < p.lines.size(); ++n) {
      const TbTELayout::Paragraph::Line& line = p.lines[n];
      // Both edges are rounded from the top of the text and then subtracted, so neighbouring lines
      // meet without gap or overlap. Lines of 10.5 pixels get tops 0, 11 and 21, hence heights 11
      // and 10.
      const int32_t y0 = Pixels(top + line.y), y1 = Pixels(top + line.y + line.height);
      // At least one pixel high. The two last values, paragraph and line within it, lead back to
      // the Pango line.
      l.lines.push_back({p.start + line.start, y0, std::max(y1 - y0, 1), Pixels(top + line.baseline), Pixels(line.x),
                         int32_t(k), int32_t(n)});
    }
    top += p.height;
    l.widest = std::max(l.widest, p.width);
  }
  te.nLines = int32_t(l.lines.size());
  te.lineStarts.clear();
  for (const TbTELayout::Line& line : l.lines) te.lineStarts.push_back(line.start);
  // The closing entry makes the end of line n readable as entry n + 1 for the last line too.
  te.lineStarts.push_back(te.teLength);
}

// Takes the snapshot that the next Rebuild compares with. It must run after the layout matches the
// record, since it also clears the stale mark.
void Remember(TbTERecord& te, TbTELayout& l) {
  l.text.assign(reinterpret_cast<const char*>(Bytes(te)), size_t(te.teLength));
  l.runs = te.runs;
  l.builtWidth = Width(te.destRect);
  l.builtJust = te.just;
  te.layoutStale = false;
}

void Build(TbTERecord& te, TbTELayout& l) {
  l.paragraphs = Split(te, 0, te.teLength, true);
  Collect(te, l);
  Remember(te, l);
}

// Lays out again only the paragraphs holding what changed since the last layout.
void Rebuild(TbTERecord& te, TbTELayout& l) {
  // Narrows the change to old a..oldEnd: first by equal bytes from both ends, then widened by
  // differing styles. Typing x after the t of "one\rtwo" gives a 5, oldEnd 5 and delta 1, so just
  // the paragraph starting at 4 is laid out again.
  const uint8_t* now = Bytes(te);
  const auto* was = reinterpret_cast<const uint8_t*>(l.text.data());
  const int32_t oldLength = int32_t(l.text.size()), newLength = te.teLength, delta = newLength - oldLength;
  int32_t a = 0;
  while (a < oldLength && a < newLength && was[a] == now[a]) ++a;
  // Bounded by what the prefix left over, so that no character counts in both. From "aaa" to "aa"
  // the prefix takes 2 and the suffix 0, which makes 2..3 the deleted part.
  int32_t same = 0;
  while (same < oldLength - a && same < newLength - a && was[oldLength - 1 - same] == now[newLength - 1 - same]) ++same;
  int32_t oldEnd = oldLength - same;
  a = FirstStyleChange(l.runs, te.runs, a);
  oldEnd = std::max(oldEnd, LastStyleChange(l.runs, te.runs, oldEnd, oldLength, delta));
  // The base style shows only in an empty last paragraph.
  const bool baseChanged = !SameStyle(l.runs.front().style, te.runs.front().style);
  // The edit changed nothing visible, for instance a style set to what it was; a fresh snapshot is
  // enough.
  if (a >= oldEnd && delta == 0 && !baseChanged) return Remember(te, l);
  size_t first = ParagraphAt(l, a);
  // A return before the change may join a line feed after it.
  if (first > 0 && a > 0 && was[a - 1] == '\r' && l.paragraphs[first].start == a) --first;
  // A change ending at a paragraph's start takes that paragraph in. Deleting the return of "a\rb"
  // has oldEnd 2, where the second paragraph starts, and the two must become one.
  const size_t last = ParagraphAt(l, std::min(oldEnd, oldLength));
  const bool toEnd = last + 1 == l.paragraphs.size();
  const int32_t from = l.paragraphs[first].start;
  // The end is moved by delta because Split reads the new text, while the paragraphs still hold
  // old positions.
  const int32_t to = toEnd ? newLength : l.paragraphs[last].start + l.paragraphs[last].length + delta;
  std::vector<TbTELayout::Paragraph> fresh = Split(te, from, to, toEnd);
  l.paragraphs.erase(l.paragraphs.begin() + ptrdiff_t(first), l.paragraphs.begin() + ptrdiff_t(last) + 1);
  // After the erase, the paragraphs from first on are those behind the change. Moving their start
  // is enough, as their layouts and utf8Of count from the paragraph's own start.
  for (size_t k = first; k < l.paragraphs.size(); ++k) l.paragraphs[k].start += delta;
  l.paragraphs.insert(l.paragraphs.begin() + ptrdiff_t(first), std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
  // When toEnd is true, Split has laid out the last paragraph already.
  if (baseChanged && !toEnd) LayOut(te, l.paragraphs.back());
  Collect(te, l);
  Remember(te, l);
}

TbTELayout::Paragraph& ParagraphOf(TbTELayout& l, const TbTELayout::Line& line) { return l.paragraphs[size_t(line.paragraph)]; }

size_t LineOf(const TbTELayout& l, int32_t offset) {
  // An offset where a line wraps belongs to the later line: with starts 0 and 12, offset 12 is on
  // the second.
  const auto after = std::upper_bound(l.lines.begin(), l.lines.end(), offset,
                                      [](int32_t o, const TbTELayout::Line& line) { return o < line.start; });
  return size_t(std::max<ptrdiff_t>(after - l.lines.begin() - 1, 0));
}

// The x of a character offset, from the destination's left: its own line measured alone, since
// the layout's own answer walks every line before it.
int32_t XOf(TbTELayout& l, int32_t offset) {
  const TbTELayout::Line& at = l.lines[LineOf(l, offset)];
  TbTELayout::Paragraph& p = ParagraphOf(l, at);
  PangoLayoutLine* line = pango_layout_get_line_readonly(p.layout, at.index);
  if (!line) return 0;
  int x = 0;
  // The clamp keeps the lookup inside utf8Of; its last entry, at p.length, gives the x after the
  // last character.
  pango_layout_line_index_to_x(line, p.utf8Of[size_t(std::clamp(offset - p.start, int32_t(0), p.length))], 0, &x);
  // Pango measures from the line's own start, so the shift from centring or right alignment is
  // added.
  return at.x + Pixels(x);
}

int32_t OffsetAt(TbTERecord& te, TbTELayout& l, int32_t x, int32_t y) {
  if (l.lines.empty()) return 0;
  const TbTELayout::Line& last = l.lines.back();
  // A point above the text counts as on the first line, one below as on the last.
  y = std::clamp(y, 0, last.top + last.height - 1);
  const int64_t units = int64_t(y) * PANGO_SCALE;
  // Finds the last paragraph starting at or above y, so that Pango searches that one paragraph and
  // not the whole text.
  const auto after = std::upper_bound(l.paragraphs.begin(), l.paragraphs.end(), units,
                                      [](int64_t u, const TbTELayout::Paragraph& p) { return u < p.top; });
  const TbTELayout::Paragraph& p = *(after == l.paragraphs.begin() ? after : after - 1);
  int index = 0, trailing = 0;
  // y is made relative to the paragraph, whose layout starts at 0.
  pango_layout_xy_to_index(p.layout, x * PANGO_SCALE, int(units - p.top), &index, &trailing);
  // trailing is above 0 when the point is on the right half of a character, which puts the offset
  // after it. The limit keeps the result within the text.
  return std::min(p.start + OffsetOf(p.utf8Of, index) + trailing, te.teLength);
}

// Setting bit 32 folds upper case onto lower, so one range test serves both. Bytes from 128 up
// count as parts of words.
bool IsWordByte(uint8_t b) { return b >= 128 || (b >= '0' && b <= '9') || ((b | 32) >= 'a' && (b | 32) <= 'z') || b == '_'; }

}  // namespace

// Assignment releases the layout it finds, so this relies on the members having their initial
// values first.
TbTELayout::Paragraph::Paragraph(Paragraph&& other) noexcept { *this = std::move(other); }

TbTELayout::Paragraph& TbTELayout::Paragraph::operator=(Paragraph&& other) noexcept {
  if (this == &other) return *this;
  // The reference changes hands: the own layout is released, the other's taken over and its
  // pointer cleared so that its destructor does not release it too. Rebuild moves paragraphs
  // around in the vector this way.
  if (layout) g_object_unref(layout);
  layout = other.layout, other.layout = nullptr;
  start = other.start, length = other.length, top = other.top, height = other.height, width = other.width;
  utf8Of = std::move(other.utf8Of);
  lines = std::move(other.lines);
  return *this;
}

TbTELayout::Paragraph::~Paragraph() {
  if (layout) g_object_unref(layout);
}

TbTELayout& TbTEEnsureLayout(TbTERecord& te) {
  if (!te.layout) te.layout = std::make_unique<TbTELayout>();
  TbTELayout& l = *te.layout;
  // Every change of text, style or alignment marks the layout stale; a new width or alignment lays
  // every paragraph out again, a change of text or style only those it touched.
  if (l.paragraphs.empty() || l.builtWidth != Width(te.destRect) || l.builtJust != te.just) {
    Build(te, l);
  } else if (te.layoutStale) {
    // A single paragraph holds the whole text, so there is no part to spare.
    if (LaysOutWhole(te)) Build(te, l);
    else Rebuild(te, l);
  }
  return l;
}

// Lays out the text in one temporary Pango layout and leaves the record's own layout alone. The
// paragraph and index of the lines it returns are 0.
TbTEWholeLayout TbTELayOutWhole(const TbTERecord& te, bool withX) {
  TbTEWholeLayout out;
  PangoLayout* layout = pango_layout_new(LayoutContext());
  std::vector<int32_t> utf8Of;
  Prepare(layout, te, 0, te.teLength, utf8Of);
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
    const int32_t top = Pixels(logical.y), bottom = Pixels(logical.y + logical.height);
    out.lines.push_back({OffsetOf(utf8Of, line->start_index), top, std::max(bottom - top, 1),
                         Pixels(pango_layout_iter_get_baseline(it)), Pixels(logical.x), 0, 0});
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  GSList* node = pango_layout_get_lines_readonly(layout);
  size_t n = 0;
  // With withX this gives one x for each offset from 0 to teLength, the end included. node and n
  // advance together, so no line is searched from the start.
  for (int32_t offset = 0; withX && offset <= te.teLength; ++offset) {
    while (n + 1 < out.lines.size() && out.lines[n + 1].start <= offset) ++n, node = node->next;
    int x = 0;
    pango_layout_line_index_to_x(static_cast<PangoLayoutLine*>(node->data), utf8Of[size_t(offset)], 0, &x);
    out.xOf.push_back(out.lines[n].x + Pixels(x));
  }
  g_object_unref(layout);
  return out;
}

void TbTEStyleMetrics(const TbTextStyle& style, int16_t* height, int16_t* ascent) {
  PangoFontDescription* d = DescriptionOf(style);
  PangoFontMetrics* m = pango_context_get_metrics(LayoutContext(), d, nullptr);
  pango_font_description_free(d);
  *ascent = int16_t(Pixels(pango_font_metrics_get_ascent(m)));
  *height = int16_t(*ascent + Pixels(pango_font_metrics_get_descent(m)));
  pango_font_metrics_unref(m);
}

void TbTEUpdateSelRect(TbTERecord& te) {
  TbTELayout& l = TbTEEnsureLayout(te);
  const TbTELayout::Line& line = l.lines[LineOf(l, te.selStart)];
  const int32_t x = te.destRect.left + XOf(l, te.selStart);
  // A caret is one pixel wide: at x 40 it covers 40..41.
  int32_t right = x + 1;
  if (te.selEnd > te.selStart) {
    const size_t endLine = LineOf(l, te.selEnd);
    // A selection running on to another line reaches the destination's right edge on its first.
    right = endLine == LineOf(l, te.selStart) ? te.destRect.left + XOf(l, te.selEnd) : te.destRect.right;
  }
  te.selRect = TbRect{int16_t(te.destRect.top + line.top), int16_t(x), int16_t(te.destRect.top + line.top + line.height),
                      int16_t(std::max(right, x + 1))};
}

int32_t TbTEVerticalMove(TbTERecord& te, int32_t offset, bool down) {
  TbTELayout& l = TbTEEnsureLayout(te);
  const size_t n = LineOf(l, offset);
  if (!down && n == 0) return 0;
  if (down && n + 1 >= l.lines.size()) return te.teLength;
  const TbTELayout::Line& target = l.lines[down ? n + 1 : n - 1];
  // Keeps the x and aims at the middle of the target line, which rounding at the line's edges
  // cannot turn into a neighbour.
  return OffsetAt(te, l, XOf(l, offset), target.top + target.height / 2);
}

void TbTECalText(TbTEHandle te) {
  if (!te) return;
  TbTEEnsureLayout(*te);
  TbTEUpdateSelRect(*te);
}

int32_t TbTEGetHeight(int32_t last, int32_t first, TbTEHandle te) {
  if (!te) return 0;
  TbTELayout& l = TbTEEnsureLayout(*te);
  const int32_t count = int32_t(l.lines.size());
  // Out-of-range numbers mean the nearest line; there is at least one, so the range is valid.
  first = std::clamp(first, 1, count), last = std::clamp(last, 1, count);
  if (last < first) std::swap(first, last);
  const TbTELayout::Line& a = l.lines[size_t(first - 1)];
  const TbTELayout::Line& b = l.lines[size_t(last - 1)];
  return b.top + b.height - a.top;
}

int32_t TbTEGetOffset(TbPoint point, TbTEHandle te) {
  if (!te) return 0;
  TbTELayout& l = TbTEEnsureLayout(*te);
  // From the port's coordinates to the layout's, which start at the destination's top-left.
  return OffsetAt(*te, l, point.h - te->destRect.left, point.v - te->destRect.top);
}

TbPoint TbTEGetPoint(int32_t offset, TbTEHandle te) {
  if (!te) return TbPoint{};
  TbTELayout& l = TbTEEnsureLayout(*te);
  offset = std::clamp(offset, int32_t(0), te->teLength);
  const TbTELayout::Line& line = l.lines[LineOf(l, offset)];
  return TbPoint{int16_t(te->destRect.top + line.top + line.height), int16_t(te->destRect.left + XOf(l, offset))};
}

int32_t TbTEGetCaretPosition(int32_t offset, bool forward, TbTEHandle te) {
  if (!te) return 0;
  // One byte is one character, so a step is 1 offset; at either end the offset stays.
  return std::clamp(offset + (forward ? 1 : -1), int32_t(0), te->teLength);
}

bool TbTEIdle(TbTEHandle te) {
  if (!te || !te->active) return false;
  const uint32_t now = TbTickCount();
  // 0 means the interval starts now; activating the record and setting the selection put it there.
  if (te->caretTicks == 0) te->caretTicks = now;
  // The unsigned difference stays right when the tick counter wraps around.
  if (now - te->caretTicks < kCaretTicks) return false;
  te->caretTicks = now;
  te->caretShown = !te->caretShown;
  // The state flips under a range as well, but no caret is drawn there, so nothing needs drawing.
  return te->selStart == te->selEnd;
}

void TbTESelView(TbTEHandle te) {
  if (!te || !te->autoView) return;
  TbTELayout& l = TbTEEnsureLayout(*te);
  // The edge opposite the anchor is the one being moved, so the view follows it.
  const int32_t edge = te->anchor == te->selStart ? te->selEnd : te->selStart;
  const TbTELayout::Line& line = l.lines[LineOf(l, edge)];
  const int32_t top = te->destRect.top + line.top, bottom = top + line.height;
  const int32_t x = te->destRect.left + XOf(l, edge);
  int32_t dv = 0, dh = 0;
  // The bottom is fitted first and the top after it, so a line taller than the view shows its top.
  // With the view ending at 100 and the line at 116, dv is -16.
  if (bottom > te->viewRect.bottom) dv = te->viewRect.bottom - bottom;
  if (top + dv < te->viewRect.top) dv = te->viewRect.top - top;
  // One pixel less than the edge, so that the caret itself is inside the view.
  if (x >= te->viewRect.right) dh = te->viewRect.right - 1 - x;
  if (x + dh < te->viewRect.left) dh = te->viewRect.left - x;
  // Never further right or down than the text's start.
  dh = std::min(dh, int32_t(te->viewRect.left - te->destRect.left));
  dv = std::min(dv, int32_t(te->viewRect.top - te->destRect.top));
  if (dh != 0 || dv != 0) TbTEScroll(int16_t(dh), int16_t(dv), te);
}

void TbTEClick(TbPoint point, bool extend, TbTEHandle te) {
  if (!te) return;
  TbTEEnsureLayout(*te);
  const int32_t offset = TbTEGetOffset(point, te);
  const uint32_t now = TbTickCount();
  // A second press counts only on the same offset within the time limit, and not while extending.
  const bool twice = !extend && te->clickOffset == offset && now - te->clickTicks <= kDoubleClickTicks;
  te->clickOffset = offset, te->clickTicks = now;
  int32_t anchorStart = offset, anchorEnd = offset;
  if (twice) {
    // The anchor becomes the whole word: in "ab cd" a double press at offset 4 gives 3..5.
    const auto* b = reinterpret_cast<const uint8_t*>(*te->text);
    while (anchorStart > 0 && IsWordByte(b[anchorStart - 1])) --anchorStart;
    while (anchorEnd < te->teLength && IsWordByte(b[anchorEnd])) ++anchorEnd;
    // No offset equals -1, so a third press starts over as a single one.
    te->clickOffset = -1;
  } else if (extend) {
    // The far edge stays.
    anchorStart = anchorEnd = offset < te->selStart ? te->selEnd : te->selStart;
  }
  auto select = [&](int32_t at) {
    // The selection spans the anchor and the point, so dragging after a double press keeps the
    // word selected in both directions.
    const int32_t from = std::min(at, anchorStart), to = std::max(at, anchorEnd);
    te->selStart = from, te->selEnd = to;
    // Dragging to the left of the anchor makes its right end the fixed edge, which tells
    // TbTESelView to follow the left one.
    te->anchor = at < anchorStart ? anchorEnd : anchorStart;
    te->nullStyleSet = false;
    te->caretShown = te->active;
    TbTEUpdateSelRect(*te);
  };
  select(offset);
  TbPort* saved = TbGetPort();
  // The mouse has to be read in the local coordinates of the record's port; the caller's port is
  // restored after the loop.
  if (te->inPort) TbSetPort(te->inPort);
  while (TbStillDown()) {
    HostWaitOneTick();
    TbPoint mouse{};
    TbGetMouse(&mouse);
    // Called before the mouse position becomes an offset, so that scrolling done by the loop
    // counts for this step.
    if (te->clickLoop && !te->clickLoop(te, te->clickLoopData)) break;
    select(TbTEGetOffset(mouse, te));
  }
  TbSetPort(saved);
}

void TbTEUpdate(const TbRect* rect, TbTEHandle te) {
  if (!te) return;
  TbTELayout& l = TbTEEnsureLayout(*te);
  TbPort* port = TbGetPort();
  HDC dc = TbGetPortHDCOf(port);
  HostDirectPixels px{};
  if (!dc || !HostBeginDirectPixels(dc, &px)) return;
  POINT origin{0, 0};
  // Cairo draws in the device's pixels, so the place of the logical origin is needed to shift the
  // drawing by.
  LPtoDP(dc, &origin, 1);
  // The surface draws straight into the device's pixels without a copy. Cairo wants the stride in
  // bytes, hence four for each pixel.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px.data),
                                                                 CAIRO_FORMAT_ARGB32, px.width, px.height, px.stride * 4);
  cairo_t* cr = cairo_create(surface);
  // Asked once for the count and once more to fill the vector.
  const int count = HostGetDrawableRects(dc, nullptr, 0);
  std::vector<RECT> rects(size_t(std::max(count, 0)));
  HostGetDrawableRects(dc, rects.data(), count);
  // These rectangles are in device coordinates and so are added before the translation; the view's
  // clip comes after it.
  for (const RECT& r : rects) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (count > 0) cairo_clip(cr);
  cairo_translate(cr, origin.x, origin.y);
  TbRect area = te->viewRect;
  if (rect) {
    area.top = std::max(area.top, rect->top), area.left = std::max(area.left, rect->left);
    area.bottom = std::min(area.bottom, rect->bottom), area.right = std::min(area.right, rect->right);
  }
  // An empty area skips the drawing but still reaches the release below, which must match
  // HostBeginDirectPixels.
  if (area.bottom > area.top && area.right > area.left) {
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cr);
    // The context is not updated from the surface: that would lay every record using it out again.
    const double left = te->destRect.left, top = te->destRect.top;
    TbRGBColor hilite{};
    TbGetHiliteRGB(&hilite);
    // Weighted brightness against half the 16-bit range: full blue reaches 0.114 and is dark, full
    // yellow 0.886 and is light.
    const bool darkHilite = 0.299 * hilite.red + 0.587 * hilite.green + 0.114 * hilite.blue < 0.5 * 65535;
    // Only the lines crossing the area: the first whose bottom is below the area's top, on.
    size_t n = size_t(std::upper_bound(l.lines.begin(), l.lines.end(), area.top - te->destRect.top,
                                       [](int32_t y, const TbTELayout::Line& line) { return y < line.top + line.height; }) -
                      l.lines.begin());
    GSList* node = nullptr;
    int32_t nodeParagraph = -1;
    for (; n < l.lines.size(); ++n) {
      const TbTELayout::Line& line = l.lines[n];
      const int32_t y0 = te->destRect.top + line.top, y1 = y0 + line.height;
      if (y0 >= area.bottom) break;
      TbTELayout::Paragraph& p = ParagraphOf(l, line);
      // Within a paragraph the list is followed from line to line; g_slist_nth walks from the head
      // and is needed just for the first line drawn of each.
      node = line.paragraph == nodeParagraph && node ? node->next
                                                     : g_slist_nth(pango_layout_get_lines_readonly(p.layout), guint(line.index));
      nodeParagraph = line.paragraph;
      if (!node) break;
      auto* pl = static_cast<PangoLayoutLine*>(node->data);
      // The last line ends one past the text, so that a line starting at the text's end still has
      // a range.
      const int32_t lineEnd = n + 1 < l.lines.size() ? l.lines[n + 1].start : te->teLength + 1;
      std::vector<double> marked;  // x0, x1 pairs of the selection on this line
      if (te->active && te->selEnd > te->selStart && te->selStart < lineEnd && te->selEnd > line.start) {
        // Selection edges outside this paragraph are clamped to its ends before they index utf8Of.
        const int from = p.utf8Of[size_t(std::clamp(te->selStart - p.start, int32_t(0), p.length))];
        const int to = p.utf8Of[size_t(std::clamp(te->selEnd - p.start, int32_t(0), p.length))];
        int* ranges = nullptr;
        int ranged = 0;
        pango_layout_line_get_x_ranges(pl, from, to, &ranges, &ranged);
        // The ranges are in the layout's coordinates.
        for (int r = 0; r < ranged; ++r) marked.push_back(left + Pixels(ranges[2 * r])), marked.push_back(left + Pixels(ranges[2 * r + 1]));
        g_free(ranges);
        // Without a width a selection past the line's end reaches the widest line of the text, not
        // only of the paragraph.
        if (NoWrap(l.builtWidth) && to > pl->start_index + pl->length && l.widest > p.width)
          marked.push_back(left + Pixels(p.width)), marked.push_back(left + Pixels(l.widest));
      }
      auto markedPath = [&] {
        for (size_t r = 0; r + 1 < marked.size(); r += 2)
          cairo_rectangle(cr, marked[r], y0, std::max(1.0, marked[r + 1] - marked[r]), y1 - y0);
      };
      // Filled before the text is drawn, or it would cover the characters.
      if (!marked.empty()) {
        cairo_set_source_rgb(cr, hilite.red / 65535.0, hilite.green / 65535.0, hilite.blue / 65535.0);
        markedPath();
        cairo_fill(cr);
      }
      // The colour for text without its own; the foreground attributes from Prepare override it.
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_move_to(cr, left + line.x, top + line.baseline);
      pango_cairo_show_layout_line(cr, pl);
      if (!marked.empty() && darkHilite) {
        // On a dark highlight the selected characters show in white.
        cairo_save(cr);
        // Clipped to the highlight, so characters outside it keep their colours. The line is drawn
        // as a path because a path ignores the colour attributes and can be filled white.
        markedPath();
        cairo_clip(cr);
        cairo_move_to(cr, left + line.x, top + line.baseline);
        pango_cairo_layout_line_path(cr, pl);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_restore(cr);
      }
    }
    if (te->active && te->caretShown && te->selStart == te->selEnd) {
      const size_t at = LineOf(l, te->selStart);
      const TbTELayout::Line& line = l.lines[at];
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_rectangle(cr, left + XOf(l, te->selStart), top + line.top, 1, line.height);
      cairo_fill(cr);
    }
  }
  // Cairo has to finish and let go of the pixels before the device takes them back.
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  HostEndDirectPixels(dc);
}
