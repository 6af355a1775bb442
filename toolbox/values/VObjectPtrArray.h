// VObjectPtrArray: an array of pointers to streamable objects that, when it owns them, deletes
// them as they leave it, and that saves itself into the record stream as minus its version, the
// count, then each element (preceded by a 32-bit tag when the array is tagged).
#pragma once

#include <cstdint>

#include "toolbox/values/VArray.h"

class VObjectPtrArray : public VArray {
 public:
  VObjectPtrArray(int16_t growStep, bool ownsObjects, bool tagged)
      : VArray(sizeof(VStreamableObject*), growStep, 0), fOwnsObjects(ownsObjects), fTagged(tagged) {}
  ~VObjectPtrArray() override;

  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  void DeleteAt(int32_t index) override;
  void DeleteRange(int32_t index, int32_t n) override;
  void DeleteAll() override;

  virtual VStreamableObject* CreateItem(int32_t tag);  // null by default
  virtual int32_t GetItemKind(const VStreamableObject* element) const;
  virtual void DisposeItem(int32_t index, VStreamableObject* element);
  // In: the version found in a stream; out: the version this class writes. Answers whether the
  // found version can be read.
  virtual bool CheckVersion(int32_t& version) const;

  void DisposeObjects();  // every element disposed of and set to null; the count stays

  VStreamableObject* GetObject(int32_t index) const;
  int32_t AddObject(VStreamableObject* object) { return Add(&object); }
  bool OwnsObjects() const { return fOwnsObjects; }
  bool IsTagged() const { return fTagged; }

 private:
  void SetObject(int32_t index, VStreamableObject* object);
  int32_t ReserveForStream(VStreamVIT& stream, int32_t count);
  int32_t ReadElements(VStreamVIT& stream, int32_t count, int32_t context);

  bool fOwnsObjects;
  bool fTagged;
};
