// TestRecordForm: the record form these tests install in the engine, a complete one for the field
// types the tests use: a record buffer holds each field at the place the layout gives it in the
// descriptor (offset word 36) — alpha fields as a length byte and their declared length of
// characters, reals as doubles, dates as three words, Booleans and integers as 16 bits, long
// integers and times as 32, 64-bit integers as 64, and texts, pictures, BLOBs and subtable fields
// as a handle the buffer owns (the subtable field's handle is the head of its subrecords). A
// subrecord buffer starts with its two links. The packed form writes the fixed fields as they
// are, the handles' contents after a 32-bit length and subrecords after a 32-bit count, each in
// its packed form; every length and count read back is bounded by what remains.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/records/RecordFormServices.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"

namespace command_records {

// Finds every field through the offsets LayOut stores in the descriptor, so LayOut has to run on a
// descriptor before a buffer is made or read with it. Place turns an offset into an address and is
// the one check on field number and buffer size; the functions above it treat its null as a
// missing field. Handles are copied on the way in and out, so a buffer shares none with a value,
// and DisposeBuffer frees what it owns. Packing and unpacking walk the fields in the same order,
// and Install hands the functions to the engine.
constexpr int32_t kOffsetWord = 36;
// Two handles, 16 bytes where a pointer has 8. The first link leads to the next subrecord.
constexpr int32_t kLinks = int32_t(2 * sizeof(TbHandle));

// Fields of these types own a block outside the buffer. A type missing here would be packed as the
// bytes of its pointer and never freed.
inline bool IsHandleType(uint8_t type) {
  return type == kFieldText || type == kFieldPicture || type == kFieldBlob || type == kFieldSubtable;
}

inline int32_t FieldSize(TbHandle d, int16_t f) {
  switch (FieldType(d, f)) {
    // The extra byte is the length: an alpha field declared with 20 characters takes 21.
    case kFieldAlpha: return FieldWord(d, f, kFieldEntryAlphaLength) + 1;
    case kFieldReal: case kFieldLong8: return 8;
    case kFieldDate: return 6;
    case kFieldLong: case kFieldTime: return 4;
    case kFieldText: case kFieldPicture: case kFieldBlob: case kFieldSubtable: return int32_t(sizeof(TbHandle));
    default: return 2;
  }
}

// Gives each field its place, one after the other, in d and its subtables; answers the size.
inline int32_t LayOut(TbHandle d) {
  int32_t at = 0;
  for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) {
    // Fields follow each other without padding: after an alpha of 20 at 0 the next field is at 21.
    // Places can therefore be unaligned, which is why values are moved with memcpy. The offset is
    // kept in 16 bits.
    SetFieldWord(d, f, kOffsetWord, int16_t(at));
    at += FieldSize(d, f);
    // A subtable's own places start again at 0. Its size is not added, since the parent's buffer
    // holds only a handle.
    if (FieldType(d, f) == kFieldSubtable) LayOut(DescriptorSubtable(d, f));
  }
  return at;
}

inline int32_t FixedSize(TbHandle d) {
  const int16_t n = DescriptorFieldCount(d);
  // Where the last field ends: an integer at 21 gives 23.
  return n == 0 ? 0 : FieldWord(d, n, kOffsetWord) + FieldSize(d, n);
}

inline bool IsSubtable(TbHandle d) { return DescriptorTableNumber(d) == 0; }
// Offsets leave the links out, so they are added here for a subrecord.
inline int32_t Base(TbHandle d) { return IsSubtable(d) ? kLinks : 0; }

// The address points into the handle's block and is good only until that block moves. A null
// buffer, a field number outside 1 to the count and a buffer too short for the field all give
// null.
inline uint8_t* Place(TbHandle d, TbHandle r, int16_t f) {
  if (!r || !*r || f < 1 || f > DescriptorFieldCount(d)) return nullptr;
  const int32_t at = Base(d) + FieldWord(d, f, kOffsetWord);
  if (TbGetHandleSize(r) < at + FieldSize(d, f)) return nullptr;
  return reinterpret_cast<uint8_t*>(*r + at);
}

inline TbHandle HandleAt(const uint8_t* p) {
  TbHandle h;
  std::memcpy(&h, p, sizeof h);
  return h;
}

inline TbHandle Copy(TbHandle h) {
  TbHandle copy = nullptr;
  if (h) DuplicateMemHandle(h, &copy);
  return copy;
}

inline TbHandle NewBuffer(TbHandle d) {
  const int32_t size = Base(d) + FixedSize(d);
  TbHandle h = NewMemHandle(size);
  // Zero bytes are null handles, null links and empty alphas, so a new buffer can be disposed of
  // at any moment.
  if (h) std::memset(*h, 0, size_t(size));
  return h;
}

