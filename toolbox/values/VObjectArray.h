// VObjectArray: a growable array of object pointers that owns its objects: removing an element
// deletes its object (null elements are allowed). Objects go in with Append or InsertAt; the
// sorted or plain Add is refused.
#pragma once

#include "toolbox/values/VArray.h"

class VObjectArray : public VArray {
 public:
  explicit VObjectArray(int16_t growStep);
  ~VObjectArray() override;  // deletes every element's object

  int32_t Add(const void* element) override;  // -1, nothing added
  void DeleteAt(int32_t index) override;
  void DeleteRange(int32_t index, int32_t n) override;
  void DeleteLast() override;
  void DeleteAll() override;

  int32_t AppendObject(VObject* object) { return Append(&object); }  // takes ownership
  VObject* GetObject(int32_t index) const;  // the array keeps ownership; null outside 0..count-1
};
