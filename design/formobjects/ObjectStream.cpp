/*
 * Turns chunks into layout objects and back. Reading carries a context along: attribute chunks
 * change only its current draw, font and entry settings, an object chunk builds an object through
 * ReadChunk with that context, and a trailer changes the object last read. Writing mirrors this
 * and leaves out an attribute chunk while the last one written still holds, so both directions
 * depend on the order of the chunks. DrawFields and FontFields hold one field list for reading and
 * writing alike.
 */
#include "design/formobjects/ObjectStream.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "design/formobjects/PluginAreaServices.h"

namespace {

constexpr int32_t kDrawSize = 32;
constexpr int32_t kOlderFontSize = 8;
constexpr int32_t kMagentaRead = int32_t(0xFFFF00FF);
constexpr int32_t kLongestThemes = 1024;

// The classic colour numbers of the older 'DRAW': the eight classic colours, the two automatic ones,
// other numbers entries of the palette (kept as their number).
int32_t ClassicColorValue(int16_t number) {
  static constexpr int32_t kClassic[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                          0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00};
  if (number == 1000) return kAutomaticFore;
  if (number == 1001) return kAutomaticBack;
  if (number >= 0 && number < 8) return kClassic[number];
  return number;
}

void Swap16At(std::vector<uint8_t>& d, size_t at) {
  if (at + 2 <= d.size()) std::swap(d[at], d[at + 1]);
}

// 'SATT' in the other order turned into this program's: the list numbers and the value between them,
// then each limit by its kind (a date's three words, a real's ten bytes).
void SwapEntrySettings(std::vector<uint8_t>& d) {
  for (size_t at : {size_t(0), size_t(4), size_t(6), size_t(8)}) Swap16At(d, at);
  for (size_t limit : {size_t(10), size_t(22)}) {
    // A block may end early: with 22 bytes the first limit (bytes 10 to 21) is turned, and the
    // second, which needs 34, is left out.
    if (limit + 12 > d.size()) break;
    const uint8_t kind = d[limit];
    if (kind == 4)
      for (size_t w = 0; w < 3; ++w) Swap16At(d, limit + 2 + 2 * w);
    else if (kind == 1 || kind == 11)
      std::reverse(d.begin() + ptrdiff_t(limit + 2), d.begin() + ptrdiff_t(limit + 12));
  }
}

}  // namespace

// The order of the calls is the stored layout: 8 + 8 + 2 + 2 + 4 + 4 bytes, three flags and a zero
// byte, 32 in all (kDrawSize). Moving a field changes what is read and what is written.
bool DrawFields(ChunkFields& f, DrawAttributes& a) {
  return f.Raw(a.fillPattern, 8) && f.Raw(a.linePattern, 8) && f.Word(a.lineWidth) && f.Word(a.lineHeight) &&
         f.Long(a.foreColor) && f.Long(a.backColor) && f.Flag(a.fillShown) && f.Flag(a.lineShown) &&
         f.Flag(a.hairline) && f.Zeros(1);
}

bool FontFields(ChunkFields& f, FontAttributes& a) {
  return f.Word(a.font) && f.Word(a.size) && f.Word(a.justification) && f.Word(a.style) && f.Word(a.styleSheet) &&
         f.Word(a.lineHeight);
}

void ReadDraw(const ChunkHeader& chunk, bool swap, DrawAttributes& a) {
  ChunkFields f(chunk.data, chunk.size, swap);
  if (chunk.size == kDrawSize) {
    DrawFields(f, a);
  } else {
    // The older layout has 16-bit colour numbers where the newer one has longs. The colours are
    // converted before the flags are read, so a chunk that ends after them still gives its
    // colours.
    int16_t fore = 0, back = 0;
    if (f.Raw(a.fillPattern, 8) && f.Raw(a.linePattern, 8) && f.Word(a.lineWidth) && f.Word(a.lineHeight) &&
        f.Word(fore) && f.Word(back)) {
      a.foreColor = ClassicColorValue(fore);
      a.backColor = ClassicColorValue(back);
      f.Flag(a.fillShown) && f.Flag(a.lineShown) && f.Flag(a.hairline);
    }
  }
  if (a.foreColor == kMagentaRead) a.foreColor = 0xFFFFFF;
  if (a.backColor == kMagentaRead) a.backColor = 0xFFFFFF;
}

void ReadFont(const ChunkHeader& chunk, bool swap, FontAttributes& a) {
  ChunkFields f(chunk.data, chunk.size, swap);
  FontFields(f, a);
  // A chunk of up to 8 bytes has room for the first four words only, so the style sheet is set to
  // none instead of staying that of the 'FONT' before.
  if (chunk.size <= kOlderFontSize) a.styleSheet = kNoStyleSheet;
}

void ObjectWriteContext::UseFont(int16_t number) {
  if (std::find(fonts.begin(), fonts.end(), number) == fonts.end()) fonts.push_back(number);
}

void ObjectWriteContext::WriteDraw(const DrawAttributes& a) {
  // The reader keeps its current 'DRAW' until the next one comes, so equal attributes need no
  // chunk.
  if (a == draw) return;
  draw = a;
  writer.Begin(TbFourCC("DRAW"));
  ChunkFields f = writer.Fields();
  DrawFields(f, draw);
  writer.End();
}