// Declared ahead because a buffer disposes of its chains and a chain of its buffers, down through
// nested subtables.
void DisposeBuffer(TbHandle d, TbHandle r);

inline void DisposeChain(TbHandle sub, TbHandle head) {
  for (int guard = 0; head && guard < 100000; ++guard) {
    // The link lies in the block about to be freed, so it is read first.
    TbHandle next = HandleAt(reinterpret_cast<const uint8_t*>(*head));
    DisposeBuffer(sub, head);
    head = next;
  }
}

// The owned handles go before the buffer, because the buffer is where they are found.
inline void DisposeBuffer(TbHandle d, TbHandle r) {
  if (!r) return;
  for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) {
    const uint8_t type = FieldType(d, f);
    if (!IsHandleType(type)) continue;
    const uint8_t* p = Place(d, r, f);
    if (!p) continue;
    if (type == kFieldSubtable) DisposeChain(DescriptorSubtable(d, f), HandleAt(p));
    else if (TbHandle h = HandleAt(p)) DisposeMemHandle(h);
  }
  DisposeMemHandle(r);
}

// The packed form, appended to out.
void PackInto(TbHandle d, TbHandle r, std::vector<uint8_t>& out);

// The bytes go out in the machine's own order, and UnpackFrom reads them back the same way.
inline void PutLong(std::vector<uint8_t>& out, int32_t v) {
  const auto* b = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), b, b + 4);
}

inline void PackInto(TbHandle d, TbHandle r, std::vector<uint8_t>& out) {
  for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) {
    const uint8_t type = FieldType(d, f);
    const uint8_t* p = Place(d, r, f);
    // A field without a place is written as zeros of its full size, so that the fields after it
    // stay where the reader expects them. No types are written: the bytes can be read only with
    // the same descriptor.
    if (!IsHandleType(type)) {
      if (p) out.insert(out.end(), p, p + FieldSize(d, f));
      else out.insert(out.end(), size_t(FieldSize(d, f)), 0);
      continue;
    }
    TbHandle h = p ? HandleAt(p) : nullptr;
    if (type != kFieldSubtable) {
      // A null handle and an empty one both pack as length 0 and come back as null. A text of 3
      // characters takes 4 + 3 bytes.
      const int32_t n = h ? TbGetHandleSize(h) : 0;
      PutLong(out, n);
      if (n > 0) out.insert(out.end(), reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + n);
      continue;
    }
    // The chain is collected first because its count goes before the subrecords. The links are not
    // packed, and the limit ends a chain that runs in a ring.
    std::vector<TbHandle> chain;
    for (TbHandle s = h; s && chain.size() < 100000; s = HandleAt(reinterpret_cast<const uint8_t*>(*s)))
      chain.push_back(s);
    PutLong(out, int32_t(chain.size()));
    for (TbHandle s : chain) PackInto(DescriptorSubtable(d, f), s, out);
  }
}

// A buffer read from packed bytes at `at`; null when they do not hold one.
inline TbHandle UnpackFrom(TbHandle d, const uint8_t* bytes, int32_t length, int32_t& at) {
  // The buffer starts zeroed, so when the bytes run out DisposeBuffer frees just the fields read
  // so far.
  TbHandle r = NewBuffer(d);
  if (!r) return nullptr;
  for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) {
    const uint8_t type = FieldType(d, f);
    uint8_t* p = Place(d, r, f);
    if (!IsHandleType(type)) {
      const int32_t n = FieldSize(d, f);
      // Comparing with what remains, and not adding n to at, keeps the check from overflowing.
      if (length - at < n) {
        DisposeBuffer(d, r);
        return nullptr;
      }
      std::memcpy(p, bytes + at, size_t(n));
      at += n;
      continue;
    }
    int32_t n = 0;
    if (length - at < 4) {
      DisposeBuffer(d, r);
      return nullptr;
    }
    std::memcpy(&n, bytes + at, 4);
    at += 4;
    if (type != kFieldSubtable) {
      // Checked before the allocation, so a spoilt length never asks for a block larger than the
      // bytes given.
      if (n < 0 || n > length - at) {
        DisposeBuffer(d, r);
        return nullptr;
      }
      TbHandle h = n > 0 ? NewMemHandle(n) : nullptr;
      if (h) std::memcpy(*h, bytes + at, size_t(n));
      std::memcpy(p, &h, sizeof h);
      at += n;
      continue;
    }
    if (n < 0 || n > length - at) {
      DisposeBuffer(d, r);
      return nullptr;
    }
    TbHandle head = nullptr, last = nullptr;
    for (int32_t i = 0; i < n; ++i) {
      TbHandle s = UnpackFrom(DescriptorSubtable(d, f), bytes, length, at);
      if (!s) break;
      // The new subrecord goes into the first link of the one before it, which keeps the packed
      // order. The second link stays null.
      if (last) std::memcpy(*last, &s, sizeof s);
      else head = s;
      last = s;
    }
    // Taken again, because making the subrecords allocates memory and p points into the block of
    // r.
    p = Place(d, r, f);
    std::memcpy(p, &head, sizeof head);
  }
  return r;
}

