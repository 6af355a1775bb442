// The server's side of the clients' mirrors of its pseudo-resource files: resources read, added,
// changed and removed, the map image, new ids, edit locks, names, and the list of the files. A
// reference is served only when it names a file inside the database folder; writes need the
// user's right to change the design. Every other client hears of a change before its next reply.
#include <cstdio>
#include <cstring>
#include <vector>

#include "server/engine/Transactions.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "server/requests/ServerSessionServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/StructureCounts.h"

namespace {

constexpr TbTypeCode kCompiledCodeTypes[] = {TbFourCC("MX86"), TbFourCC("MPPC")};
constexpr int16_t kNoDesignAccess = -9991;

struct ResourceAddress {
  CPseudoResFile* file = nullptr;
  int32_t reference = 0;
  TbTypeCode type = 0;
  int16_t id = 0;
};

// The address at the head of a request; false when it is short (answered here). The file is null
// when the reference names no file the server serves.
bool TakeAddress(RequestData& in, ResourceAddress* out, int32_t bytes) {
  if (in.Remaining() < bytes) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  out->reference = in.Take<int32_t>();
  out->type = in.Take<uint32_t>();
  out->id = in.Take<int16_t>();
  in.Skip(bytes - 10);
  out->file = ServedPseudoResFile(out->reference);
  return true;
}

bool Served(const ResourceAddress& a) {
  if (a.file) return true;
  ServerReplyStatus(kPseudoResNoFile);
  return false;
}

bool MayChangeDesign() {
  const ServerProcessRecord* p = CurrentServerProcess();
  if (p && p->sessionOpen && SessionMayChangeDesign(p->user)) return true;
  // Every refusal is on the record: a client outside the design group that tries is worth knowing of.
  std::fprintf(stderr, "Q9Server: a design change of user %d (process %d) was refused: no design access\n",
               p ? int(p->user) : 0, int(CurrentProcessNumber()));
  ServerReplyStatus(kNoDesignAccess);
  return false;
}

// A table's descriptor may take new fields, names, flags, indexes, relations and its box; the type,
// the length or the place of a field its records already hold would have them read wrongly, so a
// change of one of those, or fewer fields, is refused. A table that holds no record has nothing to
// misread: its fields' types and lengths may change.
bool KeepsRecordsReadable(TbHandle old, const uint8_t* next, int32_t size) {
  if (!old || !*old) return true;
  const int16_t table = DescriptorTableNumber(old);
  const bool empty = table > 0 && IsServedTable(table) && TransactionAwareRecordCount(table) == 0;
  const int32_t had = TbGetHandleSize(old);
  if (had < kTableDescriptorHeadSize || size < kTableDescriptorHeadSize) return size >= had;
  int16_t oldCount = 0, newCount = 0;
  std::memcpy(&oldCount, *old, 2);
  std::memcpy(&newCount, next, 2);
  if (newCount < oldCount || int64_t(kTableDescriptorHeadSize) + int64_t(newCount) * kFieldEntrySize > size) return false;
  for (int16_t f = 0; f < oldCount; ++f) {
    const int32_t at = kTableDescriptorHeadSize + kFieldEntrySize * f;
    if (at + kFieldEntrySize > had) break;
    const uint8_t type = uint8_t((*old)[at + kFieldEntryType]);
    if (empty) continue;
    if (next[at + kFieldEntryType] != type) return false;
    int16_t oldLength = 0, newLength = 0;
    std::memcpy(&oldLength, *old + at + kFieldEntryAlphaLength, 2);
    std::memcpy(&newLength, next + at + kFieldEntryAlphaLength, 2);
    if (type == kFieldAlpha && newLength < oldLength) return false;
  }
  return true;
}

// Whether records saved after the change would be packed otherwise than before it: another field
// count, or a field of another type or length.
bool ChangesRecordForm(TbHandle old, const uint8_t* next, int32_t size) {
  if (!old || !*old) return true;
  const int32_t had = TbGetHandleSize(old);
  if (had < kTableDescriptorHeadSize || size < kTableDescriptorHeadSize) return had != size;
  int16_t oldCount = 0, newCount = 0;
  std::memcpy(&oldCount, *old, 2);
  std::memcpy(&newCount, next, 2);
  if (oldCount != newCount) return true;
  for (int16_t f = 0; f < oldCount; ++f) {
    const int32_t at = kTableDescriptorHeadSize + kFieldEntrySize * f;
    if (at + kFieldEntrySize > had || at + kFieldEntrySize > size) return true;
    if ((*old)[at + kFieldEntryType] != char(next[at + kFieldEntryType]) ||
        std::memcmp(*old + at + kFieldEntryAlphaLength, next + at + kFieldEntryAlphaLength, 2) != 0)
      return true;
  }
  return false;
}

// What is computed from descriptors (the record layouts, the field counts requests are checked by)
// follows them.
void FollowDescriptors() {
  NoteDescriptorChange();
  std::vector<int16_t> counts;
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) counts.push_back(DescriptorFieldCount(GetTableDescriptor(t)));
  SetStructureCounts(counts);
}

