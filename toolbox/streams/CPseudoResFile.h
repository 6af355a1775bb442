// CPseudoResFile: an open pseudo-resource file held in memory: its header numbers, region table,
// the bitmap blocks it has loaded, its map and the data of the resources in use. Changes live in
// memory until UpdateFile, which writes the data and the map into free room, then the bitmaps and
// region table, makes them durable, and only then writes the header that points at them: nothing
// the header on disk names is overwritten before the header no longer names it, so a crash or a
// failed write at any point leaves the file as one header or the other names it. Every operation
// leaves its outcome in PseudoResError. A file being written holds an operating-system lock besides
// the open mark, so that a second program can never write it at the same time, whatever its caller
// forces.
#pragma once

#include <cstdint>
#include <map>

#include "toolbox/streams/PseudoResFormat.h"
#include "toolbox/streams/PseudoResMap.h"
#include "toolbox/streams/FileCodes.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class CPseudoCustResFile;
class CPseudoResFile;
class VLongArray;
class VWordArray;

// Called with (done, total); a non-zero answer cancels the work with -128.
using PseudoResProgress = int16_t (*)(int32_t done, int32_t total, void* userData);

// The component subsystem's source of keys for the protected resources of its files; 0 means
// "use the file's own key".
using PseudoResKeyProvider = uint32_t (*)(TbTypeCode type, int16_t id);

// What VisitResource hands a resource to.
class CPseudoResVisitor {
 public:
  virtual ~CPseudoResVisitor() = default;
  virtual bool Visit(CPseudoResFile* file, int16_t typeIndex, int16_t entryIndex, TbHandle data) = 0;
};

// A mirror's request for one entry: the reply without its stamp, the stamp, the connection's error.
struct PseudoResFetch {
  TbHandle reply = nullptr;
  uint32_t stamp = 0;
  bool hasStamp = false;
  int16_t error = 0;
};

// Operations of SetResourceMark.
enum : int16_t {
  kPseudoResMarkLock = 1,
  kPseudoResMarkUnlock = 2,
  kPseudoResMarkPurgeable = 3,
  kPseudoResMarkNonPurgeable = 4,
  kPseudoResMarkDetach = 5,
  kPseudoResMarkProtect = 6,
  kPseudoResMarkProtectFirstVariant = 7,
  kPseudoResMarkUnprotect = 8,
};

// Records of ListResources and ListDuplicateIDs.
constexpr int32_t kPseudoResListRecordSize = 18;  // type 4, id 2, data length 4, position 4, stamp 4

class CPseudoResFile : public VObject {
 public:
  CPseudoResFile(const TbFileSpec& spec, bool readOnly);
  ~CPseudoResFile() override;
  CPseudoResFile(const CPseudoResFile&) = delete;
  CPseudoResFile& operator=(const CPseudoResFile&) = delete;

