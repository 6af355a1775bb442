// VMacResFile: a resource file of the porting layer behind the resource-file interface. Every
// operation makes the file current for its work and the previous file current again on every way
// out; look-ups that need no data switch the loading of data off around them. The files it opens
// convert the toolbox's own resources with SwapToolboxResource.
#pragma once

#include <cstdint>

#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/VStack.h"

class VPath;

class VMacResFile : public VResourceFile {
 public:
  explicit VMacResFile(int16_t refNum);  // a file open already; not owned
  // Opens by name: the path's text with its extension (a dot among the last four characters, after
  // the last separator) replaced by ".RSR", created when missing and create is set. Owned.
  VMacResFile(const VPath& path, bool create);
  VMacResFile(const VString& name, bool create);
  ~VMacResFile() override;

  int16_t AddResourceData(TbTypeCode type, int16_t id, const VString* name, const void* data, int32_t size) override;
  bool RemoveResourceHandle(TbHandle resource) override;
  bool RemoveResource(TbTypeCode type, int16_t id) override;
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
  bool IsOpen() const override { return fRefNum != -1; }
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
  void BeginUse() override;
  void EndUse() override;

  int16_t GetRefNum() const { return fRefNum; }
  void SetSearchAll(bool all) { fSearchAll = all; }
  bool SearchesAll() const { return fSearchAll; }

  // The name a path's text opens as: the extension replaced by ".RSR" (nothing added past 251).
  static void MakeFileName(const VString& text, unsigned char* name);

 private:
  void Open(const VString& text, bool create);
  // Looks up without loading the data, in this file or the whole chain by the search-all flag.
  TbHandle FindWithoutLoading(TbTypeCode type, int16_t id);
  TbHandle FindIndexed(TbTypeCode type, int16_t index);

  int16_t fRefNum = -1;
  uint8_t fSearchAll = 0;
  uint8_t fOwned = 0;
  VWordStack fUses;
};
