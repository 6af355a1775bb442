// RecordForm: every routine takes the descriptor's record layout once (RecordLayoutOf) and reads
// the fields' types and places from it, so that reading one field of a packed record costs a
// look-up, and an alphanumeric field's characters are found by walking the lengths of the variable
// fields before it.
#include "app/connection/RecordForm.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/connection/RecordLayout.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/RawValues.h"

namespace {

// A buffer is this head of 88 bytes, then the fixed part of its fields, then one handle slot for
// each field. The two links take eight bytes each and the two change maps 32 each, so the maps
// start at 24 and 24 + 32 = 56, and the head ends at 56 + 32 = 88. Moving one place means moving
// those after it.
enum : int32_t {
  kHeadFlags = 0,
  kHeadFieldCount = 2,
  kHeadRecord = 4,
  kHeadNext = 8,
  kHeadNextSelected = 16,
  kHeadChanged = 24,
  kHeadSecondChanged = 56,
  kHeadSize = 88,
};
// The version and the field count, two bytes each, open a packed record and each packed subrecord.
constexpr int32_t kPackedHead = 4;
// 32 bytes give 256 bits, so fields 1 to 255 can be marked one by one; Mark passes over a higher
// number.
constexpr int32_t kMapBytes = 32;
constexpr uint8_t kNewRecordFlag = 1;

// The types whose value lives behind a handle. Fields of other types have a slot too, left null,
// so that a slot is found by multiplication alone.
bool HasSlot(uint8_t type) {
  return type == kFieldAlpha || type == kFieldText || type == kFieldPicture || type == kFieldBlob ||
         type == kFieldSubtable;
}

// Follows the handle at each call, so the address is right even after a resize has moved the
// block. Neither the handle nor its pointer may be null.
uint8_t* Bytes(TbHandle b) { return reinterpret_cast<uint8_t*>(*b); }
int16_t CountOf(TbHandle b) { return LoadValue<int16_t>(Bytes(b) + kHeadFieldCount); }
uint8_t* Fixed(const RecordLayout& l, TbHandle b, int16_t f) { return Bytes(b) + kHeadSize + l.Offset(f); }
int32_t SlotsAt(const RecordLayout& l) { return kHeadSize + l.FixedSize(); }
// Field 1 has the first slot. With a fixed part of 20 bytes and eight-byte handles, field 3's slot
// is at 88 + 20 + 8 * 2 = 124.
TbHandle Slot(const RecordLayout& l, TbHandle b, int16_t f) {
  return LoadValue<TbHandle>(Bytes(b) + SlotsAt(l) + int32_t(sizeof(TbHandle)) * (f - 1));
}
void SetSlot(const RecordLayout& l, TbHandle b, int16_t f, TbHandle h) {
  StoreValue<TbHandle>(Bytes(b) + SlotsAt(l) + int32_t(sizeof(TbHandle)) * (f - 1), h);
}
TbHandle SubtableOf(const RecordLayout& l, int16_t f) { return l.Field(f).subtable; }

// Sets the field's bit in both maps. ClearFieldMarks empties just the first, so the second goes on
// telling what changed. Field 10 is bit 2 of byte 1, as 10 / 8 = 1 and 10 % 8 = 2.
void Mark(TbHandle b, int16_t f) {
  if (f < 0 || f >= kMapBytes * 8) return;
  for (int32_t map : {kHeadChanged, kHeadSecondChanged}) Bytes(b)[map + f / 8] |= uint8_t(1 << (f % 8));
}

// A length of zero or less still asks for an empty handle, so callers can take null as a failure.
// The handle belongs to the caller.
TbHandle CopyBytes(const uint8_t* data, int32_t length) {
  TbHandle h = NewMemHandle(length < 0 ? 0 : length);
  if (h && length > 0) std::memcpy(*h, data, size_t(length));
  return h;
}

// A null slot counts as empty, which lets a field that was never filled be packed with length 0.
int32_t HandleLength(TbHandle h) { return h && *h ? TbGetHandleSize(h) : 0; }

// A fixed field's value from its bytes.
void ReadFixed(uint8_t type, const uint8_t* p, LangValue* v) {
  switch (type) {
    case kFieldReal: v->tag = kLangReal; v->real = LoadValue<double>(p); break;
    case kFieldDate: v->tag = kLangDate; v->date = LoadValue<LangDatePayload>(p); break;
    case kFieldBoolean: v->tag = kLangBoolean; v->boolean = LoadValue<int16_t>(p) != 0; break;
    case kFieldInteger: v->tag = kLangInteger; v->integer = LoadValue<int16_t>(p); break;
    case kFieldLong: v->tag = kLangLong; v->longValue = LoadValue<int32_t>(p); break;
    case kFieldTime: v->tag = kLangTime; v->longValue = LoadValue<int32_t>(p); break;
    case kFieldLong8: v->tag = kLangLong8; v->long8 = LoadValue<int64_t>(p); break;
    // A type without a fixed form leaves the value as it was, so GetBufferField and GetPackedField
    // reset the value first.
    default: break;
  }
}

// An alphanumeric field's characters as a fixed string (at most 255 of them).
void FixedStringValue(const uint8_t* data, int32_t n, LangValue* v) {
  v->tag = kLangFixedString;
  v->fixed.capacity = 255;
  // The first byte holds the length, so 300 characters are cut to 255, the most that one byte can
  // tell.
  v->fixed.string[0] = uint8_t(n > 255 ? 255 : n);
  if (n > 0) std::memcpy(v->fixed.string + 1, data, v->fixed.string[0]);
}

// A text, picture or BLOB field's bytes as a value owning a copy of them; false without memory.
bool HandleValue(uint8_t type, const uint8_t* data, int32_t n, LangValue* v) {
  TbHandle h = CopyBytes(data, n);
  if (!h) return false;
  v->tag = type == kFieldText ? kLangText : type == kFieldPicture ? kLangPicture : kLangBlob;
  // A text's length has 16 bits here and stops at 32767, while the handle keeps all the bytes;
  // pictures and BLOBs carry the full 32-bit length.
  if (type == kFieldText) v->text = LangTextPayload{int16_t(n > INT16_MAX ? INT16_MAX : n), h};
  else v->sized = LangSizedPayload{n, h};
  return true;
}

// A field the record was packed without reads as it does once the record is unpacked: empty.
bool EmptyValue(uint8_t type, LangValue* v) {
  if (type == kFieldAlpha) {
    FixedStringValue(nullptr, 0, v);
    return true;
  }
  if (type == kFieldText || type == kFieldPicture || type == kFieldBlob) return HandleValue(type, nullptr, 0, v);
  // Eight zero bytes cover the widest read of ReadFixed, so a missing number reads as 0 and a
  // missing boolean as false.
  const uint8_t zeros[8] = {};
  ReadFixed(type, zeros, v);
  return true;
}

// A value given in the form of a field's type; false when it does not become one.
bool WriteFixed(uint8_t type, const LangValue& v, uint8_t* p) {
  double x = 0;
  switch (type) {
    // The number takes the first eight bytes of a real field; the two after them are cleared so
    // that nothing of an earlier value stays there.
    case kFieldReal: if (!LangValueNumber(v, &x)) return false; StoreValue(p, x); std::memset(p + 8, 0, 2); return true;
    case kFieldDate: if (v.tag != kLangDate) return false; StoreValue(p, v.date); return true;
    case kFieldBoolean: if (!LangValueNumber(v, &x)) return false; StoreValue<int16_t>(p, x != 0 ? 1 : 0); return true;
    case kFieldInteger: if (!LangValueNumber(v, &x)) return false; StoreValue<int16_t>(p, int16_t(x)); return true;
    case kFieldLong: case kFieldTime: if (!LangValueNumber(v, &x)) return false; StoreValue<int32_t>(p, int32_t(x)); return true;
    case kFieldLong8:
      // A 64-bit value is stored as it is, because a double holds whole numbers exactly only up to
      // 2^53: 9007199254740993 would come out as 9007199254740992.
      if (v.tag == kLangLong8) StoreValue<int64_t>(p, v.long8);
      else if (LangValueNumber(v, &x)) StoreValue<int64_t>(p, int64_t(x));
      else return false;
      return true;
    default: return false;
  }
}

// Reads packed bytes forward, every length bounded by what remains.
class PackedReader {
 public:
  PackedReader(const uint8_t* p, int32_t length) : fP(p), fLeft(length) {}
  // Answers a pointer into the packed bytes, not a copy, so those bytes must outlive its use. A
  // request that does not fit moves nothing.
  bool Take(int32_t n, const uint8_t** out) {
    if (n < 0 || n > fLeft) return false;
    *out = fP;
    fP += n;
    fLeft -= n;
    return true;
  }
  bool Int32(int32_t* v) {
    const uint8_t* p = nullptr;
    if (!Take(4, &p)) return false;
    *v = LoadValue<int32_t>(p);
    return true;
  }

