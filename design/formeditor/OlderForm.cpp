/*
 * Turns the bytes of an older form into chains of layout objects and back. `Bytes` is a cursor
 * over the data, `Out` a growing buffer, and both apply the byte order that IsOlderForm finds in
 * the first two bytes. Reading goes page by page through ReadChain, which calls ReadRecord for a
 * record and is called back by it for a group's members. An object read this way keeps its
 * record's bytes in `olderRecord`; WriteChain copies those with fresh bounds and leaves objects
 * without them to NewRecord. The offsets in ReadRecord and the order of writes in NewRecord must
 * therefore stay in step.
 */
#include "design/formeditor/OlderForm.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "design/formeditor/LayoutEditor.h"
#include "design/formobjects/ChunkFields.h"

namespace {

// A group at this depth is refused, which bounds the recursion between ReadChain and ReadRecord.
constexpr int32_t kMaxNesting = 32;
constexpr int16_t kMarkerValue = -2;
constexpr int32_t kEntryBlock = 68;
constexpr int32_t kLongestVariable = 31;
constexpr int16_t kBackAutomatic = 1001;
constexpr uint8_t kEnterableTab = 0x30;

class Bytes {
 public:
  Bytes(const uint8_t* d, int64_t size, bool big) : fData(d), fSize(size), fBig(big) {}
  int64_t At() const { return fAt; }
  // Compares with what is left instead of adding n to the position, so a large n cannot overflow;
  // a negative length fails too.
  bool Has(int64_t n) const { return n >= 0 && fSize - fAt >= n; }
  bool Skip(int64_t n) {
    if (!Has(n)) return false;
    fAt += n;
    return true;
  }
  bool Align() { return (fAt & 1) == 0 || Skip(1); }
  // ByteAt, WordAt and LongAt take absolute positions and check nothing: the caller has to have
  // passed Skip or Has over that range first.
  uint8_t ByteAt(int64_t at) const { return fData[at]; }
  int16_t WordAt(int64_t at) const {
    const uint8_t* p = fData + at;
    return int16_t(fBig ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
  }
  int32_t LongAt(int64_t at) const {
    const uint16_t a = uint16_t(WordAt(at)), b = uint16_t(WordAt(at + 2));
    return int32_t(fBig ? (uint32_t(a) << 16) | b : (uint32_t(b) << 16) | a);
  }
  // A length byte, the characters, then a pad byte if the position is odd. The cursor moves by the
  // stored length even when fewer characters are kept: a name of 40 with `longest` 31 yields 31
  // characters and still passes 41 bytes and the pad. A null `s` just skips the text.
  bool Text(std::string* s, int32_t longest = 255) {
    if (!Has(1)) return false;
    const uint8_t n = fData[fAt];
    if (!Has(1 + int64_t(n))) return false;
    if (s) s->assign(reinterpret_cast<const char*>(fData + fAt + 1), std::min<int32_t>(n, longest));
    fAt += 1 + n;
    return Align();
  }
  // The -2 marker with its value, then the entry-block word and, when it is set, the block and the format.
  bool EntryTail(std::string* format) {
    if (!Has(2)) return false;
    if (WordAt(fAt) == kMarkerValue && !Skip(4)) return false;
    if (!Has(2)) return false;
    const int16_t block = WordAt(fAt);
    fAt += 2;
    return block == 0 || (Skip(kEntryBlock) && Text(format));
  }
  const uint8_t* Data() const { return fData; }

 private:
  const uint8_t* fData;
  int64_t fSize;
  int64_t fAt = 0;
  bool fBig;
};

// The positions are passed one by one because the record kinds order these values differently: a
// variable has its style at 22 before its size at 24, a field its size at 14 before its style at
// 16.
void TextAttributes(FontAttributes& f, const Bytes& r, int64_t font, int64_t size, int64_t style, int64_t align) {
  f.font = r.WordAt(font);
  f.size = r.WordAt(size);
  f.style = r.ByteAt(style);
  f.justification = r.ByteAt(align);
  f.styleSheet = kNoStyleSheet;
}

bool ReadChain(Bytes& r, LayoutEditor* editor, LayoutObject*& first, LayoutObject*& last, LayoutObject* holder,
               int32_t depth);

// One record's payload into a new object; null on damage.
std::unique_ptr<LayoutObject> ReadRecord(Bytes& r, uint8_t kind, LayoutEditor* editor, int32_t depth) {
  // `base` is the first byte behind the kind and pad bytes, where the eight bytes of bounds lie.
  // Each case first skips its fixed part, which proves those bytes present, and then reads them
  // back relative to `base`.
  const int64_t base = r.At();
  std::unique_ptr<LayoutObject> o;
  switch (kind) {
    case 1: {
      auto f = std::make_unique<FieldObject>(editor);
      if (!r.Skip(28)) return nullptr;
      f->tableNumber = r.WordAt(base + 8);
      f->fieldNumber = r.WordAt(base + 10);
      TextAttributes(f->font, r, base + 12, base + 14, base + 16, base + 17);
      f->objectMethod = r.WordAt(base + 18);
      f->borderStyle = int16_t(r.ByteAt(base + 21) & 7);
      if (!r.Text(&f->format) || !r.EntryTail(nullptr)) return nullptr;
      o = std::move(f);
      break;
    }
    case 2: case 3: case 4: case 6: {
      std::unique_ptr<DrawingObject> s;
      if (kind == 2) s = std::make_unique<RectObject>(editor);
      else if (kind == 3) s = std::make_unique<RoundRectObject>(editor);
      else if (kind == 4) s = std::make_unique<OvalObject>(editor);
      else s = std::make_unique<LineObject>(editor);
      if (!r.Skip(34)) return nullptr;
      s->lineWidth = r.WordAt(base + 8);
      s->lineHeight = r.WordAt(base + 10);
      s->borderStyle = int16_t(r.ByteAt(base + 14) & 7);
      o = std::move(s);
      break;
    }
    case 5: case 20: {
      std::unique_ptr<TextObject> t =
          kind == 5 ? std::make_unique<TextObject>(editor) : std::make_unique<GroupBoxObj>(editor);
      if (!r.Skip(30)) return nullptr;
      TextAttributes(t->font, r, base + 8, base + 10, base + 12, base + 14);
      const int16_t length = r.WordAt(base + 28);
      if (length < 0 || !r.Has(length)) return nullptr;
      t->text.assign(reinterpret_cast<const char*>(r.Data() + r.At()), size_t(length));
      if (!r.Skip(length) || !r.Align()) return nullptr;
      o = std::move(t);
      break;
    }
    case 9: {
      auto v = std::make_unique<VarObject>(editor);
      if (!r.Skip(42)) return nullptr;
      v->borderStyle = std::min<int16_t>(r.ByteAt(base + 8), 3);
      v->objectMethod = r.WordAt(base + 10);
      v->events[0] = uint32_t(r.LongAt(base + 12));
      v->events[1] = uint32_t(r.LongAt(base + 16));
      v->hasStoredEvents = true;
      TextAttributes(v->font, r, base + 20, base + 24, base + 22, base + 26);
      v->font.size = int16_t(std::abs(v->font.size));
      v->objectType = r.ByteAt(base + 32);
      if (!r.Text(&v->variableName, kLongestVariable) || !r.EntryTail(&v->format)) return nullptr;
      o = std::move(v);
      break;
    }
    case 10: {
      auto p = std::make_unique<ImageObject>(editor);
      if (!r.Skip(12)) return nullptr;
      const int32_t length = r.LongAt(base + 8);
      if (length < 0 || !r.Has(length)) return nullptr;
      p->picture.assign(r.Data() + r.At(), r.Data() + r.At() + length);
      if (!r.Skip(length) || !r.Align()) return nullptr;
      o = std::move(p);
      break;
    }
    case 11: {
      auto s = std::make_unique<SubFormObject>(editor);
      if (!r.Skip(48)) return nullptr;
      s->subFormFlags = uint16_t(r.WordAt(base + 8));
      s->tableNumber = r.WordAt(base + 12);
      s->borderStyle = std::min<int16_t>(r.ByteAt(base + 16), 3);
      auto name = [&](int64_t at, uint8_t room) {
        // A length beyond the room is cut to it, so a name stays inside its slot: offsets 18 to 29
        // for the first, 30 to 47 for the second, which ends the 48 bytes.
        const uint8_t n = std::min(r.ByteAt(at), room);
        return std::string(reinterpret_cast<const char*>(r.Data() + at + 1), n);
      };
      s->detailFormName = name(base + 18, 11);
      s->listFormName = name(base + 30, 17);
      o = std::move(s);
      break;
    }
    case 18: {
      auto g = std::make_unique<GroupObject>(editor);
      if (!r.Skip(8) || depth >= kMaxNesting) return nullptr;
      g->bounds = TbRect{r.WordAt(base), r.WordAt(base + 2), r.WordAt(base + 4), r.WordAt(base + 6)};
      // Taken before the members are read, while the cursor still stands behind the group's own
      // ten bytes; the members keep their records themselves.
      g->olderRecord.assign(r.Data() + base - 2, r.Data() + r.At());
      if (!ReadChain(r, editor, g->firstMember, g->lastMember, g.get(), depth + 1)) return nullptr;
      return g;
    }
    case 19: {
      auto m = std::make_unique<MatrixObject>(editor);
      if (!r.Skip(38)) return nullptr;
      o = std::move(m);
      break;
    }
    default: return nullptr;
  }
  o->bounds = TbRect{r.WordAt(base), r.WordAt(base + 2), r.WordAt(base + 4), r.WordAt(base + 6)};
  // Starts two bytes before `base`, so that the kind and pad bytes are kept too, and runs to the
  // cursor, text and padding included.
  o->olderRecord.assign(r.Data() + base - 2, r.Data() + r.At());
  return o;
}

// ReadRecord has a case for each other kind from 1 to 20, so a null from it means damage and not a
// foreign kind.
bool EndsChain(uint8_t kind) { return kind == 7 || kind == 8 || (kind >= 12 && kind <= 17) || kind > 20; }

bool ReadChain(Bytes& r, LayoutEditor* editor, LayoutObject*& first, LayoutObject*& last, LayoutObject* holder,
               int32_t depth) {
  for (;;) {
    if (!r.Has(2)) return false;
    const uint8_t kind = r.ByteAt(r.At());
    r.Skip(2);
    if (kind == 0) return true;
    if (EndsChain(kind)) return true;
    std::unique_ptr<LayoutObject> o = ReadRecord(r, kind, editor, depth);
    if (!o) return false;
    LayoutObject* made = o.release();
    AppendToChain(first, last, made, holder);
    if (editor) editor->NameNewObject(made);
  }
}

// Appends to the caller's vector, whose size decides the padding; the vector must therefore begin
// with the form's first byte.
class Out {
 public:
  Out(std::vector<uint8_t>& out, bool big) : fOut(out), fBig(big) {}
  void Byte(uint8_t v) { fOut.push_back(v); }
  void Word(int16_t v) {
    if (fBig) {
      Byte(uint8_t(uint16_t(v) >> 8));
      Byte(uint8_t(v));
    } else {
      Byte(uint8_t(v));
      Byte(uint8_t(uint16_t(v) >> 8));
    }
  }
  void Long(uint32_t v) {
    // As two words, the high one first in the big-endian order.
    if (fBig) {
      Word(int16_t(v >> 16));
      Word(int16_t(v));
    } else {
      Word(int16_t(v));
      Word(int16_t(v >> 16));
    }
  }
  void Zeros(size_t n) { fOut.insert(fOut.end(), n, 0); }
  void Rect(const TbRect& r) {
    Word(r.top);
    Word(r.left);
    Word(r.bottom);
    Word(r.right);
  }
  // Clips to `longest` and pads to an even size: three letters with their length byte make four
  // bytes and need no pad, four letters make five and get one.
  void Text(const std::string& s, size_t longest = 255) {
    const size_t n = std::min(s.size(), longest);
    Byte(uint8_t(n));
    fOut.insert(fOut.end(), s.begin(), s.begin() + ptrdiff_t(n));
    if (fOut.size() & 1) Byte(0);
  }
  void Patch(size_t at, const TbRect& r) {
    std::vector<uint8_t> rect;
    Out o(rect, fBig);
    o.Rect(r);
    std::copy(rect.begin(), rect.end(), fOut.begin() + ptrdiff_t(at));
  }
  std::vector<uint8_t>& fOut;
  bool fBig;
};

// A record for an object made in the editor, laid out as the older form's records of its kind.
bool NewRecord(Out& o, const LayoutObject& object) {
  const size_t start = o.fOut.size();
  if (object.IsField()) {
    const auto& f = static_cast<const FieldObject&>(object);
    // Twenty-eight bytes follow the kind and pad bytes, matching the Skip(28) in ReadRecord; what
    // the object has no value for is written as a constant.
    o.Byte(1), o.Byte(0), o.Rect(f.bounds);
    o.Word(f.tableNumber), o.Word(f.fieldNumber), o.Word(f.font.font), o.Word(f.font.size);
    o.Byte(uint8_t(f.font.style)), o.Byte(uint8_t(f.font.justification)), o.Word(f.objectMethod);
    o.Byte(kEnterableTab), o.Byte(uint8_t(f.borderStyle)), o.Word(0), o.Word(kBackAutomatic), o.Word(0);
    o.Text(f.format);
    o.Word(0);
  } else if (object.IsText()) {
    const auto& t = static_cast<const TextObject&>(object);
    o.Byte(uint8_t(t.ClassCode())), o.Byte(0), o.Rect(t.bounds);
    o.Word(t.font.font), o.Word(t.font.size), o.Byte(uint8_t(t.font.style)), o.Byte(0);
    o.Byte(uint8_t(t.font.justification)), o.Zeros(9), o.Word(0), o.Word(kBackAutomatic);
    // Cut to 32767 characters because the length is a signed word and ReadRecord refuses a
    // negative one.
    o.Word(int16_t(std::min<size_t>(t.text.size(), INT16_MAX)));
    o.fOut.insert(o.fOut.end(), t.text.begin(), t.text.begin() + ptrdiff_t(std::min<size_t>(t.text.size(), INT16_MAX)));
    if (o.fOut.size() & 1) o.Byte(0);
  } else if (object.ClassCode() == kCodeRect || object.ClassCode() == kCodeOval || object.ClassCode() == kCodeLine ||
             object.ClassCode() == kCodeRoundRect) {
    const auto& s = static_cast<const DrawingObject&>(object);
    o.Byte(uint8_t(s.ClassCode())), o.Byte(0), o.Rect(s.bounds);
    o.Word(s.lineWidth), o.Word(s.lineHeight), o.Zeros(1), o.Byte(0), o.Byte(uint8_t(s.borderStyle)), o.Zeros(15);
    o.Word(0), o.Word(kBackAutomatic);
  } else if (object.IsVariable()) {
    const auto& v = static_cast<const VarObject&>(object);
    o.Byte(9), o.Byte(0), o.Rect(v.bounds);
    o.Byte(uint8_t(v.borderStyle)), o.Byte(kEnterableTab), o.Word(v.objectMethod), o.Long(v.events[0]),
        o.Long(v.events[1]);
    o.Word(v.font.font), o.Byte(uint8_t(v.font.style)), o.Byte(0), o.Word(v.font.size);
    o.Byte(uint8_t(v.font.justification)), o.Byte(0), o.Word(0), o.Word(kBackAutomatic);
    o.Byte(uint8_t(v.objectType)), o.Byte(0), o.Zeros(8);
    o.Text(v.variableName, kLongestVariable);
    // The non-zero word announces the block, so that EntryTail goes on to read the format behind
    // it.
    o.Word(1), o.Zeros(kEntryBlock), o.Text(v.format);
  } else {
    // One object without a record layout fails the whole form instead of being dropped from it.
    return false;
  }
  return o.fOut.size() > start;
}

bool WriteChain(Out& o, const LayoutObject* first) {
  for (const LayoutObject* object = first; object; object = object->next) {
    // Ten bytes are the least a kept record has: kind, pad and the eight bytes of bounds that
    // Patch overwrites.
    if (object->olderRecord.size() >= 10) {
      const size_t at = o.fOut.size();
      o.fOut.insert(o.fOut.end(), object->olderRecord.begin(), object->olderRecord.end());
      o.Patch(at + 2, object->bounds);
      if (object->IsGroup()) {
        if (!WriteChain(o, object->firstMember)) return false;
        // Ends the members' chain, which stands right behind the group's own bytes.
        o.Byte(0), o.Byte(0);
      }
    } else if (!NewRecord(o, *object)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsOlderForm(const uint8_t* data, int32_t size, bool* big) {
  if (!data || size < 4) return false;
  // The format word reads 13 0 in little-endian order and 0 13 in big-endian; 13 13 is taken as
  // little-endian.
  if (data[0] == kOlderFormFormat && (data[1] == 0 || data[1] == kOlderFormFormat)) {
    *big = false;
    return true;
  }
  if (data[0] == 0 && data[1] == kOlderFormFormat) {
    *big = true;
    return true;
  }
  return false;
}

int32_t ReadOlderForm(const uint8_t* data, int32_t size, LayoutEditor* editor, FormPages* pages) {
  // Emptied first, so damaged data leave no pages; the new ones are moved in after the last chain
  // has been read.
  pages->Clear();
  bool big = false;
  if (!IsOlderForm(data, size, &big)) return kChunkPastEnd;
  Bytes r(data, size, big);
  const int16_t count = r.WordAt(2);
  r.Skip(4);
  // A page takes at least the two bytes that end its chain: a count of 3 needs 6 bytes behind the
  // head.
  if (count < 0 || int64_t(count) * 2 > size - 4) return kChunkPastEnd;
  FormPages read;
  read.Resize(size_t(count) + 1);
  for (int16_t page = 1; page <= count; ++page)
    if (!ReadChain(r, editor, read[size_t(page)].first, read[size_t(page)].last, nullptr, 0)) return kChunkPastEnd;
  *pages = std::move(read);
  return 0;
}

bool WriteOlderForm(std::vector<uint8_t>* out, const FormPages& pages, bool big) {
  // Built apart from `out`, which stays untouched when an object cannot be written.
  std::vector<uint8_t> bytes;
  Out o(bytes, big);
  if (big) o.Byte(0), o.Byte(kOlderFormFormat);
  else o.Byte(kOlderFormFormat), o.Byte(0);
  // Page 0 is not counted, so 4 pages give 3; with no page beyond it one empty page is written.
  const int16_t count = int16_t(pages.Count() > 1 ? pages.Count() - 1 : 1);
  o.Word(count);
  for (size_t page = 1; page <= size_t(count); ++page) {
    if (page < pages.Count() && !WriteChain(o, pages[page].first)) return false;
    o.Byte(0), o.Byte(0);
  }
  *out = std::move(bytes);
  return true;
}