  // Slots in order.
  virtual bool Open(bool force);
  virtual bool Create(TbTypeCode creator, TbTypeCode fileType);
  virtual bool AddResource(TbHandle data, TbTypeCode type, int16_t id, bool convert);
  virtual bool AddResourceCopy(TbHandle data, TbTypeCode type, int16_t id, uint32_t stamp);
  virtual bool WriteNewResource(const void* data, int32_t length, TbTypeCode type, int16_t id, uint32_t stamp);
  virtual int16_t GetNamedResourceID(TbTypeCode type, const unsigned char* name, bool includeProtected);
  virtual bool GetResourceName(TbTypeCode type, int16_t id, unsigned char* name);  // name: 32 bytes
  virtual bool SetResourceName(TbTypeCode type, int16_t id, const unsigned char* name);
  virtual TbHandle GetResourceNames(TbTypeCode type);
  virtual VWordArray* GetResourceIDs(TbTypeCode type);
  virtual VLongArray* GetTypes();
  virtual int32_t GetResourceSize(TbTypeCode type, int16_t id);
  virtual TbTypeCode GetIndexedType(int16_t index);
  virtual TbHandle ReadResourceCopy(TbTypeCode type, int16_t id, uint32_t* stamp);
  virtual TbHandle GetResource(TbTypeCode type, int16_t id, bool includeProtected);
  virtual bool VisitResource(TbTypeCode type, int16_t id, bool includeProtected, CPseudoResVisitor& visitor);
  virtual TbHandle GetIndexedResource(TbTypeCode type, int16_t index);
  virtual void RemoveAllOfType(TbTypeCode type);
  virtual bool RemoveResource(TbTypeCode type, int16_t id, bool includeProtected);
  virtual bool RemoveResourceOfHandle(TbHandle data);
  virtual bool DropEntry(TbTypeCode type, int16_t id);
  virtual bool WasPurgeable(TbHandle data);
  virtual int16_t CountTypes();
  virtual TbHandle FindResourceHandle(TbTypeCode type, int16_t id);
  virtual bool GetResourceInfo(TbHandle data, int16_t* id, TbTypeCode* type);
  virtual bool RefreshResource(TbHandle data);
  virtual TbHandle ListResources();
  virtual bool ChangedResource(TbHandle data);
  virtual bool FindEntry(TbTypeCode type, int16_t id, int16_t* typeIndex, int16_t* entryIndex,
                         bool includeProtected);
  virtual bool WriteChangedData();
  virtual bool UpdateFile();
  virtual void Close(bool updateFirst);  // the object is destroyed
  virtual bool FindEntryOfHandle(TbHandle data, int16_t* typeIndex, int16_t* entryIndex);
  virtual bool SetResourceMark(TbHandle data, int16_t operation);
  virtual bool LockResource(TbHandle data);
  virtual bool UnlockResource(TbHandle data);
  virtual bool MarkResourcePurgeable(TbHandle data);
  virtual bool MarkResourceNonPurgeable(TbHandle data);
  virtual bool DetachResource(TbHandle data);
  virtual bool ProtectResource(TbHandle data);
  virtual bool GetIndexedInfo(uint16_t* attributes, TbTypeCode type, int16_t index, int16_t* id);
  virtual uint32_t GetStamp(TbTypeCode type, int16_t id, bool includeProtected);
  virtual uint32_t GetStampOfHandle(TbHandle data);
  virtual int16_t CountResources(TbTypeCode type, bool includeProtected);
  virtual int16_t UniqueID(TbTypeCode type);
  virtual TbHandle ListDuplicateIDs(PseudoResProgress progress, void* userData);
  virtual bool Verify(PseudoResProgress progress, void* userData);
  virtual bool IsLocal() { return fLocal; }
  virtual TbHandle FetchForEditing(TbTypeCode type, int16_t id, bool* busy, bool includeProtected);
  // The process that edits a resource on the server, kept in a table of its own (16 bits per
  // resource), never in the map entry's bits, where numbers above 1023 would take others' places.
  virtual int16_t GetEditOwner(TbTypeCode type, int16_t id);
  void SetEditOwner(TbTypeCode type, int16_t id, int16_t owner);  // 0 clears
  void ForgetEditOwner(int16_t owner);  // every resource the process edits is free
  virtual bool ReleaseEditLock(TbTypeCode type, int16_t id);
  // Every loaded resource of the type given back (its edit lock, on a mirror) and its data freed;
  // changed data of a local file that is not yet written stays.
  void FreeLoadedOfType(TbTypeCode type);
  virtual TbTypeCode GetFileType() { return kPseudoResFileTypeCache; }
  virtual int16_t FindType(TbTypeCode type);
  virtual bool WriteMap();