 private:
  const uint8_t* fP;
  int32_t fLeft;
};

TbHandle NewBuffer(const RecordLayout& l, bool newRecord) {
  const int16_t fields = l.FieldCount();
  TbHandle b = NewMemHandle(SlotsAt(l) + int32_t(sizeof(TbHandle)) * fields);
  if (!b) return nullptr;
  // Zeros make all slots and links null and all fixed fields empty at once, so a buffer that is
  // only partly filled can still be disposed of.
  std::memset(*b, 0, size_t(TbGetHandleSize(b)));
  StoreValue<int16_t>(Bytes(b) + kHeadFieldCount, fields);
  StoreValue<int32_t>(Bytes(b) + kHeadRecord, -1);
  if (newRecord) {
    Bytes(b)[kHeadFlags] = kNewRecordFlag;
    // Bit 0 in both maps makes each field of a new record answer as changed, though none has a bit
    // of its own yet.
    Mark(b, 0);
  }
  return b;
}

// Frees what the buffer owns before the buffer itself: the handles of its variable fields and, by
// recursion, the chains of subrecords. Handles taken from the buffer earlier are dead afterwards.
void DisposeBuffer(const RecordLayout& l, TbHandle b) {
  if (!b) return;
  if (*b) {
    for (int16_t f = 1; f <= CountOf(b); ++f) {
      const uint8_t type = l.Type(f);
      if (!HasSlot(type)) continue;
      if (type == kFieldSubtable) {
        const RecordLayout& subLayout = RecordLayoutOf(SubtableOf(l, f));
        for (TbHandle s = Slot(l, b, f); s;) {
          // The link lies in the subrecord's own memory, so it is read before that memory goes.
          TbHandle next = NextSubrecordOf(s);
          DisposeBuffer(subLayout, s);
          s = next;
        }
      } else {
        DisposeMemHandle(Slot(l, b, f));
      }
    }
  }
  DisposeMemHandle(b);
}

TbHandle Unpack(const RecordLayout& l, PackedReader& in, int32_t depth);

// A field's characters into its handle, which is resized in place when it has one (a buffer filled
// again for each new record keeps its handles); characters read from that handle itself are copied
// into a new one instead.
bool StoreText(const RecordLayout& l, TbHandle b, int16_t f, const uint8_t* text, int32_t length) {
  TbHandle h = Slot(l, b, f);
  if (h && *h) {
    const auto* own = reinterpret_cast<const uint8_t*>(*h);
    // Resizing could cut or move the very characters about to be copied, as when a field is set to
    // a part of its own text.
    const bool inside = text && text >= own && text < own + TbGetHandleSize(h);
    if (!inside && SetMemHandleSize(h, length) == 0) {
      if (length > 0) std::memcpy(*h, text, size_t(length));
      return true;
    }
  }
  // The copy comes before the old handle is disposed of, since the characters may lie in it; when
  // memory runs out the field keeps its old text.
  TbHandle fresh = CopyBytes(text, length);
  if (!fresh) return false;
  DisposeMemHandle(h);
  SetSlot(l, b, f, fresh);
  return true;
}

// Fills a fresh buffer in the order of the packed bytes: head, fixed part, variable fields, then
// subrecords. False may leave it half filled, and Unpack then disposes of it with what it already
// holds.
bool UnpackInto(const RecordLayout& l, TbHandle b, PackedReader& in, int32_t depth) {
  const uint8_t* head = nullptr;
  if (!in.Take(kPackedHead, &head) || LoadValue<int16_t>(head) != kPackedRecordVersion) return false;
  const int16_t fields = l.FieldCount();
  // A record packed when its table had 3 fields, read with a layout of 5, gives count = 3; fields
  // 4 and 5 keep the zeros of NewBuffer.
  const int16_t count = LoadValue<int16_t>(head + 2) < fields ? LoadValue<int16_t>(head + 2) : fields;
  if (count < 0) return false;
  const uint8_t* fixed = nullptr;
  if (!in.Take(l.FixedPartOf(count), &fixed)) return false;
  std::memcpy(Bytes(b) + kHeadSize, fixed, size_t(l.FixedPartOf(count)));
  for (int16_t f = 1; f <= count; ++f) {
    const uint8_t type = l.Type(f);
    int32_t length = 0;
    if (type == kFieldAlpha) {
      // An alphanumeric field's length stands in the fixed part copied just above; the other
      // variable types have four bytes of length in front of their data.
      length = LoadValue<int16_t>(Fixed(l, b, f));
    } else if (type == kFieldText || type == kFieldPicture || type == kFieldBlob) {
      if (!in.Int32(&length)) return false;
    } else {
      continue;
    }
    const uint8_t* data = nullptr;
    if (!in.Take(length, &data)) return false;
    TbHandle h = CopyBytes(data, length);
    if (!h) return false;
    SetSlot(l, b, f, h);
  }
  // A second pass, because the subrecords lie behind the bytes of all the variable fields,
  // whatever the order of the fields in the table.
  for (int16_t f = 1; f <= count; ++f) {
    if (l.Type(f) != kFieldSubtable) continue;
    TbHandle sub = SubtableOf(l, f);
    int32_t subrecords = 0;
    if (!sub || !in.Int32(&subrecords) || subrecords < 0) return false;
    const RecordLayout& subLayout = RecordLayoutOf(sub);
    TbHandle last = nullptr;
    for (int32_t i = 0; i < subrecords; ++i) {
      TbHandle s = Unpack(subLayout, in, depth + 1);
      if (!s) return false;
      // Each subrecord is linked as soon as it is read, so that a failure at a later one lets
      // DisposeBuffer find and free those before it.
      if (last) StoreValue<TbHandle>(Bytes(last) + kHeadNext, s);
      else SetSlot(l, b, f, s);
      last = s;
    }
  }
  return true;
}

TbHandle Unpack(const RecordLayout& l, PackedReader& in, int32_t depth) {
  // Bounds the recursion whatever the bytes say: the record itself is depth 0, and subrecords down
  // to depth 16 are taken.
  if (depth > 16) return nullptr;
  TbHandle b = NewBuffer(l, false);
  if (b && !UnpackInto(l, b, in, depth)) {
    DisposeBuffer(l, b);
    b = nullptr;
  }
  return b;
}

// Checks no bounds: the caller provides PackedLength bytes. The answer is the place after the last
// byte written, where the next subrecord goes on. The order written here must stay the one that
// PackedLength counts and that UnpackInto, SwapIn and GetPackedField walk.
uint8_t* PackInto(const RecordLayout& l, TbHandle b, uint8_t* out) {
  const int16_t count = CountOf(b);
  StoreValue<int16_t>(out, kPackedRecordVersion);
  StoreValue<int16_t>(out + 2, count);
  out += kPackedHead;
  const int32_t fixed = l.FixedPartOf(count);
  std::memcpy(out, Bytes(b) + kHeadSize, size_t(fixed));
  out += fixed;
  for (int16_t f = 1; f <= count; ++f) {
    const uint8_t type = l.Type(f);
    if (type != kFieldAlpha && type != kFieldText && type != kFieldPicture && type != kFieldBlob) continue;
    TbHandle h = Slot(l, b, f);
    const int32_t length = HandleLength(h);
    // An alphanumeric field's length has already gone out with the fixed part, so the number there
    // must equal its handle's size; SetBufferField keeps the two in step.
    if (type != kFieldAlpha) {
      StoreValue<int32_t>(out, length);
      out += 4;
    }
    if (length > 0) std::memcpy(out, *h, size_t(length));
    out += length;
  }
  for (int16_t f = 1; f <= count; ++f) {
    if (l.Type(f) != kFieldSubtable) continue;
    TbHandle sub = SubtableOf(l, f);
    int32_t subrecords = 0;
    // The number of subrecords goes in front of them, so the chain is walked once to count and
    // again to pack.
    for (TbHandle s = Slot(l, b, f); s; s = NextSubrecordOf(s)) ++subrecords;
    StoreValue<int32_t>(out, subrecords);
    out += 4;
    if (!sub) continue;
    const RecordLayout& subLayout = RecordLayoutOf(sub);
    for (TbHandle s = Slot(l, b, f); s; s = NextSubrecordOf(s)) out = PackInto(subLayout, s, out);
  }
  return out;
}

// The packed length of a buffer of the layout's table, its subrecords' with theirs.
int32_t PackedLength(const RecordLayout& l, TbHandle b) {
  if (!b || !*b) return 0;
  const int16_t count = CountOf(b);
  // Summed in 64 bits so that large handles cannot wrap the total. With a fixed part of 20 bytes,
  // an alphanumeric "ab" and a text "xyz" the record takes 4 + 20 + 2 + (4 + 3) = 33 bytes.
  int64_t length = kPackedHead + l.FixedPartOf(count);
  for (int16_t f = 1; f <= count; ++f) {
    const uint8_t type = l.Type(f);
    if (type == kFieldAlpha) {
      length += HandleLength(Slot(l, b, f));
    } else if (type == kFieldText || type == kFieldPicture || type == kFieldBlob) {
      length += 4 + HandleLength(Slot(l, b, f));
    } else if (type == kFieldSubtable) {
      length += 4;
      TbHandle sub = SubtableOf(l, f);
      if (!sub) continue;
      const RecordLayout& subLayout = RecordLayoutOf(sub);
      for (TbHandle s = Slot(l, b, f); s; s = NextSubrecordOf(s)) length += PackedLength(subLayout, s);
    }
  }
  return length > INT32_MAX ? INT32_MAX : int32_t(length);
}

// Turns a value around in place and answers it in host order: read after the turn when the record
// comes in the other order, before it when it goes out.
template <typename T>
T Turn(uint8_t* p, bool foreign) {
  // The number 5 in the other byte order reads as 1280 before the turn and as 5 after it.
  const T before = LoadValue<T>(p);
  std::reverse(p, p + sizeof(T));
  return foreign ? LoadValue<T>(p) : before;
}

// Walks the packed record in place, turning its numbers, and leaves p behind the record so that
// the next subrecord starts there. Each part is checked against the end before it is touched.
// After false the bytes are partly turned and fit neither order.
bool SwapIn(const RecordLayout& l, uint8_t*& p, uint8_t* end, bool foreign, int32_t depth) {
  if (depth > 16 || end - p < kPackedHead) return false;
  Turn<int16_t>(p, foreign);
  const int16_t fields = l.FieldCount();
  const int16_t packedCount = Turn<int16_t>(p + 2, foreign);
  const int16_t count = packedCount < fields ? packedCount : fields;
  p += kPackedHead;
  if (count < 0 || end - p < l.FixedPartOf(count)) return false;
  // The lengths are kept in host order, because an outgoing record's fixed part is already turned
  // when the second loop needs them.
  std::vector<int32_t> alphaLengths(static_cast<size_t>(count) + 1, 0);
  for (int16_t f = 1; f <= count; ++f) {
    uint8_t* q = p + l.Offset(f);
    switch (l.Type(f)) {
      case kFieldAlpha: alphaLengths[size_t(f)] = Turn<int16_t>(q, foreign); break;
      case kFieldBoolean: case kFieldInteger: Turn<int16_t>(q, foreign); break;
      // Both types turn as eight bytes; a date below turns as three separate words, not as one
      // block of six bytes.
      case kFieldReal: case kFieldLong8: Turn<int64_t>(q, foreign); break;
      case kFieldDate: for (int32_t w = 0; w < 3; ++w) Turn<int16_t>(q + 2 * w, foreign); break;
      case kFieldLong: case kFieldTime: Turn<int32_t>(q, foreign); break;
      default: break;
    }
  }
  p += l.FixedPartOf(count);
  for (int16_t f = 1; f <= count; ++f) {
    const uint8_t type = l.Type(f);
    int32_t length = 0;
    if (type == kFieldAlpha) {
      length = alphaLengths[size_t(f)];
    } else if (type == kFieldText || type == kFieldPicture || type == kFieldBlob) {
      if (end - p < 4) return false;
      length = Turn<int32_t>(p, foreign);
      p += 4;
    } else {
      continue;
    }
    // The contents of variable fields are stepped over, not turned.
    if (length < 0 || end - p < length) return false;
    p += length;
  }
  for (int16_t f = 1; f <= count; ++f) {
    if (l.Type(f) != kFieldSubtable) continue;
    if (end - p < 4) return false;
    const int32_t subrecords = Turn<int32_t>(p, foreign);
    p += 4;
    if (subrecords <= 0) continue;
    TbHandle sub = SubtableOf(l, f);
    if (!sub) return false;
    const RecordLayout& subLayout = RecordLayoutOf(sub);
    for (int32_t i = 0; i < subrecords; ++i)
      if (!SwapIn(subLayout, p, end, foreign, depth + 1)) return false;
  }
  return true;
}

}  // namespace

