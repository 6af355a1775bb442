// CPseudoCustResFile: the alternate file beside a pseudo-resource file, for custom resources. It is
// opened or created only when something is written into it, and it never stays in the manager's
// chain, so that searches over the chain do not see it. Until it is open, every question answers
// nothing and leaves the last error alone.
#pragma once

#include "toolbox/streams/CPseudoResFile.h"

class CPseudoCustResFile : public CPseudoResFile {
 public:
  // Its file spec is that of the file it belongs to; its own name is derived from it.
  CPseudoCustResFile(const TbFileSpec& ownerSpec, TbTypeCode creator);

  bool Open(bool force) override;
  bool AddResource(TbHandle data, TbTypeCode type, int16_t id, bool convert) override;
  bool AddResourceCopy(TbHandle data, TbTypeCode type, int16_t id, uint32_t stamp) override;
  bool WriteNewResource(const void* data, int32_t length, TbTypeCode type, int16_t id, uint32_t stamp) override;
  bool ChangedResource(TbHandle data) override;
  TbTypeCode GetFileType() override { return fFileType; }

  bool GetResourceName(TbTypeCode type, int16_t id, unsigned char* name) override;
  bool SetResourceName(TbTypeCode type, int16_t id, const unsigned char* name) override;
  TbHandle GetResourceNames(TbTypeCode type) override;
  VWordArray* GetResourceIDs(TbTypeCode type) override;
  VLongArray* GetTypes() override;
  int32_t GetResourceSize(TbTypeCode type, int16_t id) override;
  TbTypeCode GetIndexedType(int16_t index) override;
  TbHandle ReadResourceCopy(TbTypeCode type, int16_t id, uint32_t* stamp) override;
  TbHandle GetResource(TbTypeCode type, int16_t id, bool includeProtected) override;
  bool VisitResource(TbTypeCode type, int16_t id, bool includeProtected, CPseudoResVisitor& visitor) override;
  TbHandle GetIndexedResource(TbTypeCode type, int16_t index) override;
  bool RemoveResource(TbTypeCode type, int16_t id, bool includeProtected) override;
  bool RemoveResourceOfHandle(TbHandle data) override;
  bool DropEntry(TbTypeCode type, int16_t id) override;
  bool WasPurgeable(TbHandle data) override;
  int16_t CountTypes() override;
  TbHandle FindResourceHandle(TbTypeCode type, int16_t id) override;
  bool GetResourceInfo(TbHandle data, int16_t* id, TbTypeCode* type) override;
  bool RefreshResource(TbHandle data) override;
  TbHandle ListResources() override;
  bool FindEntry(TbTypeCode type, int16_t id, int16_t* typeIndex, int16_t* entryIndex,
                 bool includeProtected) override;
  bool WriteChangedData() override;
  bool UpdateFile() override;
  void Close(bool updateFirst) override;
  bool FindEntryOfHandle(TbHandle data, int16_t* typeIndex, int16_t* entryIndex) override;
  bool SetResourceMark(TbHandle data, int16_t operation) override;
  bool LockResource(TbHandle data) override;
  bool UnlockResource(TbHandle data) override;
  bool MarkResourcePurgeable(TbHandle data) override;
  bool MarkResourceNonPurgeable(TbHandle data) override;
  bool DetachResource(TbHandle data) override;
  bool ProtectResource(TbHandle data) override;
  bool GetIndexedInfo(uint16_t* attributes, TbTypeCode type, int16_t index, int16_t* id) override;
  uint32_t GetStamp(TbTypeCode type, int16_t id, bool includeProtected) override;
  uint32_t GetStampOfHandle(TbHandle data) override;
  int16_t CountResources(TbTypeCode type, bool includeProtected) override;
  int16_t UniqueID(TbTypeCode type) override;
  TbHandle ListDuplicateIDs(PseudoResProgress progress, void* userData) override;
  bool Verify(PseudoResProgress progress, void* userData) override;
  TbHandle FetchForEditing(TbTypeCode type, int16_t id, bool* busy, bool includeProtected) override;
  bool ReleaseEditLock(TbTypeCode type, int16_t id) override;
  int16_t FindType(TbTypeCode type) override;
  bool WriteMap() override;

  bool IsProtected(TbHandle data);
  bool EnsureOpen();
  bool IsOpen() const { return IsMapLoaded(); }

 private:
  TbTypeCode fFileType;
  TbTypeCode fCreator;
};