void ObjectWriteContext::WriteFontFor(const FontAttributes& a) {
  // Font and size count only without a style sheet: with the same sheet, going from size 9 to 12
  // writes nothing. A different line height alone writes nothing either.
  const bool differs = a.styleSheet != font.styleSheet || a.style != font.style || a.justification != font.justification ||
                       (a.styleSheet == kNoStyleSheet && (a.font != font.font || a.size != font.size));
  if (!differs) return;
  FontAttributes written = a;
  if (a.styleSheet == kNoStyleSheet) written.lineHeight = font.lineHeight;
  // What is remembered is what the chunk holds, carried-over line height included, because the
  // next object is compared with that.
  font = written;
  writer.Begin(TbFourCC("FONT"));
  ChunkFields f = writer.Fields();
  FontFields(f, written);
  writer.End();
}

int32_t ReadStreamChunk(ObjectLoadContext& c, const ChunkHeader& chunk, LayoutObject*& first, LayoutObject*& last,
                        LayoutObject* holder) {
  switch (chunk.id) {
    case int32_t(TbFourCC("DRAW")): ReadDraw(chunk, c.swap, c.draw); return 1;
    case int32_t(TbFourCC("FONT")): ReadFont(chunk, c.swap, c.font); return 1;
    case int32_t(TbFourCC("SATT")):
      c.entry.assign(chunk.data, chunk.data + chunk.size);
      if (c.swap) SwapEntrySettings(c.entry);
      c.hasEntry = true;
      return 1;
    case int32_t(TbFourCC("Vers")): {
      ChunkFields f(chunk.data, chunk.size, c.swap);
      f.Word(c.version);
      return 1;
    }
    case int32_t(TbFourCC("Thm#")): {
      ChunkFields f(chunk.data, chunk.size, c.swap);
      int32_t count = 0;
      // A count that does not fit drops the list, yet the chunk is reported as taken: with 8 bytes
      // left behind the count, at most 2 themes are accepted.
      if (!c.lastRead || !f.Long(count) || count < 0 || count > std::min(kLongestThemes, f.Left() / 4)) return 1;
      // Written from the last to the first: read back so, the set writes again as it stood.
      std::vector<int32_t> themes(static_cast<size_t>(count), 0);
      for (int32_t i = 0; i < count; ++i) f.Long(themes[size_t(count - 1 - i)]);
      c.lastRead->themes = std::move(themes);
      return 1;
    }
    case int32_t(TbFourCC("DfSt")): {
      if (!c.lastRead || !c.lastRead->IsVariable()) return 1;
      std::vector<uint8_t> data(chunk.data, chunk.data + chunk.size);
      // A plug-in area's block is its plug-in's, kept as stored: no string list to turn around.
      if (IsPluginAreaObject(*static_cast<VarObject*>(c.lastRead))) {
        static_cast<VarObject*>(c.lastRead)->choiceData = std::move(data);
        return 1;
      }
      if (chunk.size < 6) return 1;
      int32_t tag;
      std::memcpy(&tag, data.data(), 4);
      // The tag itself shows the byte order and c.swap is not asked. When it does not read as
      // 'STR#', the tag and the 16-bit word behind it are turned, and the bytes after them stay as
      // stored.
      if (tag != int32_t(TbFourCC("STR#"))) {
        std::reverse(data.begin(), data.begin() + 4);
        std::swap(data[4], data[5]);
      }
      static_cast<VarObject*>(c.lastRead)->choiceData = std::move(data);
      return 1;
    }
    case int32_t(TbFourCC("CCQ9")):
      if (c.lastRead && c.lastRead->IsEditable())
        static_cast<EditableObject*>(c.lastRead)->methodData.assign(chunk.data, chunk.data + chunk.size);
      return 1;
    default: break;
  }
  std::unique_ptr<LayoutObject> object = NewObjectOfChunk(TbTypeCode(uint32_t(chunk.id)), c.editor);
  if (!object) return 0;
  ChunkFields f(chunk.data, chunk.size, c.swap);
  // On an error the unique_ptr frees the object, which has not joined the chain yet.
  const int32_t err = object->ReadChunk(c, f);
  if (err < 0) return err;
  if (object->IsEditable()) {
    // Entry settings serve one editable object and are then dropped, so the next one does not
    // inherit them; the draw and font attributes stay in force.
    c.hasEntry = false;
    c.entry.clear();
  }
  object->UpgradeFromVersion(c.version);
  // Set after ReadChunk, so that the trailers that follow go to this object. The pointer is
  // borrowed: the chain takes the object over in the next step.
  c.lastRead = object.get();
  AppendToChain(first, last, object.release(), holder);
  return 1;
}

int32_t WriteObjectChain(ObjectWriteContext& c, const LayoutObject* first) {
  for (const LayoutObject* o = first; o; o = o->next) {
    const int32_t err = o->WriteChunk(c);
    if (err < 0) return err;
    if (o->themes.empty()) continue;
    c.writer.Begin(TbFourCC("Thm#"));
    ChunkFields f = c.writer.Fields();
    int32_t count = int32_t(o->themes.size());
    f.Long(count);
    // Themes {7, 9} are stored as 2, 9, 7; ReadStreamChunk fills its list from the end and gets
    // {7, 9} again.
    for (auto it = o->themes.rbegin(); it != o->themes.rend(); ++it) {
      int32_t n = *it;
      f.Long(n);
    }
    c.writer.End();
  }
  return 0;
}