TbHandle NewRecordBuffer(TbHandle d, bool newRecord) { return NewBuffer(RecordLayoutOf(d), newRecord); }

void DisposeRecordBuffer(TbHandle d, TbHandle b) { DisposeBuffer(RecordLayoutOf(d), b); }

// Makes a buffer ready for the next new record while keeping its handles, emptied, for StoreText
// to fill again. False comes before any change, when the buffer does not match the layout or holds
// subrecords.
bool EmptyRecordBuffer(TbHandle d, TbHandle b) {
  const RecordLayout& l = RecordLayoutOf(d);
  const int16_t fields = l.FieldCount();
  if (!b || !*b || CountOf(b) != fields || TbGetHandleSize(b) != SlotsAt(l) + int32_t(sizeof(TbHandle)) * fields)
    return false;
  // Subrecords may be known to others by their handles (a subselection): a buffer that has them is
  // let go with them instead.
  for (int16_t f = 1; f <= fields; ++f)
    if (l.Type(f) == kFieldSubtable && Slot(l, b, f)) return false;
  for (int16_t f = 1; f <= fields; ++f) {
    const uint8_t type = l.Type(f);
    TbHandle h = HasSlot(type) && type != kFieldSubtable ? Slot(l, b, f) : nullptr;
    // A handle that cannot be resized is given up; its null slot reads as empty just the same.
    if (h && SetMemHandleSize(h, 0) != 0) {
      DisposeMemHandle(h);
      SetSlot(l, b, f, nullptr);
    }
  }
  // Clears the head and the fixed part but stops before the slots, which still hold the kept
  // handles. The alphanumeric lengths thus go to 0 together with their handles.
  std::memset(*b, 0, size_t(SlotsAt(l)));
  StoreValue<int16_t>(Bytes(b) + kHeadFieldCount, fields);
  StoreValue<int32_t>(Bytes(b) + kHeadRecord, -1);
  Bytes(b)[kHeadFlags] = kNewRecordFlag;
  Mark(b, 0);
  return true;
}

