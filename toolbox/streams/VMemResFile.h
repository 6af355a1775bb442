// VMemResFile: a resource file whose contents live in one memory block: an image of all its
// resources, parsed into an index (a tree of types, each with a tree of ids) when the object is
// built and written anew from the index by UpdateFile. Plug-ins keep their resources this way.
// The image comes from outside, so every length in it is checked against the block.
#pragma once

#include <cstdint>

#include "toolbox/values/VChainListOf.h"
#include "toolbox/streams/VResourceFile.h"

// The image: a 12-byte header, then entries of a 48-byte head and their data padded to 4.
constexpr TbTypeCode kMemResMagic = TbFourCC("VRES");
constexpr uint32_t kMemResVersion = 0x30313030;
constexpr uint32_t kMemResEntryMark = 0x8E8EA1A1;
constexpr int32_t kMemResHeaderSize = 12;
constexpr int32_t kMemResEntryHeadSize = 48;  // mark, type, name, length, id, flags
constexpr int32_t kMemResNameSize = 32;

// UpdateFile's answers besides 0 and 401.
constexpr int16_t kMemResNotOpen = 400;
constexpr int16_t kMemResNoMemory = 100;

class VMemResEntry;
class VMemResType;

class VMemResFile : public VResourceFile {
 public:
  // Over a handle that holds an image; with create the object starts empty (and changed).
  VMemResFile(TbHandle block, bool create);
  // A read-only view over a plain block.
  VMemResFile(const void* block, int32_t length);
  ~VMemResFile() override;

  int16_t AddResourceData(TbTypeCode type, int16_t id, const VString* name, const void* data, int32_t size) override;
  bool RemoveResourceHandle(TbHandle resource) override;
  bool RemoveResource(TbTypeCode type, int16_t id) override;
  bool RemoveNamedResource(TbTypeCode type, const VString& name) override;
  TbHandle GetNamedResourceC(TbTypeCode type, const char* name, bool* owned) override;
  TbHandle GetNamedResource(TbTypeCode type, const unsigned char* name, bool* owned) override;
  TbHandle GetResourceByText(TbTypeCode type, const VString& text, bool* owned) override;
  TbHandle GetResource(TbTypeCode type, int16_t id, bool* owned) override;
  int16_t GetResourceIDOfHandle(TbHandle resource) override;
  int16_t GetIndexedResourceID(TbTypeCode type, int16_t index) override;
  int16_t GetNamedResourceID(TbTypeCode type, const unsigned char* name) override;
  int16_t GetNamedResourceIDC(TbTypeCode type, const char* name) override;
  int16_t GetNamedResourceIDText(TbTypeCode type, const VString& name) override;
  VArrayLong* GetResourceTypes() override;
  int16_t GetUniqueID(TbTypeCode type) override;
  VArrayString* GetResourceNames(TbTypeCode type) override;
  VArrayWord* GetResourceIDs(TbTypeCode type) override;
  void ReleaseResourceByID(TbTypeCode type, int16_t id) override;
  void ReleaseResourceHandle(TbHandle resource) override;
  int16_t UpdateFile() override;
  TbHandle GetIndexedResource(TbTypeCode type, int16_t index, bool* owned) override;
  void GetResourceName(VString& name, TbTypeCode type, int16_t id) override;
  void GetResourceNameOfHandle(VString& name, TbHandle resource) override;
  bool IsOpen() const override { return fOpen; }
  int16_t CountResources(TbTypeCode type) override;
  void* LockResourceData(TbHandle resource) override;
  void UnlockResourceData(TbHandle resource) override;
  int32_t GetResourceSize(TbHandle resource) override;
  bool SetResourceSize(TbHandle resource, int32_t size) override;
  TbHandle DetachResourceCopy(TbHandle resource) override;
  void WriteResourceHandle(TbHandle resource) override;
  int32_t GetResourceDataSize(TbTypeCode type, int16_t id) override;
  bool RemoveAllResources(TbTypeCode type) override;
  void SetResourceName(TbTypeCode type, int16_t id, const VString& name) override;
  bool HasResource(TbTypeCode type, int16_t id) override;

  bool IsChanged() const { return fChanged; }
  bool IsForeign() const { return fForeign; }
  int16_t CountTypes() const { return fTypeCount; }

 private:
  void Parse(const uint8_t* image, int32_t size);
  bool Insert(VMemResEntry* entry);  // false for a duplicate (type, id)
  VMemResType* FindType(TbTypeCode type) const;
  VMemResEntry* Find(TbTypeCode type, int16_t id) const;
  VMemResEntry* EntryOfHandle(TbHandle resource) const;
  VMemResEntry* EntryAt(TbTypeCode type, int16_t index) const;  // in ascending id order, from 1
  void Unload(VMemResEntry* entry);
  bool Writable() const { return fOpen && !fReadOnly; }
  const uint8_t* Image() const;
  int32_t ImageSize() const;

  TbHandle fBlock = nullptr;
  const uint8_t* fPlainBlock = nullptr;
  int32_t fPlainLength = 0;
  VChainListPtrOf<VObject*> fLoaded;  // entries whose data is in use; the trees own them
  bool fReadOnly = false;
  bool fOpen = false;
  bool fChanged = false;
  bool fForeign = false;
  uint32_t fMagic = 0;
  uint32_t fVersion = 0;
  int32_t fCount = 0;
  VMemResType* fTypes = nullptr;
  int16_t fTypeCount = 0;
};
