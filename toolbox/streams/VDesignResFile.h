// VDesignResFile: the resources of a database structure through the resource-file interface. A
// structure is a pseudo-resource file and its companion resource file; the toolbox never reaches
// them directly: every operation fills an engine block and goes through the engine call-back or its
// resource handlers, which work on this structure's pseudo-resource file and put the current one
// back. Handles fetched for editing are remembered until they are released, with their edit lock.
#pragma once

#include <cstdint>

#include "toolbox/values/EngineBlock.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/VStack.h"
#include "toolbox/values/VTypedArrays.h"

class VDesignResFile : public VResourceFile {
 public:
  VDesignResFile();                                // the open structure; not owned
  explicit VDesignResFile(const char* path);       // opens the structure at the path; owned
  VDesignResFile(const char* path, bool create);   // creates it there (opens it when create is false)
  ~VDesignResFile() override;

  int16_t AddResourceData(TbTypeCode type, int16_t id, const VString* name, const void* data, int32_t size) override;
  bool RemoveResourceHandle(TbHandle resource) override;
  bool RemoveResource(TbTypeCode type, int16_t id) override;
  bool RemoveNamedResource(TbTypeCode type, const VString& name) override;
  TbHandle GetNamedResourceC(TbTypeCode type, const char* name, bool* busy) override;
  TbHandle GetNamedResource(TbTypeCode type, const unsigned char* name, bool* busy) override;
  TbHandle GetResourceByText(TbTypeCode type, const VString& text, bool* busy) override;
  // With an out flag the resource is fetched for editing, and the flag answers whether another
  // process holds it.
  TbHandle GetResource(TbTypeCode type, int16_t id, bool* busy) override;
  int16_t GetResourceIDOfHandle(TbHandle resource) override;
  int16_t GetIndexedResourceID(TbTypeCode type, int16_t index) override;  // 0 when there is none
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
  bool IsOpen() const override { return fPseudoFile != -1 && fCompanionFile != -1; }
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

  // The structure's own operations, through the call-back; the answers are its error codes. A new
  // table's options are its invisible and deletion-not-secured marks, its values its box's left and
  // top; a new field's properties its type, in the table or in one of its subtable fields (0 none).
  int16_t CreateTable(const VString& name, uint8_t firstOption, uint8_t secondOption, int16_t firstValue,
                      int16_t secondValue, int16_t* tableNumber);
  int16_t CreateField(const VString& name, int16_t table, int16_t subTable, int16_t properties, int16_t* fieldNumber);
  bool CreateRelation(int16_t sourceTable, int16_t sourceField, int16_t targetTable, int16_t targetField,
                      int32_t options);
  void UpdateStructureRelations();

  int16_t GetPseudoResFile() const { return fPseudoFile; }
  int16_t GetCompanionFile() const { return fCompanionFile; }
  bool IsOwned() const { return fOwned; }
  int32_t CountEditHandles() const { return fEditHandles.GetCount(); }

 private:
  EngineBlock Block(TbTypeCode type = 0, int16_t id = 0) const;
  int16_t Call(int16_t selector, EngineBlock& block) const;  // the block's error
  bool DropEditHandle(TbHandle resource);
  void Open(int16_t selector, const char* path);

  int16_t fPseudoFile = -1;
  int16_t fCompanionFile = -1;
  bool fOwned = false;
  VWordStack fCurrentFiles;
  VHandleArray fEditHandles{8, false, 0};
};