// Copies by packing and unpacking, so the copy has handles and subrecords of its own and can be
// changed or disposed of apart from the original.
TbHandle DuplicateRecordBuffer(TbHandle d, TbHandle b) {
  const RecordLayout& l = RecordLayoutOf(d);
  const int32_t length = PackedLength(l, b);
  if (!b || !*b) return nullptr;
  std::vector<uint8_t> packed(static_cast<size_t>(length));
  PackInto(l, b, packed.data());
  PackedReader in(packed.data(), length);
  TbHandle copy = Unpack(l, in, 0);
  if (!copy) return nullptr;
  // Packing carries no head, so the flags, the record number and the marks are taken over here.
  // The links are then cleared, since the copy stands in no chain. Its subrecords keep the heads
  // of fresh buffers, with -1 and no marks.
  std::memcpy(Bytes(copy), Bytes(b), kHeadSize);
  StoreValue<TbHandle>(Bytes(copy) + kHeadNext, nullptr);
  StoreValue<TbHandle>(Bytes(copy) + kHeadNextSelected, nullptr);
  return copy;
}

int32_t PackedRecordLength(TbHandle d, TbHandle b) { return PackedLength(RecordLayoutOf(d), b); }

bool PackRecordBuffer(TbHandle d, TbHandle b, uint8_t* out, int32_t length) {
  const RecordLayout& l = RecordLayoutOf(d);
  // The length must be exactly what PackedRecordLength answers now, because PackInto trusts the
  // room it is given; a buffer changed since it was measured is refused.
  if (!b || !*b || length != PackedLength(l, b)) return false;
  PackInto(l, b, out);
  return true;
}