void TellOtherClients(const ResourceAddress& a, uint8_t kind) {
  std::vector<uint8_t> notice(kChangeNoticeLength, 0);
  std::memcpy(notice.data(), &a.type, 4);
  std::memcpy(notice.data() + 4, &a.id, 2);
  std::memcpy(notice.data() + 6, &a.reference, 4);
  notice[10] = kind;
  QueueNoticeForClients(kReplyChangeNotices, notice, CurrentProcessNumber());
}

bool IsCompiledCode(TbTypeCode type) {
  for (TbTypeCode t : kCompiledCodeTypes)
    if (t == type) return true;
  return false;
}

// A resource's data as it goes out: 0 bytes as 1, then the stamp when asked.
void ReplyData(TbHandle data, uint32_t stamp, bool withStamp, int16_t status) {
  const int32_t size = TbGetHandleSize(data);
  std::vector<uint8_t> out(size_t(size > 0 ? size : 1), 0);
  if (size > 0) std::memcpy(out.data(), *data, size_t(size));
  if (withStamp) {
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &stamp, 4);
  }
  ServerReply(out.data(), int32_t(out.size()), status);
}

void ReplyUsersAndGroups(int16_t status) {
  const uint8_t zero = 0;
  ServerReply(&zero, 1, status);
}

// The data of a served resource, its purgeable mark as it was before the get.
void ReplyResource(CPseudoResFile* file, TbHandle data, bool withStamp) {
  const uint32_t stamp = file->GetStampOfHandle(data);
  const bool wasPurgeable = file->WasPurgeable(data);
  ReplyData(data, stamp, withStamp, kReplyFinal);
  if (wasPurgeable) file->MarkResourcePurgeable(data);
}

void GetResource(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  ResourceAddress a;
  if (!TakeAddress(in, &a, kResourceAddressBytes) || !Served(a)) return;
  if (a.type == kUsersAndGroupsType) return ReplyUsersAndGroups(kReplyFinal);
  if (IsCompiledCode(a.type)) {
    uint32_t stamp = 0;
    TbHandle copy = a.file->ReadResourceCopy(a.type, a.id, &stamp);
    if (!copy) return (void)ServerReplyStatus(PseudoResError ? PseudoResError : int16_t(kPseudoResNotFound));
    ReplyData(copy, stamp, true, kReplyFinal);
    TbDisposeHandle(copy);
    return;
  }
  TbHandle resource = a.file->GetResource(a.type, a.id, true);
  if (!resource) return (void)ServerReplyStatus(PseudoResError ? PseudoResError : int16_t(kPseudoResNotFound));
  ReplyResource(a.file, resource, true);
}

void GetIndexedResource(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  ResourceAddress a;
  if (!TakeAddress(in, &a, kResourceAddressBytes) || !Served(a)) return;
  if (a.type == kUsersAndGroupsType) return ReplyUsersAndGroups(kReplyFinal);
  TbHandle resource = a.file->GetIndexedResource(a.type, a.id);
  if (!resource) return (void)ServerReplyStatus(PseudoResError ? PseudoResError : int16_t(kPseudoResNotFound));
  ReplyResource(a.file, resource, false);
}

