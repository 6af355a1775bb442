// VAutoDispose: frees a pointer obtained from a memory manager when it goes out of scope.
#pragma once

#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VObject.h"

class VAutoDispose : public VObject {
 public:
  explicit VAutoDispose(void* pointer = nullptr, VMemoryMgr* manager = nullptr)
      : VObject(), fPointer(pointer), fManager(manager) {}
  VAutoDispose(const VAutoDispose&) = delete;
  VAutoDispose& operator=(const VAutoDispose&) = delete;
  ~VAutoDispose() override;

  void* Get() const { return fPointer; }

 private:
  void* fPointer;
  VMemoryMgr* fManager;
};