// Null for bytes that end too early or have another version; bytes left over after the record are
// not looked at. The caller owns the buffer.
TbHandle UnpackRecordBuffer(TbHandle d, const uint8_t* packed, int32_t length) {
  PackedReader in(packed, length);
  return Unpack(RecordLayoutOf(d), in, 0);
}

bool SwapPackedRecord(TbHandle d, uint8_t* packed, int32_t length) {
  const RecordLayout& l = RecordLayoutOf(d);
  if (length < kPackedHead) return false;
  uint8_t* p = packed;
  // The first word decides the direction: when it reads as the known version the record is in host
  // order and is turned to go out, otherwise it is taken as coming in.
  return SwapIn(l, p, packed + length, LoadValue<int16_t>(packed) != kPackedRecordVersion, 0);
}

// The value gets copies, so later changes to the buffer do not reach it and the caller owns any
// handle in it. A subtable has no single value and answers false; FirstSubrecordOf leads to its
// subrecords.
bool GetBufferField(TbHandle d, TbHandle b, int16_t f, LangValue* v) {
  const RecordLayout& l = RecordLayoutOf(d);
  if (!b || !*b || f < 1 || f > l.FieldCount()) return false;
  *v = LangValue{};
  const uint8_t type = l.Type(f);
  if (f > CountOf(b)) return true;
  TbHandle h = HasSlot(type) ? Slot(l, b, f) : nullptr;
  const int32_t length = HandleLength(h);
  switch (type) {
    case kFieldAlpha:
      FixedStringValue(length > 0 ? reinterpret_cast<const uint8_t*>(*h) : nullptr, length, v);
      return true;
    case kFieldText: case kFieldPicture: case kFieldBlob:
      return HandleValue(type, length > 0 ? reinterpret_cast<const uint8_t*>(*h) : nullptr, length, v);
    case kFieldSubtable:
      return false;
    default:
      ReadFixed(type, Fixed(l, b, f), v);
      return true;
  }
}