// 25 adds, 26 stores: the data after the head, bounded by the request's length.
void StoreResource(const uint8_t* data, int32_t length, bool add) {
  RequestData in(data, length);
  ResourceAddress a;
  if (!TakeAddress(in, &a, kResourceDataHeadBytes) || !Served(a) || !MayChangeDesign()) return;
  if (a.type == kUsersAndGroupsType) return (void)ServerReplyStatus(kNoDesignAccess);
  const int32_t size = in.Remaining();
  const bool existed = a.file->FindEntry(a.type, a.id, nullptr, nullptr, true);
  bool done = false;
  bool newRecordForm = a.type == kTableDescriptorType;
  TbHandle changed = nullptr;
  std::vector<uint8_t> before;  // the descriptor as it was, while its new form is not on disk
  if (!add && existed) {
    TbHandle resource = a.file->GetResource(a.type, a.id, true);
    if (resource && a.type == kTableDescriptorType && !KeepsRecordsReadable(resource, in.Rest(), size))
      return (void)ServerReplyStatus(kBadRequestData);
    if (resource && newRecordForm) newRecordForm = ChangesRecordForm(resource, in.Rest(), size);
    if (resource && newRecordForm && *resource) {
      changed = resource;
      before.assign(reinterpret_cast<uint8_t*>(*resource), reinterpret_cast<uint8_t*>(*resource) + TbGetHandleSize(resource));
    }
    if (resource) {
      TbSetHandleSize(resource, size);
      if (TbMemError() == 0) {
        if (size > 0) std::memcpy(*resource, in.Rest(), size_t(size));
        done = a.file->ChangedResource(resource);
      }
    }
  } else {
    TbHandle copy = TbNewHandle(size);
    if (!copy) return (void)ServerReplyStatus(kPseudoResNoMemory);
    if (size > 0) std::memcpy(*copy, in.Rest(), size_t(size));
    done = a.file->AddResource(copy, a.type, a.id, false);
    if (!done) TbDisposeHandle(copy);
  }
  if (!done) return (void)ServerReplyStatus(PseudoResError ? PseudoResError : int16_t(kPseudoResNoMemory));
  PseudoResWritten = true;
  if (a.type == kTableDescriptorType) {
    FollowDescriptors();
    // A new record form is on disk before the answer: records saved in it (kept by the journal)
    // must never outlive the form they are read by, as they would after a kill before the next
    // update. Names, places and flags wait for the next update. A form the file cannot take (a full
    // disk) is taken back: the table keeps the form its records are read by.
    if (newRecordForm && !a.file->UpdateFile()) {
      const int16_t error = PseudoResError ? PseudoResError : int16_t(kPseudoResNoMemory);
      if (changed) {
        TbSetHandleSize(changed, int32_t(before.size()));
        if (TbMemError() == 0) {
          std::memcpy(*changed, before.data(), before.size());
          a.file->ChangedResource(changed);
          FollowDescriptors();
        }
      }
      return (void)ServerReplyStatus(error);
    }
  }
  TellOtherClients(a, existed ? kNoticeChanged : kNoticeAdded);
  ServerReplyStatus(0);
}

void AddResource(const uint8_t* data, int32_t length) { StoreResource(data, length, true); }
void ChangedResource(const uint8_t* data, int32_t length) { StoreResource(data, length, false); }

void RemoveResource(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  ResourceAddress a;
  if (!TakeAddress(in, &a, kResourceAddressBytes) || !Served(a) || !MayChangeDesign()) return;
  if (!a.file->RemoveResource(a.type, a.id, true)) return (void)ServerReplyStatus(PseudoResError);
  PseudoResWritten = true;
  TellOtherClients(a, kNoticeRemoved);
  ServerReplyStatus(0);
}

// The image in one reply when it fits in a piece; otherwise the first piece, whose count says how
// many bytes follow raw.
void ResourceMap(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  if (length < 4) return (void)ServerReplyStatus(kBadRequestData);
  CPseudoResFile* file = ServedPseudoResFile(in.Take<int32_t>());
  if (!file) return (void)ServerReplyStatus(kPseudoResNoFile);
  TbHandle image = file->BuildMapImage();
  if (!image) return (void)ServerReplyStatus(kPseudoResNoMemory);
  const int32_t size = TbGetHandleSize(image);
  auto* bytes = reinterpret_cast<uint8_t*>(*image);
  if (size <= kMapImagePiece) {
    ServerReply(bytes, size, kReplyFinal);
  } else {
    const int32_t rest = size - kMapImagePiece;
    std::memcpy(bytes, &rest, 4);
    if (ServerReply(bytes, kMapImagePiece, kReplyFinal) == 0) ServerWriteRaw(bytes + kMapImagePiece, rest);
  }
  TbDisposeHandle(image);
}

void UniqueResourceID(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  ResourceAddress a;
  if (!TakeAddress(in, &a, kResourceAddressBytes)) return;
  ServerReplyWord(a.file ? a.file->UniqueID(a.type) : int16_t(1));
}

void RemoteOpened(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  if (length < kReadyBlockBytes || in.Take<uint32_t>() != kRemoteReadyValue) {
    return (void)ServerReplyWord(kRemoteReadyRefused);
  }
  if (ServerProcessRecord* p = CurrentServerProcess()) p->structureMirrored = true;
  ServerReplyStatus(0);
}

void FetchForEditing(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  ResourceAddress a;
  if (!TakeAddress(in, &a, kResourceAddressBytes) || !Served(a)) return;
  bool busy = false;
  TbHandle resource = ServerFetchForEditing(a.file, a.type, a.id, CurrentProcessNumber(), &busy);
  const int16_t status = busy ? kEditLockHeld : int16_t(kReplyFinal);
  if (!resource) return (void)ServerReplyStatus(PseudoResError ? PseudoResError : int16_t(kPseudoResNotFound));
  if (a.type == kUsersAndGroupsType) return ReplyUsersAndGroups(status);
  ReplyData(resource, a.file->GetStampOfHandle(resource), true, status);
}