  // The remote mode: a mirror of one of the server's files, its map from the server, its resources
  // fetched on first use (from the cache file when it holds them unchanged), its changes sent.
  // The progress function is called as the cache's copies are compared with the map (a long step
  // for a large structure); its answer cancels nothing, as a cache compared halfway keeps stale copies.
  bool OpenRemote(int32_t serverFileRef, PseudoResProgress progress = nullptr, void* userData = nullptr);
  bool LoadMapFromServer();
  // Every difference between the map and the server's applied as a change notice.
  void CatchUpWithServer();
  // A change another client made: kind 1 changed, 2 added, 3 removed. The error is left as it was.
  void ApplyChangeNotice(TbTypeCode type, int16_t id, int16_t kind);
  CPseudoResFile* GetCacheFile() const { return fCacheFile; }
  // The server's side: the map as a client receives it (B left 0), a new handle or null.
  TbHandle BuildMapImage();

  // The server's conversion of first-version files opens them this way.
  bool OpenOldFormat();
  void SetSignature(TbTypeCode signature);

  // Space (the format's allocation scheme).
  int32_t AllocateSpace(int32_t bytes);  // the start position, -1 when the file has no room
  void FreeSpace(int32_t position, int32_t bytes);
  // The units in use (512 bytes), the units held (512 bytes) and a changed byte; null outside the table.
  TbHandle LoadBitmap(int32_t region);
  // Whether any unit of the bytes is one that a header on disk may name.
  bool IsSpaceHeld(int32_t position, int32_t bytes);
  TbOSErr SeekExtending(int32_t position);

  int32_t PurgeResources(int32_t wantedBytes, int32_t level);
  void ScrambleProtectedData(TbHandle data, const PseudoResEntry& entry, TbTypeCode type);

  int16_t GetRefNum() const { return fRefNum; }
  TbTypeCode GetTag() const { return fTag; }
  void SetTag(TbTypeCode tag) { fTag = tag; }
  TbTypeCode GetSignature() const { return fSignature; }
  const TbFileSpec& GetSpec() const { return fSpec; }
  bool IsReadOnly() const { return fReadOnly; }
  bool IsNative() const { return fNative; }
  bool OpenMarkFound() const { return fOpenMarkFound; }
  bool IsMapLoaded() const { return fMap.IsLoaded(); }
  int32_t GetAllocationEnd() const { return fAllocationEnd; }
  int32_t GetMapPosition() const { return fMapPosition; }
  int32_t GetMapLength() const { return fMapLength; }
  int32_t GetRegionCount() const;
  int32_t GetServerFileRef() const { return fServerFileRef; }
  CPseudoResFile* GetNext() const { return fNext; }
  void SetNext(CPseudoResFile* next) { fNext = next; }
  CPseudoCustResFile* GetAlternate() const { return fAlternate; }
  void SetAlternate(CPseudoCustResFile* alternate) { fAlternate = alternate; }
  void SetKeyProvider(PseudoResKeyProvider provider) { fKeyProvider = provider; }
  const PseudoResMap& GetMap() const { return fMap; }

 protected:
  // What the loads, adds and removals share.
  TbHandle LoadEntry(int16_t t, int16_t i);
  bool BlockInFile(const PseudoResEntry& entry, int32_t length);  // whether the file holds the block
  bool HoldDataForNewKey(int16_t t, int16_t i);
  void CountUse(PseudoResEntry& entry);
  bool RemoveAt(int16_t t, int16_t i);
  void TakeOutAt(int16_t t, int16_t i);
  void RemoveNameRecord(TbTypeCode type, int16_t id);
  PseudoResEntry* EntryOfHandle(TbHandle data, int16_t* typeIndex = nullptr, int16_t* entryIndex = nullptr);
  bool WriteDataBlock(const PseudoResEntry& entry, TbTypeCode type, TbHandle data);
  uint32_t Now() const;