// Converts the value to the field's type, stores it and marks the field last, so that a false
// answer leaves both the content and the marks as they were.
bool SetBufferField(TbHandle d, TbHandle b, int16_t f, const LangValue& v) {
  const RecordLayout& l = RecordLayoutOf(d);
  if (!b || !*b || f < 1 || f > CountOf(b)) return false;
  const uint8_t type = l.Type(f);
  const uint8_t* text = nullptr;
  int32_t length = 0;
  switch (type) {
    case kFieldAlpha: case kFieldText: {
      if (!LangValueText(v, &text, &length)) return false;
      if (type == kFieldAlpha) {
        const int16_t declared = l.Field(f).alphaLength;
        // Text is cut to the declared length, not refused: 14 characters for a field of 10 keep
        // the first 10.
        if (length > declared) length = declared < 0 ? 0 : declared;
      }
      if (!StoreText(l, b, f, text, length)) return false;
      if (type == kFieldAlpha) StoreValue<int16_t>(Fixed(l, b, f), int16_t(length));
      break;
    }
    case kFieldPicture: case kFieldBlob: {
      if (v.tag != (type == kFieldPicture ? kLangPicture : kLangBlob)) return false;
      const int32_t size = HandleLength(v.sized.handle);
      TbHandle h = CopyBytes(size > 0 ? reinterpret_cast<const uint8_t*>(*v.sized.handle) : nullptr, size);
      if (!h) return false;
      // The old handle goes only after the copy is made, since the value may carry that very
      // handle.
      DisposeMemHandle(Slot(l, b, f));
      SetSlot(l, b, f, h);
      break;
    }
    case kFieldSubtable:
      return false;
    default:
      if (!WriteFixed(type, v, Fixed(l, b, f))) return false;
      break;
  }
  Mark(b, f);
  return true;
}

// Bit 0 of a map marks the whole buffer.
bool MapHolds(TbHandle b, int32_t map, int16_t f) {
  if (!b || !*b) return false;
  const uint8_t* bits = Bytes(b) + map;
  // A field number outside the map answers true only through bit 0.
  return (bits[0] & 1) || (f >= 0 && f < kMapBytes * 8 && ((bits[f / 8] >> (f % 8)) & 1));
}

bool BufferFieldChanged(TbHandle b, int16_t f) { return MapHolds(b, kHeadSecondChanged, f); }

bool BufferFieldMarked(TbHandle b, int16_t f) { return MapHolds(b, kHeadChanged, f); }

void ClearFieldMarks(TbHandle b) {
  if (!b || !*b) return;
  std::memset(Bytes(b) + kHeadChanged, 0, kMapBytes);
  // A new record keeps bit 0, so all its fields still count as marked after the clearing.
  if (Bytes(b)[kHeadFlags] & kNewRecordFlag) Bytes(b)[kHeadChanged] |= 1;
}

// Reads one field straight from the packed bytes without building a buffer. The record must be in
// host order; a value behind a handle is copied for the caller.
bool GetPackedField(TbHandle d, const uint8_t* packed, int32_t length, int16_t f, LangValue* v) {
  const RecordLayout& l = RecordLayoutOf(d);
  if (length < kPackedHead || LoadValue<int16_t>(packed) != kPackedRecordVersion || f < 1 || f > l.FieldCount())
    return false;
  const uint8_t type = l.Type(f);
  if (type == kFieldSubtable) return false;
  *v = LangValue{};
  const int16_t count = LoadValue<int16_t>(packed + 2);
  if (f > count) return EmptyValue(type, v);
  const int32_t fixed = l.FixedPartOf(count);
  if (kPackedHead + fixed > length) return false;
  const uint8_t* base = packed + kPackedHead;
  if (type != kFieldAlpha && type != kFieldText && type != kFieldPicture && type != kFieldBlob) {
    ReadFixed(type, base + l.Offset(f), v);
    return true;
  }
  // The variable fields before this one.
  PackedReader in(base + fixed, length - kPackedHead - fixed);
  // Each pass steps over one variable field. After an alphanumeric of 2 characters and a text of
  // 5, a third field that is a text has its length at 2 + 4 + 5 = 11 and its characters at 15 in
  // the variable part.
  for (int16_t g = 1; g <= f; ++g) {
    const uint8_t t = l.Type(g);
    int32_t n = 0;
    if (t == kFieldAlpha) n = LoadValue<int16_t>(base + l.Offset(g));
    else if (t == kFieldText || t == kFieldPicture || t == kFieldBlob) { if (!in.Int32(&n)) return false; }
    else continue;
    const uint8_t* data = nullptr;
    if (!in.Take(n, &data)) return false;
    if (g < f) continue;
    if (t == kFieldAlpha) {
      FixedStringValue(data, n, v);
      return true;
    }
    return HandleValue(t, data, n, v);
  }
  return false;
}

