/*
 * Turns a form's pages and header into a chunk stream and back. The field helpers serve both
 * directions: the same calls read or write, depending on the ChunkFields they get, so a chunk's
 * layout is stated once. Reading gathers objects in a loose chain until a 'PAGE' hands them to a
 * page, and the caller gets pages and header only when the whole stream is accepted. Order counts:
 * the version must precede the flags, and the page count the page marks.
 */
#include "design/formeditor/StoredFormContainer.h"

#include <algorithm>
#include <cstring>

#include "design/formobjects/ObjectStream.h"
#include "platform/porting/TbQuickDraw.h"

namespace {

constexpr int32_t kLongestName = 31;
constexpr int32_t kLongestFontName = 59;
constexpr int16_t kMostPages = 1000;
constexpr uint32_t kOlderFormEvents = 0x9801FA;

bool LayerFields(ChunkFields& f, FormHeader& h) {
  int16_t count = kLayerCount;
  // The count read is not used: the loop runs over the fixed array, and a chunk that ends early
  // leaves the remaining layers as they were.
  if (!f.Word(count) || !f.Byte(h.currentLayer)) return false;
  for (FormLayer& layer : h.layers)
    if (!f.Flag(layer.visible) || !f.Flag(layer.active) || !f.PString(layer.name)) return false;
  return true;
}

// Resizable both ways, fixed in neither direction, without the first size option.
void SetResizable(FormHeader& h) {
  h.fixedWidth = h.fixedHeight = h.flag161 = false;
  h.sizingSwitch = true;
}

// 'FLAG'; reading follows the rules of a short chunk and of the sizing byte.
void FlagFields(ChunkFields& f, FormHeader& h) {
  // The low events are stored twice, here and again in the whole set at the chunk's end, so a
  // chunk that stops early still gives them.
  uint32_t low = h.events.empty() ? 0 : h.events[0];
  if (!f.Byte(h.manualEntryOrder) || !f.Long(low)) return;
  if (f.Reading()) {
    h.events.assign(2, 0);
    // Depends on 'Vers' having been read; until then the version is the header's default 3 and no
    // event is masked off.
    h.events[0] = h.version < 2 ? low & kOlderFormEvents : low;
    h.lookNumber = 0;
    h.inheritedTable = 0;
    h.inheritedName.clear();
    if (f.Left() == 0) {
      h.minWidth = h.minHeight = h.width = h.height = 0;
      h.maxWidth = h.maxHeight = 0x7FFF;
      SetResizable(h);
      h.sizeReference.clear();
      h.title.clear();
      return;
    }
    // Read without the sizing byte, the form stays as the forms runtime shows it: resizable.
    SetResizable(h);
  }
  // One byte holds two flags: 0 without the switch, 1 with the switch alone, 2 with flag161 as
  // well. Flag161 is lost when the switch is off.
  uint8_t sizing = !h.sizingSwitch ? 0 : h.flag161 ? 2 : 1;
  if (!f.Word(h.minWidth) || !f.Word(h.maxWidth) || !f.Word(h.minHeight) || !f.Word(h.maxHeight) ||
      !f.Word(h.width) || !f.Word(h.height) || !f.Byte(sizing) || !f.Flag(h.fixedWidth) || !f.Flag(h.fixedHeight))
    return;
  if (f.Reading()) {
    // Byte 0 overrules the two fixed bytes just read: 0, 0, 0 still gives a form fixed both ways.
    if (sizing == 0) {
      h.fixedWidth = h.fixedHeight = true;
      h.flag161 = h.sizingSwitch = false;
    } else {
      h.sizingSwitch = true;
      h.flag161 = sizing == 2;
    }
    if (f.Left() >= 1) {
      uint8_t length;
      // The length is tried on a copy, so f still stands before the length byte when PString reads
      // the name.
      ChunkFields peek = f;
      if (peek.Byte(length) && length > kLongestName) {
        h.sizeReference.clear();
        return;
      }
    }
  }
  if (!f.PString(h.sizeReference)) {
    // A name cut by the chunk's end names no object, as the forms runtime reads it.
    if (f.Reading()) h.sizeReference.clear();
    return;
  }
  if (!f.PString(h.title) || !f.Long(h.lookNumber) || !f.Word(h.inheritedTable) ||
      !f.PString(h.inheritedName))
    return;
  int32_t length = int32_t(h.events.size() * 4);
  if (!f.Long(length)) return;
  if (f.Reading()) {
    // A refused length leaves the two words set above, the low events and a zero. An accepted one
    // replaces them: 8 bytes make two words, 0 bytes an empty set.
    if (length < 0 || length > f.Left() || length > kLongestFormEventBytes) return;
    h.events.assign(size_t(length / 4), 0);
  }
  for (uint32_t& word : h.events)
    if (!f.Long(word)) return;
}

// The name read with the form goes before the system's, so a font this machine lacks or names
// otherwise is written back under its stored name.
std::string FontNameOf(const FormHeader& h, int16_t number) {
  for (const auto& [n, name] : h.fonts)
    if (n == number) return name;
  unsigned char name[256] = {0};
  TbGetFontName(number, name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

void ReadFontTable(const ChunkHeader& chunk, bool swap, FormHeader& h) {
  ChunkFields f(chunk.data, chunk.size, swap);
  int16_t count = 0;
  if (!f.Word(count)) return;
  h.fonts.clear();
  for (int16_t i = 0; i < count; ++i) {
    int16_t number;
    std::string name;
    if (!f.Word(number) || !f.PString(name, kLongestFontName)) return;
    // Length byte and name together take an even number of bytes: a name of 6 takes 7 and one pad
    // byte, a name of 5 takes 6 and none.
    if ((name.size() + 1) & 1) f.Skip(1);
    h.fonts.emplace_back(number, name);
  }
}

}  // namespace

FormPages& FormPages::operator=(FormPages&& o) noexcept {
  // Without this test, assigning pages to themselves would delete their own objects.
  if (this != &o) {
    Clear();
    fPages = std::move(o.fPages);
    o.fPages.clear();
  }
  return *this;
}

void FormPages::Clear() {
  for (Chain& c : fPages) DeleteChain(c.first);
  fPages.clear();
}

// A Chain does not free its objects, so those of each dropped page are deleted before the entry
// goes. Added pages are empty.
void FormPages::Resize(size_t count) {
  while (fPages.size() > count) {
    DeleteChain(fPages.back().first);
    fPages.pop_back();
  }
  fPages.resize(count);
}

void FormPages::Insert(size_t at) { fPages.insert(fPages.begin() + std::ptrdiff_t(std::min(at, fPages.size())), Chain{}); }

void FormPages::Erase(size_t at) {
  if (at >= fPages.size()) return;
  DeleteChain(fPages[at].first);
  fPages.erase(fPages.begin() + std::ptrdiff_t(at));
}

// On an error the function returns before `out` is assigned, so the caller's bytes stay as they
// were.
int32_t WriteStoredForm(std::vector<uint8_t>* out, const FormPages& pages, const FormHeader& header) {
  ChunkWriter w;
  // A copy, because the field helpers take their values by reference that is not const, even when
  // writing.
  FormHeader h = header;
  w.BeginGroup(kLayoutStream);
  {
    w.Begin(TbFourCC("Vers"));
    ChunkFields f = w.Fields();
    // Version 3 is written whatever version the header was read with.
    int16_t version = 3;
    f.Word(version) && f.Long(h.userEditStamp);
    w.End();
  }
  {
    w.Begin(TbFourCC("KhPr"));
    ChunkFields f = w.Fields();
    f.Word(h.horizontalResolution) && f.Word(h.verticalResolution) && f.Word(h.paperRect.top) &&
        f.Word(h.paperRect.left) && f.Word(h.paperRect.bottom) && f.Word(h.paperRect.right);
    w.End();
  }
  {
    w.Begin(TbFourCC("Layr"));
    ChunkFields f = w.Fields();
    LayerFields(f, h);
    w.End();
  }
  {
    w.Begin(TbFourCC("Nam#"));
    ChunkFields f = w.Fields();
    for (int32_t& counter : h.nameCounters) f.Long(counter);
    w.End();
  }
  ObjectWriteContext context(w);
  {
    w.Begin(TbFourCC("DRAW"));
    ChunkFields f = w.Fields();
    DrawFields(f, h.draw);
    w.End();
    context.draw = h.draw;
    w.Begin(TbFourCC("FONT"));
    ChunkFields g = w.Fields();
    FontFields(g, h.font);
    w.End();
    context.font = h.font;
  }
  {
    w.Begin(TbFourCC("FLAG"));
    ChunkFields f = w.Fields();
    FlagFields(f, h);
    w.End();
  }
  {
    w.Begin(TbFourCC("PAG#"));
    ChunkFields f = w.Fields();
    // Holds the last page's number, not the count: three pages give 2. A form without pages gives
    // 0, which fits the one 'PAGE' the loop below still writes.
    int16_t last = int16_t(pages.Count() > 0 ? pages.Count() - 1 : 0);
    f.Word(last);
    w.End();
  }
  for (size_t page = 0; page < std::max<size_t>(pages.Count(), 1); ++page) {
    if (page < pages.Count())
      if (int32_t err = WriteObjectChain(context, pages[page].first)) return err;
    w.Begin(TbFourCC("PAGE"));
    ChunkFields f = w.Fields();
    int16_t number = int16_t(page);
    f.Word(number);
    w.End();
  }
  // Comes after the page loop because the numbers are taken from the context that the object
  // writers were given.
  if (!context.fonts.empty()) {
    w.Begin(TbFourCC("FON#"));
    ChunkFields f = w.Fields();
    int16_t count = int16_t(context.fonts.size());
    f.Word(count);
    for (int16_t number : context.fonts) {
      std::string name = FontNameOf(h, number);
      f.Word(number);
      f.PString(name, kLongestFontName);
      // The padding is reckoned from the name as cut to 59 characters, which with its length byte
      // makes 60 and needs none.
      if ((std::min<size_t>(name.size(), kLongestFontName) + 1) & 1) f.Zeros(1);
    }
    w.End();
  }
  w.EndGroup();
  *out = std::move(w.Bytes());
  return 0;
}

int32_t ReadStoredFormChunks(const uint8_t* data, int32_t size, LayoutEditor* editor, FormPages* pages,
                             FormHeader* header) {
  // The results are emptied first, so each failing return leaves no pages and a default header.
  pages->Clear();
  *header = FormHeader{};
  bool known;
  const bool swap = StreamIsSwapped(data, size, &known);
  if (!known) return kChunkPastEnd;
  ChunkCursor outer(data, size, swap);
  ChunkHeader group;
  if (!outer.Next(group) || group.subtype != int32_t(kLayoutStream)) return kChunkPastEnd;
  ChunkCursor cursor(group.data, group.size, swap);
  ObjectLoadContext c;
  c.swap = swap;
  c.editor = editor;
  c.cursor = &cursor;
  c.version = 0;
  FormHeader h;
  // A stream without 'FLAG' thus has no events on, unlike a new form with its defaults.
  h.events.assign(2, 0);
  // Its sizes are what its flags give, none without them, as the forms runtime reads them.
  h.width = h.height = 0;
  FormPages read;
  LayoutObject *first = nullptr, *last = nullptr;
  size_t pagesRead = 0;
  bool pageTable = false;
  int32_t err = 0;
  ChunkHeader chunk;
  // The `continue` in the cases below returns here, where an error they set ends the loop.
  while (err >= 0 && cursor.Next(chunk)) {
    ChunkFields f(chunk.data, chunk.size, swap);
    switch (chunk.id) {
      case int32_t(TbFourCC("Vers")):
        f.Word(c.version) && f.Long(h.userEditStamp);
        h.version = c.version;
        continue;
      case int32_t(TbFourCC("KhPr")):
        f.Word(h.horizontalResolution) && f.Word(h.verticalResolution) && f.Word(h.paperRect.top) &&
            f.Word(h.paperRect.left) && f.Word(h.paperRect.bottom) && f.Word(h.paperRect.right);
        continue;
      case int32_t(TbFourCC("Layr")):
        LayerFields(f, h);
        if (h.currentLayer >= kLayerCount) h.currentLayer = 0;
        continue;
      case int32_t(TbFourCC("Nam#")):
        for (int32_t& counter : h.nameCounters)
          if (!f.Long(counter)) break;
        continue;
      case int32_t(TbFourCC("FLAG")): FlagFields(f, h); continue;
      case int32_t(TbFourCC("PAG#")): {
        int16_t n = 0;
        // The greatest number accepted is 999, which makes 1000 pages.
        if (!f.Word(n) || n < 0 || n >= kMostPages) err = kChunkPastEnd;
        else read.Resize(size_t(n) + 1), pageTable = true;
        continue;
      }
      case int32_t(TbFourCC("PAGE")):
        // A page mark needs a page announced by 'PAG#'. Fewer marks than announced are accepted
        // and leave the last pages empty.
        if (!pageTable || pagesRead >= read.Count()) {
          err = kChunkPastEnd;
          continue;
        }
        read[pagesRead].first = first;
        read[pagesRead].last = last;
        // The page owns the chain now; keeping the pointers would let DeleteChain below free it a
        // second time.
        first = last = nullptr;
        ++pagesRead;
        continue;
      case int32_t(TbFourCC("FON#")): ReadFontTable(chunk, swap, h); continue;
      default: break;
    }
    // The first 'DRAW' and 'FONT', before any object, are the writer's own attributes.
    const bool attributes = chunk.id == int32_t(TbFourCC("DRAW")) || chunk.id == int32_t(TbFourCC("FONT"));
    // Taken before the chunk is read, since reading may add the first object to the chain.
    const bool beforeObjects = !pageTable && !first;
    err = ReadStreamChunk(c, chunk, first, last, nullptr);
    if (attributes && beforeObjects) {
      h.draw = c.draw;
      h.font = c.font;
    }
  }
  // Objects not closed by a 'PAGE', after the last mark or before an error, belong to no page and
  // are freed here. On the error returns below, `read` frees the pages already closed.
  DeleteChain(first);
  if (err < 0) return err;
  // Next also ends the loop on damaged data, so the cursor is asked why it stopped before anything
  // is handed over.
  if (cursor.Damaged() || !pageTable) return kChunkPastEnd;
  *pages = std::move(read);
  *header = std::move(h);
  return 0;
}
