// VIndList: a list of variable-length byte items kept compactly in two arrays: the offsets of the
// items and one data array holding all their bytes back to back. It can keep itself sorted by
// CompareItems. VIndString holds texts in the system's text order, VTaggedIndString length-prefixed
// strings each followed by a 32-bit tag, VFIIndString texts whose numbers never shift (a deleted
// item leaves a free slot that the next addition fills). Item numbers are 0-based.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"
#include "toolbox/values/VTypedArrays.h"

enum : uint16_t { kIndListSorted = 0x0001 };

class VIndList : public VObject {
 public:
  VIndList(int16_t offsetGrowStep, int16_t dataGrowStep, uint16_t flags);
  VIndList(const VIndList&) = delete;
  VIndList& operator=(const VIndList&) = delete;

  virtual int32_t Add(const void* bytes, int32_t length);  // the item number, -1 on failure
  virtual bool InsertAt(const void* bytes, int32_t number, int32_t length);
  virtual void GetItem(int32_t number, void* destination, int32_t maximum, int32_t* length) const;
  virtual void DeleteAt(int32_t number);
  virtual void DeleteLast();
  virtual void DeleteRange(int32_t first, int32_t count);
  virtual void DeleteAll();
  virtual bool SetItem(int32_t number, const void* bytes, int32_t length);  // number valid
  virtual int32_t GetCount() const;
  virtual int32_t GetDataSize() const;
  virtual void Lock();
  virtual void Unlock();
  virtual void Reserve(int32_t items, int32_t bytes, bool addGrowStep);
  // Valid while the list is locked or nothing can move memory; number valid.
  virtual const void* GetItemPtr(int32_t number, int32_t* length) const;
  // Binary search; the position is where an equal item is, or where the probe would go.
  virtual bool FindSorted(const void* bytes, int32_t length, int32_t* position);
  virtual int32_t CompareItems(const void* a, int32_t aLength, const void* b, int32_t bLength) const;
  virtual int32_t AppendItem(const void* bytes, int32_t length);

 protected:
  int32_t OffsetOf(int32_t number) const;
  int32_t LengthOf(int32_t number) const;
  void MoveOffsets(int32_t from, int32_t delta);  // every offset from that number on

  VLongArray fOffsets;
  VDataArray fData;
  uint16_t fFlags;
};

class VIndString : public VIndList {
 public:
  VIndString(int16_t dataGrowStep, uint16_t flags);

  int32_t CompareItems(const void* a, int32_t aLength, const void* b, int32_t bLength) const override;
  // The item's characters as a length-prefixed string of at most maximum characters.
  void GetPString(int32_t number, unsigned char* destination, int32_t maximum) const;
};

// An item: the length byte, the characters, padding to a multiple of 4, then the tag in host order.
class VTaggedIndString : public VIndList {
 public:
  VTaggedIndString(int16_t dataGrowStep, uint16_t flags);

  int32_t CompareItems(const void* a, int32_t aLength, const void* b, int32_t bLength) const override;
  int32_t AddTagged(const unsigned char* text, int32_t tag);
  void GetTagged(int32_t number, unsigned char* destination, int32_t maximum, int32_t* tag) const;
};

class VFIIndString : public VIndString {
 public:
  VFIIndString();

  int32_t Add(const void* bytes, int32_t length) override;
  void DeleteAt(int32_t number) override;
  void DeleteAll() override;
  int32_t GetCount() const override;  // the live items

 private:
  VLongArray fFreeNumbers;
};
