// VText, VTextPath, VMacText and VAnsiText: growable texts in a memory block of the memory
// manager, one for each character set. The block is locked around every access to the characters,
// so it may move between calls; it grows exactly as needed (see TextBlock).
#pragma once

#include "TextBlock.h"
#include "VString.h"

class VText : public VUniString {
 public:
  VText();
  VText(const VText& other);
  VText(const VString& other);
  explicit VText(VBlockRef adopted);  // the text takes the block over
  VText& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VText& operator=(const VText& other) {
    AssignString(other);
    return *this;
  }

  bool CopyBlockFrom(const VText& other);

  VValue* Clone() const override;
  bool IsBlockBased() const override { return true; }
  int32_t GetStorageKind() const override { return kStorageUniText; }
  void Empty(bool releaseMemory = false) override;
  int32_t GetLength() const override { return fText.Length(); }
  void Terminate() override { fText.Terminate(); }
  void* LockChars() const override { return fText.Lock(); }
  void UnlockChars() const override { fText.Unlock(); }
  bool SetLength(int32_t n) override;

 private:
  TextBlock fText;
};

// The client's file cache and the backup code keep their path texts in this kind.
class VTextPath : public VText {
 public:
  VTextPath() = default;
  VTextPath(const VTextPath& other) : VText(other) {}
  VValue* Clone() const override;
};

class VMacText : public VMacString {
 public:
  VMacText();
  VMacText(const VMacText& other);
  VMacText(const VString& other);
  VMacText& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VMacText& operator=(const VMacText& other) {
    AssignString(other);
    return *this;
  }

  VValue* Clone() const override;
  bool IsBlockBased() const override { return true; }
  int32_t GetStorageKind() const override { return kStorageMacText; }
  void Empty(bool releaseMemory = false) override;
  int32_t GetLength() const override { return fText.Length(); }
  void Terminate() override { fText.Terminate(); }
  void* LockChars() const override { return fText.Lock(); }
  void UnlockChars() const override { fText.Unlock(); }
  bool SetLength(int32_t n) override;

 private:
  TextBlock fText;
};

class VAnsiText : public VAnsiString {
 public:
  VAnsiText();
  VAnsiText(const VAnsiText& other);
  VAnsiText(const VString& other);
  VAnsiText& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VAnsiText& operator=(const VAnsiText& other) {
    AssignString(other);
    return *this;
  }

  bool CopyBlockFrom(const VAnsiText& other);

  VValue* Clone() const override;
  bool IsBlockBased() const override { return true; }
  int32_t GetStorageKind() const override { return kStorageAnsiText; }
  void Empty(bool releaseMemory = false) override;
  int32_t GetLength() const override { return fText.Length(); }
  void Terminate() override { fText.Terminate(); }
  void* LockChars() const override { return fText.Lock(); }
  void UnlockChars() const override { fText.Unlock(); }
  bool SetLength(int32_t n) override;

 private:
  TextBlock fText;
};