// Works out once where a field lies, so that a caller can read it from many records without the
// layout. The place holds for records packed with all the fields, which is why the field count is
// answered too.
bool PackedFieldPlace(TbHandle d, int16_t f, int32_t* offset, int32_t* leastLength, int16_t* fieldCount,
                      std::vector<int32_t>* lengthWords) {
  const RecordLayout& l = RecordLayoutOf(d);
  const int16_t fields = l.FieldCount();
  if (f < 1 || f > fields) return false;
  const uint8_t type = l.Type(f);
  *leastLength = kPackedHead + l.FixedPartOf(fields);
  *fieldCount = fields;
  lengthWords->clear();
  // The place given is the start of the variable part. The characters start there plus the lengths
  // of the alphanumeric fields before; the last word listed is the field's own length. With
  // lengths 3, 4 and 6, the third field starts 7 bytes in and has 6 characters.
  if (type == kFieldAlpha) {
    for (int16_t g = 1; g <= f; ++g) {
      const uint8_t t = l.Type(g);
      // Such a field has its length among the variable bytes, so no fixed list of words could lead
      // past it.
      if (t == kFieldText || t == kFieldPicture || t == kFieldBlob) return false;
      if (t == kFieldAlpha) lengthWords->push_back(kPackedHead + l.Offset(g));
    }
    *offset = *leastLength;
    return true;
  }
  if (FixedFieldForm(type) == PackedFixedForm::kUnknown) return false;
  *offset = kPackedHead + l.Offset(f);
  return true;
}

void ReadFixedField(uint8_t type, const uint8_t* at, LangValue* v) { ReadFixed(type, at, v); }

// As ReadFixed reads each type.
PackedFixedForm FixedFieldForm(uint8_t type) {
  switch (type) {
    case kFieldReal: return PackedFixedForm::kReal64;
    case kFieldDate: return PackedFixedForm::kDate;
    case kFieldBoolean: return PackedFixedForm::kBoolean16;
    case kFieldInteger: return PackedFixedForm::kWhole16;
    case kFieldLong: case kFieldTime: return PackedFixedForm::kWhole32;
    case kFieldLong8: return PackedFixedForm::kWhole64;
    default: return PackedFixedForm::kUnknown;
  }
}

// The handle answered still belongs to the record buffer and dies with it.
TbHandle FirstSubrecordOf(TbHandle d, TbHandle b, int16_t f) {
  const RecordLayout& l = RecordLayoutOf(d);
  if (!b || !*b || f < 1 || f > CountOf(b) || l.Type(f) != kFieldSubtable) return nullptr;
  return Slot(l, b, f);
}

TbHandle NextSubrecordOf(TbHandle s) { return s && *s ? LoadValue<TbHandle>(Bytes(s) + kHeadNext) : nullptr; }

// Link 0 is the chain of the record's subrecords, the one that packing and disposal follow; link 1
// is a second chain that they do not look at.
TbHandle SubrecordLinkOf(TbHandle s, int16_t which) {
  if (!s || !*s || (which != 0 && which != 1)) return nullptr;
  return LoadValue<TbHandle>(Bytes(s) + (which == 0 ? kHeadNext : kHeadNextSelected));
}

void SetSubrecordLinkOf(TbHandle s, int16_t which, TbHandle next) {
  if (s && *s && (which == 0 || which == 1))
    StoreValue<TbHandle>(Bytes(s) + (which == 0 ? kHeadNext : kHeadNextSelected), next);
}

// The chain that was there is unlinked but not freed, so the caller must still hold it or have
// disposed of it. The new chain belongs to the buffer from here on.
bool SetFirstSubrecordOf(TbHandle d, TbHandle b, int16_t f, TbHandle head) {
  const RecordLayout& l = RecordLayoutOf(d);
  if (!b || !*b || f < 1 || f > CountOf(b) || l.Type(f) != kFieldSubtable) return false;
  SetSlot(l, b, f, head);
  Mark(b, f);
  return true;
}

TbHandle NewSubrecordBuffer(TbHandle subtable) { return subtable ? NewRecordBuffer(subtable, true) : nullptr; }

// Appends a new, empty subrecord at the end of the chain, so the order of adding is the order of
// packing. The buffer owns it, and the parent's field is marked as changed.
TbHandle AddSubrecord(TbHandle d, TbHandle b, int16_t f) {
  const RecordLayout& l = RecordLayoutOf(d);
  if (!b || !*b || f < 1 || f > CountOf(b) || l.Type(f) != kFieldSubtable) return nullptr;
  TbHandle sub = SubtableOf(l, f);
  TbHandle s = sub ? NewRecordBuffer(sub, true) : nullptr;
  if (!s) return nullptr;
  TbHandle last = Slot(l, b, f);
  if (!last) {
    SetSlot(l, b, f, s);
  } else {
    while (NextSubrecordOf(last)) last = NextSubrecordOf(last);
    StoreValue<TbHandle>(Bytes(last) + kHeadNext, s);
  }
  Mark(b, f);
  return s;
}

namespace {

constexpr int32_t kImageStart = 2048;

bool IsVariable(uint8_t type) {
  return type == kFieldAlpha || type == kFieldText || type == kFieldPicture || type == kFieldBlob;
}

// Room for `needed` bytes, doubling from what the image has.
bool Reserve(RecordImage* image, int64_t needed) {
  // The image counts its used bytes in 32 bits, so more than that is refused.
  if (needed > INT32_MAX) return false;
  // 5000 bytes needed on an empty image go from 2048 to 4096 to 8192. The size does not shrink, so
  // an image used again for the next record keeps its room.
  size_t size = image->bytes.size() < size_t(kImageStart) ? size_t(kImageStart) : image->bytes.size();
  while (size < size_t(needed)) size *= 2;
  if (size != image->bytes.size()) image->bytes.resize(size);
  return true;
}

}  // namespace