// Packs for real and counts, so the length always agrees with what Pack produces.
inline int32_t PackedLength(int16_t table, TbHandle r) {
  std::vector<uint8_t> out;
  PackInto(GetTableDescriptor(table), r, out);
  return int32_t(out.size());
}

inline bool Pack(int16_t table, TbHandle r, uint8_t* out, int32_t length) {
  std::vector<uint8_t> bytes;
  PackInto(GetTableDescriptor(table), r, bytes);
  // The length must be exactly the one PackedLength gives; otherwise nothing is written.
  if (int32_t(bytes.size()) != length) return false;
  if (length > 0) std::memcpy(out, bytes.data(), size_t(length));
  return true;
}

inline TbHandle Unpack(int16_t table, const uint8_t* packed, int32_t length) {
  int32_t at = 0;
  // No bytes at all mean an empty record, not a failure.
  if (length == 0) return NewBuffer(GetTableDescriptor(table));
  return UnpackFrom(GetTableDescriptor(table), packed, length, at);
}

inline TbHandle EmptyRecord(int16_t table) { return NewBuffer(GetTableDescriptor(table)); }

// Going through the packed form gives the copy its own handles and subrecords. A null record packs
// as zeros and so comes back as an empty one.
inline TbHandle Duplicate(int16_t table, TbHandle r) {
  std::vector<uint8_t> bytes;
  PackInto(GetTableDescriptor(table), r, bytes);
  return Unpack(table, bytes.data(), int32_t(bytes.size()));
}

inline void Dispose(int16_t table, TbHandle r) { DisposeBuffer(GetTableDescriptor(table), r); }

inline bool FieldValue(TbHandle d, TbHandle r, int16_t f, LangValue* v) {
  const uint8_t* p = Place(d, r, f);
  if (!p) return false;
  *v = LangValue();
  switch (FieldType(d, f)) {
    case kFieldAlpha: {
      const int32_t size = FieldSize(d, f);
      v->tag = kLangShortString;
      // The length byte is held to the declared length: in an alpha of 20, a byte of 200 reads 20
      // characters.
      const int32_t n = p[0] < size ? p[0] : size - 1;
      v->string[0] = uint8_t(n);
      std::memcpy(v->string + 1, p + 1, size_t(n));
      return true;
    }
    case kFieldReal: v->tag = kLangReal; std::memcpy(&v->real, p, 8); return true;
    case kFieldDate: v->tag = kLangDate; std::memcpy(&v->date, p, 6); return true;
    // Either byte set means true, whatever the byte order.
    case kFieldBoolean: v->tag = kLangBoolean; v->boolean = (p[0] | p[1]) != 0; return true;
    case kFieldInteger: v->tag = kLangInteger; std::memcpy(&v->integer, p, 2); return true;
    case kFieldLong: v->tag = kLangLong; std::memcpy(&v->longValue, p, 4); return true;
    case kFieldTime: v->tag = kLangTime; std::memcpy(&v->longValue, p, 4); return true;
    case kFieldLong8: v->tag = kLangLong8; std::memcpy(&v->long8, p, 8); return true;
    case kFieldText: {
      TbHandle h = Copy(HandleAt(p));
      const int32_t n = h ? TbGetHandleSize(h) : 0;
      v->tag = kLangText;
      // The length in the value has 16 bits, so a text of 40,000 bytes reports 32,767 while its
      // handle holds them all.
      v->text = LangTextPayload{int16_t(n > 32767 ? 32767 : n), h};
      return true;
    }
    case kFieldPicture:
    case kFieldBlob: {
      TbHandle h = Copy(HandleAt(p));
      v->tag = FieldType(d, f) == kFieldPicture ? kLangPicture : kLangBlob;
      v->sized = LangSizedPayload{h ? TbGetHandleSize(h) : 0, h};
      return true;
    }
    default: return false;
  }
}