  // The remote steps (PseudoResRemote).
  TbHandle LoadRemoteEntry(int16_t t, int16_t i, bool indexed, bool includeProtected);
  bool WaitWhileFetched(TbTypeCode type, int16_t id, int16_t* t, int16_t* i);
  bool FetchEntry(int16_t code, TbTypeCode type, int16_t id, int16_t addressId, bool withStamp, int16_t* t,
                  int16_t* i, PseudoResFetch* out);
  void TakeFetchedData(int16_t t, int16_t i, TbHandle reply, uint32_t stamp, bool hasStamp, uint16_t keep);
  bool RefreshRemote(TbHandle data);
  bool AddRemote(TbHandle data, TbTypeCode type, int16_t id, bool convert);
  bool SendResourceData(int16_t code, TbHandle data, TbTypeCode type, int16_t id, bool convert);
  void SendRemoval(TbTypeCode type, int16_t id);
  int16_t UniqueRemoteID(TbTypeCode type);
  TbHandle FetchRemoteForEditing(TbTypeCode type, int16_t id, bool* busy);
  bool OpenCacheFile(PseudoResProgress progress, void* userData);
  int16_t ReadServerMap(PseudoResMap* map);
  bool ReleaseRemoteEditLock(TbTypeCode type, int16_t id);
  int16_t RemoteEditOwner(TbTypeCode type, int16_t id);
  bool RemoteResourceName(TbTypeCode type, int16_t id, unsigned char* name);
  bool SetRemoteResourceName(TbTypeCode type, int16_t id, const unsigned char* name);
  int16_t RemoteNamedResourceID(TbTypeCode type, const unsigned char* name);
  void Address(uint8_t* block, TbTypeCode type, int16_t id) const;

  // Open and update steps.
  bool ReadHeader();
  bool ReadRegionTable();
  bool ReadMap(int32_t entrySize, uint32_t openTime);
  int32_t PlaceMap(int32_t length);  // free room for a map of the length, -1 without room
  bool WriteMapAt(int32_t position);
  bool MoveHeldBlock(PseudoResEntry* entry);
  bool BitmapsChanged() const;
  bool WriteBitmaps();
  void ReleaseFreedSpace();
  void HoldAllSpace();
  bool WriteRegionTable();
  PseudoResFileHeader CurrentHeader() const;  // the numbers held now, with the open mark
  bool WriteHeader(const PseudoResFileHeader& header);
  bool RewriteDiskHeader(bool openMark);
  bool SyncFile();
  bool TakeWriteLock();
  void CloseFork();
  void FreeSpaceTables();
  void FreeLoadedData();
  void JoinChain();
  int16_t ReadFromFork(int32_t position, void* buffer, int32_t count);
  int16_t WriteToFork(int32_t position, const void* buffer, int32_t count);

  std::map<uint64_t, int16_t> fEditOwners;  // (type, id) -> process
  TbTypeCode fTag = kPseudoResTagNone;
  int16_t fForkRef = 0;
  int16_t fRefNum = 0;
  int32_t fAllocationEnd = 0;
  int32_t fMapPosition = 0;
  int32_t fRegionTablePosition = 0;
  int32_t fMapLength = 0;
  int32_t fOrderMark = -1;
  TbHandle fRegionTable = nullptr;  // int32_t position of each region's bitmap block
  TbHandle fBitmaps = nullptr;      // TbHandle per region, null until loaded
  PseudoResMap fMap;
  CPseudoResFile* fNext = nullptr;
  CPseudoResFile* fCacheFile = nullptr;
  int32_t fServerFileRef = 0;
  // A mirror's number from the counter of remote files; kept apart from the fork's, which a close
  // gives back to the porting layer.
  int16_t fRemoteForkRef = 0;
  CPseudoCustResFile* fAlternate = nullptr;
  TbFileSpec fSpec;
  bool fReadOnly;
  bool fRegionTableChanged = false;
  bool fNative = true;
  bool fLocal = true;
  bool fOpenMarkFound = false;
  TbTypeCode fSignature = kPseudoResVersionCurrent;
  PseudoResKeyProvider fKeyProvider = nullptr;

  bool fWritable = false;     // the fork takes writes (the open mark could be written)
  PseudoResFileHeader fDiskHeader{};  // the numbers the file's header holds now
};