void ReleaseEditLock(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  ResourceAddress a;
  if (!TakeAddress(in, &a, kResourceAddressBytes)) return;
  if (a.file) ServerReleaseEditLock(a.file, a.type, a.id, CurrentProcessNumber());
  ServerReplyStatus(0);
}

void EditOwner(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  ResourceAddress a;
  if (!TakeAddress(in, &a, kResourceAddressBytes) || !Served(a)) return;
  ServerReplyWord(a.file->GetEditOwner(a.type, a.id));
}

// A name record: type, id, a name of at most 31 characters in 32 bytes.
struct NameRecord {
  TbTypeCode type = 0;
  int16_t id = 0;
  unsigned char name[32] = {};
};

bool TakeNameRecord(const uint8_t* data, int32_t length, NameRecord* out) {
  if (length < kNameRecordBytes || data[6] > 31) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  std::memcpy(&out->type, data, 4);
  std::memcpy(&out->id, data + 4, 2);
  std::memcpy(out->name, data + 6, 32);
  return true;
}

void ReplyNameRecord(const NameRecord& r) {
  uint8_t out[kNameRecordBytes] = {};
  std::memcpy(out, &r.type, 4);
  std::memcpy(out + 4, &r.id, 2);
  std::memcpy(out + 6, r.name, 32);
  ServerReply(out, kNameRecordBytes, kReplyFinal);
}

void ResourceID(const uint8_t* data, int32_t length) {
  NameRecord r;
  if (!TakeNameRecord(data, length, &r)) return;
  if (!gPseudoResManager) return (void)ServerReplyStatus(kPseudoResNoFile);
  r.id = gPseudoResManager->GetNamedResourceID(r.type, r.name, true);
  ReplyNameRecord(r);
}

void ResourceName(const uint8_t* data, int32_t length) {
  NameRecord r;
  if (!TakeNameRecord(data, length, &r)) return;
  if (!gPseudoResManager) return (void)ServerReplyStatus(kPseudoResNoFile);
  gPseudoResManager->GetResourceName(r.type, r.id, r.name);
  ReplyNameRecord(r);
}

void SetResourceName(const uint8_t* data, int32_t length) {
  NameRecord r;
  if (!TakeNameRecord(data, length, &r) || !MayChangeDesign()) return;
  if (!gPseudoResManager || !gPseudoResManager->SetResourceName(r.type, r.id, r.name)) {
    return (void)ServerReplyStatus(PseudoResError ? PseudoResError : int16_t(kPseudoResNotFound));
  }
  PseudoResWritten = true;
  ServerReplyStatus(0);
}

void ServerFiles(const uint8_t*, int32_t) {
  const std::vector<ServedFileEntry> files = ServedPseudoResFiles();
  std::vector<uint8_t> out(2);
  const int16_t count = int16_t(files.size());
  std::memcpy(out.data(), &count, 2);
  for (const ServedFileEntry& f : files) {
    const size_t at = out.size();
    const size_t n = f.name.size() > 255 ? 255 : f.name.size();
    out.resize(at + 11 + n);
    std::memcpy(out.data() + at, &f.reference, 4);
    std::memcpy(out.data() + at + 4, &f.tag, 4);
    std::memcpy(out.data() + at + 8, &f.refNum, 2);
    out[at + 10] = uint8_t(n);
    std::memcpy(out.data() + at + 11, f.name.data(), n);
  }
  ServerReply(out.data(), int32_t(out.size()), kReplyFinal);
}

}  // namespace

void InstallResourceRequestHandlers() {
  SetServerRequestHandler(kRequestGetResource, GetResource);
  SetServerRequestHandler(kRequestAddResource, AddResource);
  SetServerRequestHandler(kRequestChangedResource, ChangedResource);
  SetServerRequestHandler(kRequestRemoveResource, RemoveResource);
  SetServerRequestHandler(kRequestGetIndexedResource, GetIndexedResource);
  SetServerRequestHandler(kRequestResourceMap, ResourceMap);
  SetServerRequestHandler(kRequestUniqueResourceID, UniqueResourceID);
  SetServerRequestHandler(kRequestRemoteOpened, RemoteOpened);
  SetServerRequestHandler(kRequestFetchForEditing, FetchForEditing);
  SetServerRequestHandler(kRequestReleaseEditLock, ReleaseEditLock);
  SetServerRequestHandler(kRequestEditOwner, EditOwner);
  SetServerRequestHandler(kRequestResourceID, ResourceID);
  SetServerRequestHandler(kRequestResourceName, ResourceName);
  SetServerRequestHandler(kRequestSetResourceName, SetResourceName);
  SetServerRequestHandler(kRequestServerFiles, ServerFiles);
}
