// PseudoResources: the flat functions through which the rest of the system reaches pseudo-resources,
// shaped like the porting layer's resource calls. Every one leaves its outcome in PseudoResError:
// -4 when it needs a current file and none is open, -3 when no open file holds the handle, -5 when
// no file of the chain has the resource. Files are known to callers by their reference numbers.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class CPseudoResFile;

// Files.
void InitPseudoResources();
int16_t CreatePseudoResFile(const TbFileSpec* spec, TbTypeCode creator, TbTypeCode fileType);
int16_t OpenPseudoResFile(const TbFileSpec* spec, bool readOnly);
int16_t OpenPseudoResFileByPath(const char* path);  // -1 when the path names no file
int16_t OpenOldPseudoResFile(const TbFileSpec* spec);
bool ClosePseudoResFile(int16_t refNum, bool updateFirst);
bool UpdatePseudoResFile(int16_t refNum);
void UpdateAllPseudoResFiles();
// The scheduler's periodic step (every 600 ticks while a database is open; installed by the
// system): when files took writes that the next update should follow, every file is updated.
void UpdateWrittenPseudoResFiles();
void UsePseudoResFile(int16_t refNum);
int16_t CurPseudoResFile();
bool IsLocalPseudoResFile(int16_t refNum);
bool PseudoResFileIsNative(int16_t refNum);
void SetStructurePseudoResFile(CPseudoResFile* file);
int32_t PurgePseudoResources(int32_t wantedBytes);

// Getting resources.
TbHandle GetPseudoResource(TbTypeCode type, int16_t id, bool includeProtected);
TbHandle Get1PseudoResource(TbTypeCode type, int16_t id);
TbHandle GetIndexedPseudoResource(TbTypeCode type, int16_t index);
TbHandle FindPseudoResourceHandle(TbTypeCode type, int16_t id);
TbHandle FetchPseudoResource(TbTypeCode type, int16_t id, bool* busy, bool includeProtected);
void LoadPseudoResource(TbHandle data);  // for editing: waits while another process holds the lock
bool RefreshPseudoResource(TbHandle data);
bool SetPseudoResLoad(bool load);  // the previous setting

// Adding, changing, removing.
bool AddPseudoResource(TbHandle data, TbTypeCode type, int16_t id);
// A new resource with a copy of the bytes, added so that a server's structure learns of it at once (a
// resource only written would stay in the client's copy).
bool AddNewPseudoResource(const void* data, int32_t length, TbTypeCode type, int16_t id);
bool AddPseudoResourceMode0(TbHandle data, TbTypeCode type, int16_t id);
bool WriteNewPseudoResource(const void* data, int32_t length, TbTypeCode type, int16_t id, uint32_t stamp);
bool ChangedPseudoResource(TbHandle data);
bool RemovePseudoResource(TbHandle data);  // the caller frees the handle
bool RemovePseudoResourceByID(TbTypeCode type, int16_t id, bool includeProtected);

// Marks.
bool LockPseudoResource(TbHandle data);
bool UnlockPseudoResource(TbHandle data);
bool MarkPseudoResourcePurgeable(TbHandle data);
bool MarkPseudoResourceNonPurgeable(TbHandle data);
bool DetachPseudoResource(TbHandle data);

// Information.
bool GetPseudoResourceInfo(TbHandle data, int16_t* id, TbTypeCode* type);
uint32_t GetPseudoResourceStampOfHandle(TbHandle data);
uint32_t GetPseudoResourceStamp(TbTypeCode type, int16_t id, bool includeProtected);
int32_t GetPseudoResourceSize(TbTypeCode type, int16_t id);
// The size of a resource visible with the flag, 0 and -3 when none is (it is loaded to be measured).
int32_t GetPseudoResourceSizeById(TbTypeCode type, int16_t id, bool includeProtected);
// The map entry's attribute bits of the first unprotected resource of the chain, or the error (negative).
int32_t GetPseudoResourceAttributes(TbTypeCode type, int16_t id);
bool IsIndexedPseudoResourceProtected(TbTypeCode type, int16_t index, int16_t* id);
CPseudoResFile* PseudoResFileOfHandle(TbHandle data, int16_t* typeIndex, int16_t* entryIndex);

// Names: length-prefixed, at most 31 characters (32 bytes with the length).
bool GetPseudoResourceName(TbTypeCode type, int16_t id, unsigned char* name);
bool SetPseudoResourceName(TbTypeCode type, int16_t id, const unsigned char* name);
int16_t GetNamedPseudoResourceID(TbTypeCode type, const unsigned char* name, bool includeProtected);
TbHandle GetPseudoResourceNames(TbTypeCode type);

// Lists and counts of the current file.
TbHandle GetPseudoResourceIDs(TbTypeCode type, int32_t* count);
TbHandle GetPseudoResourceTypes();
int16_t CountPseudoResourceTypes();
TbTypeCode GetIndexedPseudoResourceType(int16_t index);
int16_t CountPseudoResources(TbTypeCode type, bool includeProtected);
int16_t UniquePseudoResourceID(TbTypeCode type);

// The call-back's names of these: the flag says whether protected resources count.
inline bool RemovePseudoResourceById(TbTypeCode type, int16_t id, bool includeProtected) {
  return RemovePseudoResourceByID(type, id, includeProtected);
}
inline int16_t FindPseudoResourceIdByName(TbTypeCode type, const unsigned char* name, bool includeProtected) {
  return GetNamedPseudoResourceID(type, name, includeProtected);
}
// The index-th resource of the type in the current file; without the flag a protected one is
// answered as a missing one (-5).
TbHandle GetIndPseudoResource(TbTypeCode type, int16_t index, bool includeProtected);
inline TbTypeCode GetIndPseudoResourceType(int16_t index) { return GetIndexedPseudoResourceType(index); }
// New handles of the current file's numbers of a type (16-bit), names of a type (32 bytes each) and
// types (32-bit); null when there are none.
inline TbHandle ListPseudoResourceIds(TbTypeCode type) {
  int32_t count = 0;
  return GetPseudoResourceIDs(type, &count);
}
inline TbHandle ListPseudoResourceNames(TbTypeCode type) { return GetPseudoResourceNames(type); }
inline TbHandle ListPseudoResourceTypes() { return GetPseudoResourceTypes(); }

// Editing between clients.
bool ReleasePseudoResourceLock(TbTypeCode type, int16_t id);
bool ReleasePseudoResourceLockOfHandle(TbHandle data);
// The call-back's names of the same two: the lock of a fetched resource given back.
inline bool ReleasePseudoResource(TbHandle data) { return ReleasePseudoResourceLockOfHandle(data); }
inline bool ReleasePseudoResourceById(TbTypeCode type, int16_t id) { return ReleasePseudoResourceLock(type, id); }
int16_t GetPseudoResourceLockOwner(TbTypeCode type, int16_t id);
// In every open file: each loaded resource of the type given back and freed (FreeLoadedOfType).
void FreeLoadedPseudoResources(TbTypeCode type);
