// VWinResFile: the resources of a module behind the resource-file interface, read only, found by
// name as Windows finds them ("#128" names the resource numbered 128). The program's module is the
// resource image linked into the program (opened through the porting layer, which converts its
// data into host order as Windows modules held it); a library loaded by name is a module too, and
// the libraries of this system carry no resources. Look-ups answer resource records in place of
// handles; the caller owns them and gives them back with ReleaseResourceHandle.
#pragma once

#include <cstdint>

#include "platform/host/HostLibraries.h"
#include "toolbox/streams/VResourceFile.h"

class VPath;

// What a look-up answers: the resource found, its data once loaded and locked, and its size.
struct WinResourceRecord {
  TbHandle found = nullptr;
  TbHandle loaded = nullptr;
  void* locked = nullptr;
  int32_t size = 0;
};

// Windows names of four-character types: the characters, with "_" in front of a leading digit.
void WinResourceTypeName(TbTypeCode type, char name[6]);
TbTypeCode TypeOfWinResourceName(const char* name);
TbTypeCode TypeOfWinResourceNumber(uint16_t number);  // a numeric type, read as a signed 16-bit value

class VWinResFile : public VResourceFile {
 public:
  VWinResFile();                         // the program's own module
  explicit VWinResFile(HMODULE module);  // a library loaded already; not owned
  explicit VWinResFile(const VString& name);  // loaded here and freed at the end
  explicit VWinResFile(const VPath& path);
  ~VWinResFile() override;

  int16_t AddResourceData(TbTypeCode, int16_t, const VString*, const void*, int32_t) override { return -1; }
  bool RemoveResourceHandle(TbHandle) override { return false; }
  bool RemoveResource(TbTypeCode, int16_t) override { return false; }
  bool RemoveNamedResource(TbTypeCode, const VString&) override { return false; }
  TbHandle GetNamedResourceC(TbTypeCode type, const char* name, bool* owned) override;
  TbHandle GetNamedResource(TbTypeCode type, const unsigned char* name, bool* owned) override;
  TbHandle GetResourceByText(TbTypeCode type, const VString& text, bool* owned) override;
  TbHandle GetResource(TbTypeCode, int16_t, bool*) override { return nullptr; }
  int16_t GetResourceIDOfHandle(TbHandle) override { return -1; }
  int16_t GetIndexedResourceID(TbTypeCode, int16_t) override { return -1; }
  int16_t GetNamedResourceID(TbTypeCode, const unsigned char*) override { return -1; }
  int16_t GetNamedResourceIDC(TbTypeCode, const char*) override { return -1; }
  int16_t GetNamedResourceIDText(TbTypeCode, const VString&) override { return -1; }
  VArrayLong* GetResourceTypes() override;
  int16_t GetUniqueID(TbTypeCode) override { return -1; }
  VArrayString* GetResourceNames(TbTypeCode type) override;
  VArrayWord* GetResourceIDs(TbTypeCode) override { return nullptr; }
  void ReleaseResourceByID(TbTypeCode, int16_t) override {}
  void ReleaseResourceHandle(TbHandle resource) override;
  int16_t UpdateFile() override { return -2; }
  TbHandle GetIndexedResource(TbTypeCode type, int16_t index, bool* owned) override;
  void GetResourceName(VString&, TbTypeCode, int16_t) override {}
  void GetResourceNameOfHandle(VString&, TbHandle) override {}
  bool IsOpen() const override { return fProgram || fModule; }
  int16_t CountResources(TbTypeCode type) override;
  void* LockResourceData(TbHandle resource) override;
  void UnlockResourceData(TbHandle) override {}
  int32_t GetResourceSize(TbHandle resource) override;
  bool SetResourceSize(TbHandle, int32_t) override { return false; }
  TbHandle DetachResourceCopy(TbHandle resource) override;
  void WriteResourceHandle(TbHandle) override {}
  int32_t GetResourceDataSize(TbTypeCode, int16_t) override { return 0; }
  bool RemoveAllResources(TbTypeCode) override { return false; }
  void SetResourceName(TbTypeCode, int16_t, const VString&) override {}
  bool HasResource(TbTypeCode, int16_t) override { return false; }
  bool UsesAnsiText() const override { return true; }

 private:
  void Load(const VString& name);
  // The module's resource file in the porting layer, -1 for a module without resources.
  int16_t ResourceFile() const { return fProgram ? fImageFile : -1; }
  TbHandle NewRecord(TbHandle found);

  HMODULE fModule = nullptr;
  bool fProgram = false;
  uint8_t fOwned = 0;
  int16_t fImageFile = -1;
};
