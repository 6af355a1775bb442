// VResourceFile: the one interface through which the toolbox reaches resources, whatever holds
// them (a resource file of the porting layer, the program's own module, the structure, memory),
// with the string lists ('STR#') and single strings ('STR ') that texts are drawn from. Look-ups
// answer handles; an out flag says whether the caller owns the handle it got.
#pragma once

#include <cstdint>

#include "platform/porting/TbResources.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class VArrayLong;
class VArrayString;
class VArrayValue;
class VArrayWord;
class VString;

// The byte-order conversion procedure of a file (the porting layer's TbResSwapProc).
using VResourceConverter = TbResSwapProc;

constexpr int16_t kResourceFileNotOpen = 401;

class VResourceFile : public VObject {
 public:
  VResourceFile() = default;
  VResourceFile(const VResourceFile&) = delete;
  VResourceFile& operator=(const VResourceFile&) = delete;
  ~VResourceFile() override;

  // id -1 asks for a new unique id; answers the id, -1 on failure.
  virtual int16_t AddResourceData(TbTypeCode type, int16_t id, const VString* name, const void* data, int32_t size) = 0;
  // Adds the handle's data, then disposes of the handle and clears the variable.
  virtual int16_t AddResourceHandle(TbHandle* handle, TbTypeCode type, int16_t id, const VString* name);
  virtual bool RemoveResourceHandle(TbHandle resource) = 0;
  virtual bool RemoveResource(TbTypeCode type, int16_t id) = 0;
  virtual bool RemoveNamedResource(TbTypeCode type, const VString& name);
  virtual TbHandle GetNamedResourceC(TbTypeCode type, const char* name, bool* owned) = 0;
  virtual TbHandle GetNamedResource(TbTypeCode type, const unsigned char* name, bool* owned) = 0;
  // A text that is the decimal form of a number is an id, any other text a name.
  virtual TbHandle GetResourceByText(TbTypeCode type, const VString& text, bool* owned) = 0;
  virtual TbHandle GetResource(TbTypeCode type, int16_t id, bool* owned) = 0;
  virtual int16_t GetResourceIDOfHandle(TbHandle resource) = 0;
  virtual int16_t GetIndexedResourceID(TbTypeCode type, int16_t index) = 0;  // -1 when absent
  virtual int16_t GetNamedResourceID(TbTypeCode type, const unsigned char* name) = 0;
  virtual int16_t GetNamedResourceIDC(TbTypeCode type, const char* name) = 0;
  virtual int16_t GetNamedResourceIDText(TbTypeCode type, const VString& name) = 0;
  virtual VArrayLong* GetResourceTypes() = 0;  // new arrays; the caller deletes them
  virtual int16_t GetUniqueID(TbTypeCode type) = 0;
  virtual VArrayString* GetResourceNames(TbTypeCode type) = 0;
  virtual VArrayWord* GetResourceIDs(TbTypeCode type) = 0;
  virtual void ReleaseResourceByID(TbTypeCode type, int16_t id) = 0;
  virtual void ReleaseResourceHandle(TbHandle resource) = 0;
  virtual int16_t UpdateFile() = 0;  // 401 when the file is not open
  virtual TbHandle GetIndexedResource(TbTypeCode type, int16_t index, bool* owned) = 0;
  virtual void GetResourceName(VString& name, TbTypeCode type, int16_t id) = 0;
  virtual void GetResourceNameOfHandle(VString& name, TbHandle resource) = 0;
  virtual bool IsOpen() const = 0;
  virtual int16_t CountResources(TbTypeCode type) = 0;
  virtual void* LockResourceData(TbHandle resource) = 0;
  virtual void UnlockResourceData(TbHandle resource) = 0;
  virtual int32_t GetResourceSize(TbHandle resource) = 0;
  virtual bool SetResourceSize(TbHandle resource, int32_t size) = 0;
  virtual TbHandle DetachResourceCopy(TbHandle resource) = 0;  // the caller's; null on failure
  virtual void WriteResourceHandle(TbHandle resource) = 0;
  virtual int32_t GetResourceDataSize(TbTypeCode type, int16_t id) = 0;
  virtual bool RemoveAllResources(TbTypeCode type) = 0;
  virtual void SetResourceName(TbTypeCode type, int16_t id, const VString& name) = 0;
  virtual bool HasResource(TbTypeCode type, int16_t id) = 0;
  virtual void BeginUse() {}
  virtual void EndUse() {}
  virtual bool UsesAnsiText() const { return false; }  // names and strings in the ANSI set
  virtual VResourceConverter SetConverter(VResourceConverter converter);

  // Item index (from 1) of the 'STR#' list, or below 1 the 'STR ' resource of that number; empty
  // when missing. The list stays loaded while the same list is asked for.
  void GetIndString(VString& text, int16_t listID, int16_t index);
  void GetIndStringByName(VString& text, const VString& name, int16_t index);
  // ":list,index" is that string of the list, ":number" the single string, anything else itself.
  void GetStringReference(VString& text, const VString& reference);
  void AppendStringList(int16_t listID, VArrayValue& strings);
  void GetStringList(int16_t listID, VArrayValue& strings);
  void GetStringListByName(const VString& name, VArrayValue& strings);
  VArrayString* NewStringList(int16_t listID);  // null when the list is empty or absent
  VArrayString* NewStringListByName(const VString& name);
  // Replaces the list of that type and id (or adds one with a new id for -1); answers the id.
  int16_t SetStringList(const VArrayValue& strings, int16_t id, const VString* name, TbTypeCode type);

 protected:
  VResourceConverter fConverter = nullptr;

 private:
  void ForgetStringList();
  int32_t CharSetOfText() const;
  // The strings of a list's data, appended in order.
  void AppendListData(TbHandle list, VArrayValue& strings);

  TbHandle fStringList = nullptr;
  bool fStringListOwned = false;
  int16_t fStringListID = -1;
};
