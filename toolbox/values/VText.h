// VText, VTextPath, VMacText and VAnsiText: growable texts in a memory block of the memory
// manager, one for each character set. The block is locked around every access to the characters,
// so it may move between calls; it grows exactly as needed (see TextBlock).
#pragma once

#include <type_traits>

#include "toolbox/values/TextBlock.h"
#include "toolbox/values/VString.h"

// What the three texts share: the characters in a TextBlock of the set's character size, which a
// new text starts with initialBytes of and an emptied one keeps emptyBytes of.
template <typename Base, int32_t kStorageKind, int32_t kInitialBytes, int32_t kEmptyBytes>
class VTextStorage : public Base {
 public:
  bool IsBlockBased() const override { return true; }
  int32_t GetStorageKind() const override { return kStorageKind; }
  void Empty(bool releaseMemory = false) override { fText.Empty(releaseMemory, kEmptyBytes); }
  int32_t GetLength() const override { return fText.Length(); }
  void Terminate() override { fText.Terminate(); }
  void* LockChars() const override { return fText.Lock(); }
  void UnlockChars() const override { fText.Unlock(); }
  bool SetLength(int32_t n) override { return fText.SetLength(n); }

 protected:
  static constexpr int32_t kCapacity = 0x7fffffff;
  static constexpr int32_t kCharSize = std::is_base_of_v<VUniString, Base> ? 2 : 1;

  VTextStorage() : Base(kCapacity), fText(kCharSize, kInitialBytes) {}
  VTextStorage(const VTextStorage& other) : Base(kCapacity), fText(other.fText) { this->fNull = other.fNull; }
  explicit VTextStorage(VBlockRef adopted) : Base(kCapacity), fText(adopted, kCharSize) { this->fNull = false; }

  // A copy of the text, or null when its block could not be copied whole.
  template <typename Text>
  static VValue* CloneText(const Text& text) {
    Text* copy = new Text(text);
    if (copy && copy->GetLength() != text.GetLength()) {
      delete copy;
      return nullptr;
    }
    return copy;
  }

  TextBlock fText;
};

class VText : public VTextStorage<VUniString, kStorageUniText, 4, 4> {
 public:
  VText() = default;
  VText(const VText& other) : VTextStorage(other) {}
  VText(const VString& other) { AssignString(other); }
  explicit VText(VBlockRef adopted) : VTextStorage(adopted) {}  // the text takes the block over
  VText& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VText& operator=(const VText& other) {
    AssignString(other);
    return *this;
  }

  bool CopyBlockFrom(const VText& other) { return fText.CopyFrom(other.fText); }

  VValue* Clone() const override { return CloneText(*this); }
};

// The client's file cache and the backup code keep their path texts in this kind.
class VTextPath : public VText {
 public:
  VTextPath() = default;
  VTextPath(const VTextPath& other) : VText(other) {}
  VValue* Clone() const override { return CloneText(*this); }
};

class VMacText : public VTextStorage<VMacString, kStorageMacText, 2, 2> {
 public:
  VMacText() = default;
  VMacText(const VMacText& other) : VTextStorage(other) {}
  VMacText(const VString& other) { AssignString(other); }
  VMacText& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VMacText& operator=(const VMacText& other) {
    AssignString(other);
    return *this;
  }

  VValue* Clone() const override { return CloneText(*this); }
};

class VAnsiText : public VTextStorage<VAnsiString, kStorageAnsiText, 0, 1> {
 public:
  VAnsiText() = default;
  VAnsiText(const VAnsiText& other) : VTextStorage(other) {}
  VAnsiText(const VString& other) { AssignString(other); }
  VAnsiText& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VAnsiText& operator=(const VAnsiText& other) {
    AssignString(other);
    return *this;
  }

  bool CopyBlockFrom(const VAnsiText& other) { return fText.CopyFrom(other.fText); }

  VValue* Clone() const override { return CloneText(*this); }
};