// Numbers are not converted: each field copies the member of its own type, so the value must
// already be of that kind. Only an alpha field refuses by tag.
inline bool SetField(TbHandle d, TbHandle r, int16_t f, const LangValue& v) {
  uint8_t* p = Place(d, r, f);
  if (!p) return false;
  const uint8_t type = FieldType(d, f);
  switch (type) {
    case kFieldAlpha: {
      const unsigned char* s = v.tag == kLangFixedString ? v.fixed.string : v.tag == kLangShortString ? v.string : nullptr;
      if (!s) return false;
      const int32_t size = FieldSize(d, f);
      const int32_t n = s[0] < size - 1 ? s[0] : size - 1;
      // Clearing the whole field leaves nothing of a longer old text behind the new one, so equal
      // texts pack to equal bytes. A text of 25 characters in an alpha of 20 keeps its first 20.
      std::memset(p, 0, size_t(size));
      p[0] = uint8_t(n);
      std::memcpy(p + 1, s + 1, size_t(n));
      return true;
    }
    case kFieldReal: std::memcpy(p, &v.real, 8); return true;
    case kFieldDate: std::memcpy(p, &v.date, 6); return true;
    case kFieldBoolean: {
      const int16_t w = v.tag == kLangBoolean ? v.boolean : v.integer;
      std::memcpy(p, &w, 2);
      return true;
    }
    case kFieldInteger: std::memcpy(p, &v.integer, 2); return true;
    case kFieldLong: case kFieldTime: std::memcpy(p, &v.longValue, 4); return true;
    case kFieldLong8: std::memcpy(p, &v.long8, 8); return true;
    case kFieldText: case kFieldPicture: case kFieldBlob: {
      // The field owns its handle, so the old one is freed here. The value keeps its own, as the
      // field gets a copy.
      if (TbHandle old = HandleAt(p)) DisposeMemHandle(old);
      TbHandle h = Copy(type == kFieldText ? v.text.handle : v.sized.handle);
      std::memcpy(Place(d, r, f), &h, sizeof h);
      return true;
    }
    default: return false;
  }
}

// Null means either no subrecords or no subtable field.
inline TbHandle FirstSubrecord(TbHandle d, TbHandle r, int16_t f) {
  const uint8_t* p = FieldType(d, f) == kFieldSubtable ? Place(d, r, f) : nullptr;
  return p ? HandleAt(p) : nullptr;
}

// Only the head is replaced: the chain that was there is not freed.
inline bool SetFirstSubrecord(TbHandle d, TbHandle r, int16_t f, TbHandle head) {
  uint8_t* p = FieldType(d, f) == kFieldSubtable ? Place(d, r, f) : nullptr;
  if (!p) return false;
  std::memcpy(p, &head, sizeof head);
  return true;
}

inline TbHandle NextSubrecord(TbHandle s) { return s && *s ? HandleAt(reinterpret_cast<const uint8_t*>(*s)) : nullptr; }
inline TbHandle NewSubrecord(TbHandle d) { return NewBuffer(d); }

// Link 0 is the one NextSubrecord follows. Any number but 0 and 1, or a block too small for both
// links, gives null.
inline TbHandle Link(TbHandle s, int16_t which) {
  TbHandle next = nullptr;
  if (s && *s && (which == 0 || which == 1) && TbGetHandleSize(s) >= kLinks)
    std::memcpy(&next, *s + which * sizeof(TbHandle), sizeof next);
  return next;
}

// Sets one side only; the neighbour's link back is the caller's to set.
inline void SetLink(TbHandle s, int16_t which, TbHandle next) {
  if (s && *s && (which == 0 || which == 1) && TbGetHandleSize(s) >= kLinks)
    std::memcpy(*s + which * sizeof(TbHandle), &next, sizeof next);
}

inline void Install() {
  RecordFormServices form{};
  form.packedLength = PackedLength;
  form.packRecord = Pack;
  form.unpackRecord = Unpack;
  form.newEmptyRecord = EmptyRecord;
  form.duplicateRecord = Duplicate;
  form.disposeRecord = Dispose;
  form.fieldValue = FieldValue;
  form.setFieldValue = SetField;
  form.firstSubrecord = FirstSubrecord;
  form.nextSubrecord = NextSubrecord;
  form.subrecordLink = Link;
  form.setSubrecordLink = SetLink;
  form.setFirstSubrecord = SetFirstSubrecord;
  form.newSubrecord = NewSubrecord;
  // DisposeBuffer takes a descriptor, not a table number, so it serves subrecords directly.
  form.disposeSubrecord = DisposeBuffer;
  InstallHook<RecordFormServices>(form);
}

}  // namespace command_records