// Lays out a complete packed record whose fields are all empty: zeros in the fixed part, and four
// zero bytes for the length of each text, picture and BLOB and for the count of each subtable.
// SetRecordImageField then only replaces contents.
bool StartRecordImage(TbHandle d, RecordImage* image) {
  if (!d || !*d || !image) return false;
  const RecordLayout& l = RecordLayoutOf(d);
  const int16_t count = l.FieldCount();
  const int32_t fixed = l.FixedPartOf(count);
  int64_t used = kPackedHead + fixed;
  for (int16_t f = 1; f <= count; ++f) {
    const uint8_t type = l.Type(f);
    if (type == kFieldText || type == kFieldPicture || type == kFieldBlob || type == kFieldSubtable) used += 4;
  }
  image->written.clear();
  // With 0 bytes used, an image whose start fails is refused by SetRecordImageField and
  // NewRecordFromImage.
  image->used = 0;
  if (!Reserve(image, used)) return false;
  // The room may hold the bytes of an earlier record, so the used part is cleared each time.
  std::memset(image->bytes.data(), 0, size_t(used));
  StoreValue<int16_t>(image->bytes.data(), kPackedRecordVersion);
  StoreValue<int16_t>(image->bytes.data() + 2, count);
  image->used = int32_t(used);
  return true;
}

// Puts a value into the packed bytes themselves, so building a record needs no handle for each
// field. Fields may come in any order and more than once; setting them in ascending order moves
// the fewest bytes.
bool SetRecordImageField(TbHandle d, RecordImage* image, int16_t f, const LangValue& v) {
  const RecordLayout& l = RecordLayoutOf(d);
  if (!image || image->used < kPackedHead || f < 1 || f > l.FieldCount()) return false;
  const int16_t count = LoadValue<int16_t>(image->bytes.data() + 2);
  if (f > count) return false;
  const uint8_t type = l.Type(f);
  uint8_t* base = image->bytes.data() + kPackedHead;
  if (!IsVariable(type)) {
    if (type == kFieldSubtable || !WriteFixed(type, v, base + l.Offset(f))) return false;
    image->written.push_back(f);
    return true;
  }
  const uint8_t* data = nullptr;
  int32_t length = 0;
  if (type == kFieldAlpha || type == kFieldText) {
    if (!LangValueText(v, &data, &length)) return false;
    if (type == kFieldAlpha) {
      const int16_t declared = l.Field(f).alphaLength;
      if (length > declared) length = declared < 0 ? 0 : declared;
    }
  } else {
    if (v.tag != (type == kFieldPicture ? kLangPicture : kLangBlob)) return false;
    length = HandleLength(v.sized.handle);
    data = length > 0 ? reinterpret_cast<const uint8_t*>(*v.sized.handle) : nullptr;
  }
  // Where the field's bytes start: after those of the variable fields before it.
  int64_t at = kPackedHead + l.FixedPartOf(count);
  // Adds up the variable fields before this one, each with its present length, and stops with
  // false if the sum runs past the used bytes.
  for (int16_t g = 1; g < f; ++g) {
    const uint8_t t = l.Type(g);
    if (t == kFieldAlpha) at += LoadValue<int16_t>(base + l.Offset(g));
    else if (IsVariable(t)) at += 4 + (at + 4 <= image->used ? LoadValue<int32_t>(image->bytes.data() + at) : 0);
    if (at > image->used) return false;
  }
  int32_t old = 0;
  if (type == kFieldAlpha) {
    old = LoadValue<int16_t>(base + l.Offset(f));
  } else {
    if (at + 4 > image->used) return false;
    old = LoadValue<int32_t>(image->bytes.data() + at);
    at += 4;
  }
  if (old < 0 || at + old > image->used) return false;
  // Replacing 3 bytes by 8 in an image of 40 gives 40 - 3 + 8 = 45, and what follows the field
  // moves up by 5.
  const int64_t used = int64_t(image->used) - old + length;
  if (!Reserve(image, used)) return false;
  // Reserve may have moved the bytes, so the address is taken again; base is no longer valid here.
  uint8_t* p = image->bytes.data();
  // The fields after this one move with its new length.
  std::memmove(p + at + length, p + at + old, size_t(image->used - (at + old)));
  if (length > 0) std::memcpy(p + at, data, size_t(length));
  // The new length goes to the fixed part for an alphanumeric field, and for the others into the
  // four bytes just before the data, which at has already passed.
  if (type == kFieldAlpha) StoreValue<int16_t>(p + kPackedHead + l.Offset(f), int16_t(length));
  else StoreValue<int32_t>(p + at - 4, length);
  image->used = int32_t(used);
  image->written.push_back(f);
  return true;
}

// Unpacks the image into a buffer that the caller owns and leaves the image as it is, ready for
// another start.
TbHandle NewRecordFromImage(TbHandle d, const RecordImage& image) {
  if (image.used < kPackedHead || size_t(image.used) > image.bytes.size()) return nullptr;
  TbHandle b = UnpackRecordBuffer(d, image.bytes.data(), image.used);
  if (!b) return nullptr;
  Bytes(b)[kHeadFlags] = kNewRecordFlag;
  Mark(b, 0);
  // Unpacking marks nothing, so the fields set in the image get their bits here; one that was set
  // twice is listed twice, which does no harm.
  for (int16_t f : image.written) Mark(b, f);
  return b;
}
