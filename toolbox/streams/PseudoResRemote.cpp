// PseudoResRemote: the remote mode of a pseudo-resource file. The mirror's map (types, ids and
// stamps) comes from the server; a resource is taken from the cache file when the cache holds it
// unchanged, else fetched by request, and a copy goes into the cache at once; changes go to the
// server by request and the cache drops its copy. While a process fetches a resource its entry's
// block length is -2, and another process that wants it yields until the fetch ends. The blocks are
// built in this machine's order; when the server's differs, their numbers are turned here, so that
// the data after a block's head is never turned by the head's template.
#include "toolbox/streams/PseudoResRemote.h"

#include <cstring>

#include "platform/porting/TbByteSwap.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/PseudoResRemoteServices.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/ResourceWatchers.h"
#include "toolbox/streams/StreamsState.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

// While an entry's length is -2, WaitWhileFetched holds back every other taker of it, so each path
// that sets it must put 0 back or lose the entry.
constexpr int32_t kFetching = -2;  // the block length while a process fetches the resource
constexpr uint16_t kFreshUseCount = 254;
// Attributes outside this mask are cleared when a fetch completes. The changed mark is left out,
// which is how an ordinary get ends an entry's staleness.
constexpr uint16_t kKeptOnFetch =
    kPseudoResPurgeable | kPseudoResWasPurgeable | kPseudoResProtected | kPseudoResProtectedVariant;
// The purgeable mark is left out, so PurgeResources passes over data fetched for editing.
constexpr uint16_t kKeptOnEditFetch = kPseudoResProtected | kPseudoResProtectedVariant;
constexpr TbTypeCode kVersionType = TbFourCC("pver");
constexpr uint32_t kStampModulus = 1u << 23;
constexpr uint32_t kKeptStampDifference = 30;  // seconds
constexpr TbTypeCode kApplicationCreator = TbFourCC("Q9Q9");

PseudoResMirrorState& Mirrors() { return CurrentStreamsState().mirrors; }

bool OtherOrder() { return Installed<PseudoResRemoteServices>().serverOrderDiffers(); }

// Fields are copied by memcpy because they may lie at odd addresses: the records of the server's
// file list, for one, are 11 bytes plus a name of varying length.
uint32_t Get32(const void* at) {
  uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}
uint16_t Get16(const void* at) {
  uint16_t v;
  std::memcpy(&v, at, 2);
  return v;
}
void Put32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }
void Put16(uint8_t* at, uint16_t v) { std::memcpy(at, &v, 2); }
// Needed for replies asked for with reply template 0. Replies asked for with a template, such as
// the clock or a unique id, are read without it.
uint32_t Turn32(uint32_t v) {
  if (OtherOrder()) TbSwapLong(&v);
  return v;
}
uint16_t Turn16(uint16_t v) {
  if (OtherOrder()) TbSwapShort(&v);
  return v;
}
// A resource address (or a resource data block's head) turned into the server's order.
void ByteSwapAddress(uint8_t* block) {
  // The last two bytes of the address need no turning, since Address writes them as zero.
  TbSwapLong(block);
  TbSwapLong(block + 4);
  TbSwapShort(block + 8);
}

// A request's outcome: its reply (or null) and the connection's error, which the file's error takes.
TbHandle Send(int16_t code, const void* block, int32_t length, int16_t dataTemplate, int16_t replyTemplate,
              int16_t* error) {
  // The caller owns the reply and must dispose of it. The error is read at once because it belongs
  // to the last request made.
  TbHandle reply = Installed<PseudoResRemoteServices>().sendRequest(code, block, length, dataTemplate, replyTemplate);
  *error = Installed<PseudoResRemoteServices>().lastRequestError();
  return reply;
}

// The outcome is left in PseudoResError, which callers test straight afterwards. A reply that
// comes all the same is freed here.
void SendNoReply(int16_t code, const void* block, int32_t length, int16_t dataTemplate) {
  int16_t error = 0;
  if (TbHandle reply = Send(code, block, length, dataTemplate, 0, &error)) TbDisposeHandle(reply);
  SetPseudoResError(error);
}

// The subtraction is unsigned, so only a cache copy level with the mirror or slightly behind it
// agrees. Mirror 1000 against cache 980 gives 20 and agrees; against 960 it gives 40 and does not;
// mirror 980 against cache 1000 wraps to 8388588 and does not.
bool StampsAgree(uint32_t mirror, uint32_t cache) { return ((mirror - cache) % kStampModulus) <= kKeptStampDifference; }

uint16_t Low16(uint32_t v) { return uint16_t(v & 0xFFFF); }

}  // namespace

// Writes 12 bytes in this machine's order: file reference at 0, type at 4, id at 8, zero at 10. A
// caller that sends them without a template must turn them with ByteSwapAddress first.
void CPseudoResFile::Address(uint8_t* block, TbTypeCode type, int16_t id) const {
  Put32(block, uint32_t(fServerFileRef));
  Put32(block + 4, type);
  Put16(block + 8, uint16_t(id));
  Put16(block + 10, 0);
}

// ---- opening ----

bool CPseudoResFile::OpenRemote(int32_t serverFileRef, PseudoResProgress progress, void* userData) {
  uint32_t before = 0;
  TbGetDateTime(&before);
  const uint16_t version = 1;
  int16_t error = 0;
  if (TbHandle clock = Send(kRequestServerClock, &version, 2, kTemplateWord, kTemplateLong, &error)) {
    // The offset is local time minus server time: local 5000 and server 4990 give 10. Without a
    // usable reply the former offset stays.
    if (TbGetHandleSize(clock) >= 4) gPseudoResClockOffset = int32_t(before - Get32(*clock));
    TbDisposeHandle(clock);
  }
  fRemoteForkRef = Mirrors().nextRemoteForkRef;
  // The number after 32767 would not fit an int16_t, so the count goes back to the first remote
  // reference.
  Mirrors().nextRemoteForkRef = Mirrors().nextRemoteForkRef == INT16_MAX ? kFirstRemoteForkRef : int16_t(Mirrors().nextRemoteForkRef + 1);
  // Must be set before the map is loaded, because ReadServerMap sends it to name the file wanted.
  fServerFileRef = serverFileRef;
  fLocal = false;
  fNative = true;
  if (!LoadMapFromServer()) return false;
  // The result is not tested, because a mirror works without a cache: fCacheFile is then null, its
  // users check for that, and each load goes to the server.
  OpenCacheFile(progress, userData);
  JoinChain();
  uint8_t ready[kReadyBlockBytes] = {};
  Put32(ready, kRemoteReadyValue);
  SendNoReply(kRequestRemoteOpened, ready, kReadyBlockBytes, kTemplateResourceAddress);
  // By now the map is loaded, so an error left by the cache or by the ready message does not make
  // the opening fail.
  SetPseudoResError(0);
  return true;
}

// The cache at the mirror's own spec: kept when its version is accepted, its copies older than the
// mirror's by more than 30 seconds dropped; otherwise made afresh with this version.
bool CPseudoResFile::OpenCacheFile(PseudoResProgress progress, void* userData) {
  auto* cache = new CPseudoResFile(fSpec, false);
  bool kept = false;
  if (cache->Open(false)) {
    if (TbHandle version = cache->GetResource(kVersionType, 0, true); version && TbGetHandleSize(version) >= 4) {
      const uint16_t written = Low16(Get32(*version));
      // Both ends of the range are accepted, and only the low 16 bits take part. With oldest 3 and
      // newest 7, a cache written by 3 or 7 is kept and one written by 8 is made anew.
      kept = written >= Low16(gApplicationVersionCodes.oldest) && written <= Low16(gApplicationVersionCodes.newest);
    }
    if (!kept) {
      cache->Close(false);
      cache = new CPseudoResFile(fSpec, false);
    }
  }
  if (!kept) {
    TbDeleteFile(&fSpec);
    if (!cache->Create(kApplicationCreator, GetFileType())) {
      delete cache;
      fCacheFile = nullptr;
      return false;
    }
    const uint32_t current = Low16(gApplicationVersionCodes.current);
    TbHandle block = TbNewHandle(4);
    if (block) {
      std::memcpy(*block, &current, 4);
      cache->AddResourceCopy(block, kVersionType, 0, 0);
      TbDisposeHandle(block);
    }
  } else {
    // The entries are counted beforehand so that progress can be told a fixed total from its first
    // call.
    int32_t total = 0, done = 0;
    for (int16_t t = 1; t <= fMap.CountTypes(); ++t) total += fMap.CountEntries(t);
    for (int16_t t = 1; t <= fMap.CountTypes(); ++t) {
      for (int16_t i = 1; i <= fMap.CountEntries(t); ++i) {
        const TbTypeCode type = fMap.TypeAt(t);
        const PseudoResEntry& entry = *fMap.EntryAt(t, i);
        const uint32_t cached = cache->GetStamp(type, entry.id, true);
        // GetStamp reports through PseudoResError, so a resource the cache does not hold is passed
        // over instead of being compared by a meaningless stamp.
        if (PseudoResError == 0 && !StampsAgree(entry.stamp, cached)) cache->RemoveResource(type, entry.id, true);
        if (progress) progress(++done, total, userData);
      }
    }
    SetPseudoResError(0);
  }
  // The cache is reached only through fCacheFile. Left in the manager's chain, it could answer
  // look-ups in place of the mirror, without the mirror's check for staleness.
  if (gPseudoResManager) gPseudoResManager->Unlink(cache);
  fCacheFile = cache;
  return true;
}

// The server's map image, read within its length into a new map: 0, or why it could not be read.
int16_t CPseudoResFile::ReadServerMap(PseudoResMap* map) {
  uint8_t block[kMapRequestBytes] = {};
  Put32(block, uint32_t(fServerFileRef));
  int16_t error = 0;
  TbHandle reply = Send(kRequestResourceMap, block, kMapRequestBytes, kTemplateLong, 0, &error);
  if (!reply) return error ? error : int16_t(kPseudoResMapUnreadable);
  // Every failure once the reply has arrived leaves through here, so neither the reply nor a
  // half-built map outlives it.
  auto fail = [&](int16_t why) {
    TbDisposeHandle(reply);
    map->Free();
    return why;
  };
  int32_t size = TbGetHandleSize(reply);
  // Six bytes are the least that can be read: the 4-byte count of what is still to come and the
  // 2-byte number of lists.
  if (size < 6) return fail(kPseudoResMapUnreadable);
  // The reply starts with the number of bytes that follow separately; the image begins after that
  // number. A 6-byte reply announcing 100 more is grown to 106 bytes and the rest is received
  // behind the first 6.
  const int32_t rest = int32_t(Turn32(Get32(*reply)));
  // Checked before it is used as a size, since the number comes from outside: a negative one would
  // shrink the handle and a huge one would ask for unreasonable memory.
  if (rest < 0 || rest > kMaxMapImageBytes) return fail(kPseudoResMapUnreadable);
  if (rest > 0) {
    TbSetHandleSize(reply, size + rest);
    if (TbMemError() != 0) return fail(kPseudoResNoMemory);
    for (int32_t done = 0; done < rest;) {
      const int32_t piece = rest - done < kMapImagePiece ? rest - done : kMapImagePiece;
      // The handle is followed anew for each piece, so no pointer into its block is kept from one
      // receive to the next.
      if (int16_t r = Installed<PseudoResRemoteServices>().receiveFromServer(*reply + size + done, piece))
        return fail(r);
      done += piece;
    }
    size += rest;
  }
  // The image is outside input: every list is read within what remains.
  if (!map->Start()) return fail(kPseudoResNoMemory);
  // Resizing the handle may move its block, so these pointers are taken only after the last piece
  // is in.
  const uint8_t* at = reinterpret_cast<const uint8_t*>(*reply) + 4;
  const uint8_t* end = reinterpret_cast<const uint8_t*>(*reply) + size;
  const int32_t lists = int16_t(Turn16(Get16(at)));
  at += 2;
  for (int32_t k = 0; k < lists; ++k) {
    if (end - at < 6) return fail(kPseudoResMapUnreadable);
    const int32_t n = int16_t(Turn16(Get16(at)));
    const TbTypeCode type = Turn32(Get32(at + 2));
    at += 6;
    // A list of n entries stores all its ids first and then all its stamps. For n = 3 the ids are
    // at 0, 2 and 4, the stamps at 6, 10 and 14, and the next list starts at 18.
    if (n < 0 || end - at < int64_t(n) * 6) return fail(kPseudoResMapUnreadable);
    const int16_t t = map->AddType(type);
    if (!t) return fail(kPseudoResNoMemory);
    for (int32_t e = 0; e < n; ++e) {
      // Entries start with no block and no attributes: the map says what exists, and
      // LoadRemoteEntry brings the data when it is first wanted.
      const PseudoResEntry entry{nullptr, 0, 0, 0, int16_t(Turn16(Get16(at + 2 * e))),
                                 Turn32(Get32(at + 2 * n + 4 * e))};
      if (!map->AddEntry(t, entry)) return fail(kPseudoResMapUnreadable);
    }
    at += 6 * n;
  }
  TbDisposeHandle(reply);
  return 0;
}

bool CPseudoResFile::LoadMapFromServer() {
  NotePseudoResourceChange();
  PseudoResMap map;
  const int16_t error = ReadServerMap(&map);
  // The data handles must go before the lists that name them, as freeing a map does not free its
  // data. This happens even when the new map could not be read, so after a failure the mirror is
  // empty.
  FreeLoadedData();
  fMap.Free();
  if (error != 0) {
    SetPseudoResError(error);
    return false;
  }
  fMap.TakeFrom(map);
  SetPseudoResError(0);
  return true;
}

// ---- loading ----

// Finds the entry again after a yield (the map may have changed); false when it is gone.
bool CPseudoResFile::WaitWhileFetched(TbTypeCode type, int16_t id, int16_t* t, int16_t* i) {
  for (;;) {
    // The places are looked up on every round, and those handed back are good only until the next
    // yield or request.
    fMap.Find(type, id, t, i);
    if (!*i) return false;
    if (fMap.EntryAt(*t, *i)->length != kFetching) return true;
    Installed<PseudoResRemoteServices>().yield();
  }
}

// Takes over the reply: it becomes the entry's block, or its bytes are copied into the block
// already there and it is freed. A null reply drops the old block, so callers must test
// entry->block afterwards.
void CPseudoResFile::TakeFetchedData(int16_t t, int16_t i, TbHandle reply, uint32_t stamp, bool hasStamp,
                                     uint16_t keep) {
  PseudoResEntry* entry = fMap.EntryAt(t, i);
  if (entry->block) {
    if (reply) {
      const int32_t size = TbGetHandleSize(reply);
      // The existing handle is resized rather than replaced, so callers who hold it see the new
      // data through the same handle.
      TbSetHandleSize(entry->block, size);
      if (TbMemError() == 0) {
        // The same handle holds new bytes: whoever kept it must see the data changed.
        std::memcpy(*entry->block, *reply, size_t(size));
        NotePseudoResourceChange();
      } else {
        DisposeLoadedBlock(&entry->block);
      }
      TbDisposeHandle(reply);
    } else {
      DisposeLoadedBlock(&entry->block);
    }
  } else {
    entry->block = reply;
    NotePseudoResourceChange();
  }
  // Ends the fetching state, so a process waiting in WaitWhileFetched can go on.
  entry->length = 0;
  if (hasStamp) entry->stamp = stamp;
  entry->attributes = uint16_t((entry->attributes & keep) | kFreshUseCount);
  // The stamp has been cut off by now, so the size given is that of the data alone.
  if (entry->block && OtherOrder()) {
    SwapPseudoResourceToHost(1, fMap.TypeAt(t), TbGetHandleSize(entry->block), *entry->block);
  }
}

namespace {

// Cuts the 4-byte stamp off the end of a reply longer than 4 bytes.
bool CutStamp(TbHandle reply, uint32_t* stamp) {
  if (!reply) return false;
  const int32_t size = TbGetHandleSize(reply);
  // A reply this short is left whole and yields no stamp, so the entry keeps the one it had. A
  // 20-byte reply becomes 16 bytes of data and a stamp.
  if (size <= 4) return false;
  *stamp = Turn32(Get32(*reply + size - 4));
  TbSetHandleSize(reply, size - 4);
  return true;
}

}  // namespace

// One request for the entry (t, i): its block length -2 while the request is out, the address sent
// in the server's order, the stamp cut off the reply when asked. False, the reply freed, when the
// entry went meanwhile; (t, i) name it again otherwise.
bool CPseudoResFile::FetchEntry(int16_t code, TbTypeCode type, int16_t id, int16_t addressId, bool withStamp,
                                int16_t* t, int16_t* i, PseudoResFetch* out) {
  // Set before sending, because other processes may run while the request is out. For the same
  // reason t and i cannot be trusted afterwards and are looked up again below.
  fMap.EntryAt(*t, *i)->length = kFetching;
  uint8_t address[kResourceAddressBytes];
  Address(address, type, addressId);
  if (OtherOrder()) ByteSwapAddress(address);
  out->reply = Send(code, address, kResourceAddressBytes, 0, 0, &out->error);
  out->hasStamp = withStamp && CutStamp(out->reply, &out->stamp);
  fMap.Find(type, id, t, i);
  if (*i) return true;
  if (out->reply) TbDisposeHandle(out->reply);
  out->reply = nullptr;
  SetPseudoResError(kPseudoResNotFound);
  return false;
}

// Tries the loaded block first, then the cache file, then the server. A stale entry skips the
// first two, since both may hold the old data.
TbHandle CPseudoResFile::LoadRemoteEntry(int16_t t, int16_t i, bool indexed, bool includeProtected) {
  const TbTypeCode type = fMap.TypeAt(t);
  // Saved before the wait, which may change i: an indexed request sends the place the caller asked
  // for where others send the id.
  const int16_t index = i;
  const int16_t id = fMap.EntryAt(t, i)->id;
  if (!WaitWhileFetched(type, id, &t, &i)) {
    SetPseudoResError(kPseudoResNotFound);
    return nullptr;
  }
  PseudoResEntry* entry = fMap.EntryAt(t, i);
  // On a mirror the changed mark means the server has newer data, not that local data waits to be
  // written. PurgeResources likewise spares changed data only in local files.
  const bool stale = entry->attributes & kPseudoResChanged;
  if (entry->block && *entry->block && !stale) {
    CountUse(*entry);
    SetPseudoResError(0);
    return HandOutPseudoResource(entry->block);
  }
  if (!stale && fCacheFile) {
    if (TbHandle cached = fCacheFile->GetResource(type, id, includeProtected)) {
      // The handle is detached from the cache because it becomes the mirror entry's own block just
      // below.
      fCacheFile->SetResourceMark(cached, kPseudoResMarkDetach);
      fMap.Find(type, id, &t, &i);
      entry = fMap.EntryAt(t, i);
      DisposeLoadedBlock(&entry->block, cached);
      entry->block = cached;
      NotePseudoResourceChange();
      entry->attributes = uint16_t((entry->attributes & kKeptOnFetch) | kFreshUseCount);
      CountUse(*entry);
      SetPseudoResError(0);
      return HandOutPseudoResource(cached);
    }
  }
  PseudoResFetch fetched;
  if (!FetchEntry(indexed ? kRequestGetIndexedResource : kRequestGetResource, type, id, indexed ? index : id,
                  !indexed, &t, &i, &fetched))
    return nullptr;
  TakeFetchedData(t, i, fetched.reply, fetched.stamp, fetched.hasStamp, kKeptOnFetch);
  entry = fMap.EntryAt(t, i);
  if (!entry->block) {
    SetPseudoResError(fetched.error ? fetched.error : int16_t(kPseudoResNotFound));
    return nullptr;
  }
  // The stamp goes into the cache with the data, since OpenCacheFile compares it with the server's
  // map at the next opening to decide whether the copy is kept.
  if (fCacheFile) fCacheFile->AddResourceCopy(entry->block, type, id, entry->stamp);
  entry = fMap.EntryAt(t, i);
  CountUse(*entry);
  SetPseudoResError(0);
  return HandOutPseudoResource(entry->block);
}

// True with PseudoResRefreshed false means the data was already current; true with it set means
// new bytes were fetched.
bool CPseudoResFile::RefreshRemote(TbHandle data) {
  // Polling first lets a waiting change notice mark the entry before the mark is tested.
  PollPseudoResServer(false);
  PseudoResRefreshed = false;
  int16_t t = 0, i = 0;
  PseudoResEntry* entry = EntryOfHandle(data, &t, &i);
  if (!entry) {
    SetPseudoResError(kPseudoResNoFileOfHandle);
    return false;
  }
  const TbTypeCode type = fMap.TypeAt(t);
  const int16_t id = entry->id;
  if (!WaitWhileFetched(type, id, &t, &i)) {
    SetPseudoResError(kPseudoResNotFound);
    return false;
  }
  entry = fMap.EntryAt(t, i);
  if (!(entry->attributes & kPseudoResChanged)) {
    SetPseudoResError(0);
    return true;
  }
  // Cleared before the request, not after it, so a notice that arrives during the fetch can set
  // the mark again and is not lost.
  entry->attributes &= uint16_t(~kPseudoResChanged);
  PseudoResFetch fetched;
  if (!FetchEntry(kRequestGetResource, type, id, id, true, &t, &i, &fetched)) return false;
  entry = fMap.EntryAt(t, i);
  if (fetched.error || !fetched.reply) {
    if (fetched.reply) TbDisposeHandle(fetched.reply);
    // The old block stays loaded, but the length must still be reset, or later takers would wait
    // for a fetch that has ended.
    entry->length = 0;
    SetPseudoResError(fetched.error ? fetched.error : int16_t(kPseudoResNotFound));
    return false;
  }
  // The mask includes all attributes the entry has at this moment, so a changed mark set during
  // the fetch survives.
  TakeFetchedData(t, i, fetched.reply, fetched.stamp, fetched.hasStamp, uint16_t(entry->attributes | kKeptOnFetch));
  entry = fMap.EntryAt(t, i);
  PseudoResRefreshed = true;
  if (fCacheFile && entry->block) fCacheFile->AddResourceCopy(entry->block, type, id, entry->stamp);
  SetPseudoResError(0);
  return true;
}

// ---- changing ----

bool CPseudoResFile::SendResourceData(int16_t code, TbHandle data, TbTypeCode type, int16_t id, bool convert) {
  const int32_t length = TbGetHandleSize(data);
  // The data is copied behind an address head, so turning the bytes for the server leaves the
  // caller's handle untouched.
  TbHandle block = TbNewHandle(kResourceDataHeadBytes + length);
  if (!block) {
    SetPseudoResError(kPseudoResNoMemory);
    return false;
  }
  uint8_t* at = reinterpret_cast<uint8_t*>(*block);
  Address(at, type, id);
  if (length > 0) std::memcpy(at + kResourceDataHeadBytes, *data, size_t(length));
  if (OtherOrder()) {
    ByteSwapAddress(at);
    if (convert) SwapPseudoResourceFromHost(1, type, length, at + kResourceDataHeadBytes);
  }
  // Dropped before the request goes out and whatever its outcome, so the cache cannot later serve
  // the data being replaced.
  if (fCacheFile) fCacheFile->DropEntry(type, id);
  SendNoReply(code, *block, kResourceDataHeadBytes + length, 0);
  TbDisposeHandle(block);
  return PseudoResError == 0;
}

bool CPseudoResFile::AddRemote(TbHandle data, TbTypeCode type, int16_t id, bool convert) {
  NotifyResourceWatchers(type, id, kResourceWatchAdded);
  int16_t t = 0, i = 0;
  const bool exists = FindEntry(type, id, &t, &i, true);
  if (exists) {
    PseudoResEntry* entry = fMap.EntryAt(t, i);
    entry->stamp = Now();
    // The caller keeps its handle; the next get fetches the data.
    if (data) DisposeLoadedBlock(&entry->block, data);
    else NotePseudoResourceChange();
  } else {
    if (!t) t = fMap.FindType(type);
    if (!t) t = fMap.AddType(type);
    // A new entry holds the caller's handle itself as its block, unlike the existing entry above,
    // which lets its block go and leaves the caller's handle alone.
    if (!t || !fMap.AddEntry(t, PseudoResEntry{data, 0, 0, 0, id, Now()})) {
      SetPseudoResError(kPseudoResNoMemory);
      return false;
    }
  }
  // Without data only the map entry is made and nothing is sent: this serves a notice about a
  // resource the server already has.
  if (!data) {
    SetPseudoResError(0);
    return true;
  }
  return SendResourceData(kRequestAddResource, data, type, id, convert);
}

// Only the cache copy and the server are dealt with here; the entry in the map is not touched.
void CPseudoResFile::SendRemoval(TbTypeCode type, int16_t id) {
  uint8_t address[kResourceAddressBytes];
  Address(address, type, id);
  if (fCacheFile) fCacheFile->DropEntry(type, id);
  SendNoReply(kRequestRemoveResource, address, kResourceAddressBytes, kTemplateResourceAddress);
}

int16_t CPseudoResFile::UniqueRemoteID(TbTypeCode type) {
  uint8_t address[kResourceAddressBytes];
  Address(address, type, 0);
  int16_t error = 0;
  TbHandle reply = Send(kRequestUniqueResourceID, address, kResourceAddressBytes, kTemplateResourceAddress,
                        kTemplateWord, &error);
  int16_t id = 0;
  if (reply && TbGetHandleSize(reply) >= 2) id = int16_t(Get16(*reply));
  if (reply) TbDisposeHandle(reply);
  // The reply is used only as a yes or no here, since its memory has already been freed.
  SetPseudoResError(reply ? 0 : error);
  return id;
}

// ---- editing between clients ----

TbHandle CPseudoResFile::FetchRemoteForEditing(TbTypeCode type, int16_t id, bool* busy) {
  // Goes to the server even when the data is loaded or cached, so that editing starts from the
  // server's current bytes.
  int16_t t = 0, i = 0;
  fMap.Find(type, id, &t, &i);
  if (!i) {
    SetPseudoResError(kPseudoResNotFound);
    return nullptr;
  }
  if (!WaitWhileFetched(type, id, &t, &i)) {
    SetPseudoResError(kPseudoResNotFound);
    return nullptr;
  }
  PseudoResFetch fetched;
  const bool present = FetchEntry(kRequestFetchForEditing, type, id, id, true, &t, &i, &fetched);
  int16_t error = fetched.error;
  // A lock held by someone else does not fail the call: the data is still handed out and busy is
  // set. It is never set to false here, so the caller must do that first.
  if (error == kEditLockHeld) {
    if (busy) *busy = true;
    error = 0;
  }
  if (!present) return nullptr;
  PseudoResEntry* entry = fMap.EntryAt(t, i);
  const uint16_t before = entry->attributes;
  TakeFetchedData(t, i, fetched.reply, fetched.stamp, fetched.hasStamp, kKeptOnEditFetch);
  entry = fMap.EntryAt(t, i);
  // The fetch has just dropped the purgeable mark, so this records that the entry had it.
  if (before & kPseudoResPurgeable) entry->attributes |= kPseudoResWasPurgeable;
  if (!entry->block) {
    SetPseudoResError(error ? error : int16_t(kPseudoResNotFound));
    return nullptr;
  }
  if (fCacheFile) fCacheFile->AddResourceCopy(entry->block, type, id, entry->stamp);
  SetPseudoResError(error);
  return HandOutPseudoResource(fMap.EntryAt(t, i)->block);
}

bool CPseudoResFile::ReleaseRemoteEditLock(TbTypeCode type, int16_t id) {
  int16_t t = 0, i = 0;
  fMap.Find(type, id, &t, &i);
  if (!i) {
    SetPseudoResError(kPseudoResNotFound);
    return false;
  }
  uint8_t address[kResourceAddressBytes];
  Address(address, type, id);
  SendNoReply(kRequestReleaseEditLock, address, kResourceAddressBytes, kTemplateResourceAddress);
  return PseudoResError == 0;
}

int16_t CPseudoResFile::RemoteEditOwner(TbTypeCode type, int16_t id) {
  // Set at the start so that the early return for an unknown resource already carries its error; a
  // request replaces it below.
  SetPseudoResError(kPseudoResNotFound);
  int16_t t = 0, i = 0;
  fMap.Find(type, id, &t, &i);
  if (!i) return 0;
  uint8_t address[kResourceAddressBytes];
  Address(address, type, id);
  int16_t error = 0;
  TbHandle reply = Send(kRequestEditOwner, address, kResourceAddressBytes, kTemplateResourceAddress, kTemplateWord,
                        &error);
  int16_t owner = 0;
  if (reply && TbGetHandleSize(reply) >= 2) owner = int16_t(Get16(*reply));
  if (reply) TbDisposeHandle(reply);
  SetPseudoResError(reply ? 0 : error);
  return owner;
}

// ---- names, kept by the server's chain ----

namespace {

// The type is at 0, the id at 4, the name's length at 6 and its text from 7. A 40-character name
// is cut to 31; the unused bytes are zero, and a null name gives length 0.
void PutNameRecord(uint8_t* record, TbTypeCode type, int16_t id, const unsigned char* name) {
  std::memset(record, 0, kNameRecordBytes);
  Put32(record, type);
  Put16(record + 4, uint16_t(id));
  if (name) {
    const uint8_t n = name[0] > 31 ? uint8_t(31) : name[0];
    record[6] = n;
    std::memcpy(record + 7, name + 1, n);
  }
}

bool AskNameRecord(int16_t code, uint8_t* record) {
  int16_t error = 0;
  TbHandle reply = Send(code, record, kNameRecordBytes, kTemplateNameRecord, kTemplateNameRecord, &error);
  // The record is overwritten only by a reply of full size; otherwise it keeps what was sent and
  // the error is set.
  const bool answered = reply && TbGetHandleSize(reply) >= kNameRecordBytes;
  if (answered) std::memcpy(record, *reply, kNameRecordBytes);
  if (reply) TbDisposeHandle(reply);
  SetPseudoResError(answered ? 0 : (error ? error : int16_t(kPseudoResNotFound)));
  return answered;
}

}  // namespace

// The name buffer needs 32 bytes. A resource without a name answers false here, whereas
// GetResourceName on a local file answers true with an empty name as long as the resource exists.
bool CPseudoResFile::RemoteResourceName(TbTypeCode type, int16_t id, unsigned char* name) {
  uint8_t record[kNameRecordBytes];
  PutNameRecord(record, type, id, nullptr);
  name[0] = 0;
  if (!AskNameRecord(kRequestResourceName, record)) return false;
  const uint8_t n = record[6] > 31 ? uint8_t(31) : record[6];
  name[0] = n;
  std::memcpy(name + 1, record + 7, n);
  if (n == 0) SetPseudoResError(kPseudoResNotFound);
  return n > 0;
}

bool CPseudoResFile::SetRemoteResourceName(TbTypeCode type, int16_t id, const unsigned char* name) {
  uint8_t record[kNameRecordBytes];
  PutNameRecord(record, type, id, name);
  SendNoReply(kRequestSetResourceName, record, kNameRecordBytes, kTemplateNameRecord);
  return PseudoResError == 0;
}

// The record goes out with id 0 and comes back with the id filled in; 0 is also the answer when
// the request fails.
int16_t CPseudoResFile::RemoteNamedResourceID(TbTypeCode type, const unsigned char* name) {
  uint8_t record[kNameRecordBytes];
  PutNameRecord(record, type, 0, name);
  if (!AskNameRecord(kRequestResourceID, record)) return 0;
  return int16_t(Get16(record + 4));
}

// ---- notices ----

void CPseudoResFile::ApplyChangeNotice(TbTypeCode type, int16_t id, int16_t kind) {
  NotePseudoResourceChange();
  // Notices may arrive in the middle of another operation, so the error is restored at the end and
  // that operation's result is not disturbed.
  const int16_t error = PseudoResError;
  int16_t t = 0, i = 0;
  switch (kind) {
    case kNoticeChanged:
      fMap.Find(type, id, &t, &i);
      if (i) {
        // The old data stays loaded and its handle stays valid; the next get sees the mark and
        // fetches again.
        fMap.EntryAt(t, i)->attributes |= kPseudoResChanged;
        if (fCacheFile) {
          fCacheFile->DropEntry(type, id);
          NotifyResourceWatchers(type, id, kResourceWatchChanged);
        }
      }
      break;
    case kNoticeAdded:
      AddResource(nullptr, type, id, false);
      if (fCacheFile) fCacheFile->DropEntry(type, id);
      break;
    case kNoticeRemoved:
      // The map entry and any loaded data stay, so handles already given out remain usable; only
      // the cache copy goes.
      if (fCacheFile) {
        fCacheFile->DropEntry(type, id);
        NotifyResourceWatchers(type, id, kResourceWatchRemoved);
      }
      break;
    default: break;
  }
  PseudoResError = error;
}

// The server kept too many changes for this client to tell them one by one: the map is compared
// with the server's and each difference applied as its notice would have been. A resource held on
// both sides is taken as changed, since two changes within one second share a stamp. The entries
// stay where they are, so the handles callers hold stay valid. Without the server's map every
// entry is stale, which is still right, only slower.
void CPseudoResFile::CatchUpWithServer() {
  NotePseudoResourceChange();
  const int16_t error = PseudoResError;
  PseudoResMap latest;
  const bool read = ReadServerMap(&latest) == 0;
  struct Address {
    TbTypeCode type;
    int16_t id;
    int16_t kind;
  };
  std::vector<Address> notices;
  int16_t lt = 0, li = 0;
  for (int16_t t = 1; t <= fMap.CountTypes(); ++t)
    for (int16_t i = 1; i <= fMap.CountEntries(t); ++i) {
      const TbTypeCode type = fMap.TypeAt(t);
      const int16_t id = fMap.EntryAt(t, i)->id;
      if (read) latest.Find(type, id, &lt, &li);
      // When the server's map was not read, li is not consulted and every entry counts as changed.
      // With ids 1, 2, 3 here and 2, 3, 4 on the server, 1 is removed, 2 and 3 are changed, and
      // the loop below adds 4.
      notices.push_back({type, id, int16_t(!read || li ? kNoticeChanged : kNoticeRemoved)});
    }
  if (read)
    for (int16_t t = 1; t <= latest.CountTypes(); ++t)
      for (int16_t i = 1; i <= latest.CountEntries(t); ++i) {
        const TbTypeCode type = latest.TypeAt(t);
        const int16_t id = latest.EntryAt(t, i)->id;
        fMap.Find(type, id, &lt, &li);
        if (!li) notices.push_back({type, id, kNoticeAdded});
      }
  // Applied once the map is walked: a watcher told of one may change the map.
  for (const Address& a : notices) ApplyChangeNotice(a.type, a.id, a.kind);
  PseudoResError = error;
}

void ReadPseudoResMirrorsAgain() {
  // A map's reply may bring another such notice: it is taken up by one more round here.
  bool& running = Mirrors().rereadRunning;
  bool& again = Mirrors().rereadAgain;
  if (running) {
    again = true;
    return;
  }
  running = true;
  do {
    // Cleared before the walk, so a request made during it causes another round instead of being
    // wiped out.
    again = false;
    for (int32_t k = 0; gAllPseudoResFiles && k < gAllPseudoResFiles->GetCount(); ++k) {
      auto* file = static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(k));
      if (!file->IsLocal() && file->GetServerFileRef() != 0) file->CatchUpWithServer();
    }
  } while (again);
  running = false;
}

void ApplyPseudoResourceNotice(TbTypeCode type, int16_t id, int32_t serverFileRef, int16_t kind) {
  // The range test relies on the notice kinds being consecutive, with changed the lowest and
  // removed the highest.
  if (kind < kNoticeChanged || kind > kNoticeRemoved || serverFileRef == 0 || !gAllPseudoResFiles) return;
  for (int32_t k = 0; k < gAllPseudoResFiles->GetCount(); ++k) {
    auto* file = static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(k));
    if (!file->IsLocal() && file->GetServerFileRef() == serverFileRef) {
      file->ApplyChangeNotice(type, id, kind);
      // Leaving at the first match also means the list is not walked further after a watcher may
      // have altered it.
      return;
    }
  }
}

// Only a client that has exchanged with a server polls it.
void PollPseudoResServer(bool longPollFirst) {
  if (PseudoResOnServer || Installed<PseudoResRemoteServices>().lastExchangeTick() == 0) return;
  const uint32_t now = TbTickCount();
  // The flag is kept apart from the time because 0 is a possible tick count. The unsigned
  // difference stays right when the counter wraps: 5 minus 4294967291 gives 10.
  if (longPollFirst && (!Mirrors().longPollDone || now - Mirrors().lastLongPoll >= kPseudoResLongPollTicks)) {
    // Noted before sending, so a poll made while this one is out does not start a second.
    Mirrors().longPollDone = true;
    Mirrors().lastLongPoll = now;
    const uint16_t version = 1;
    SendNoReply(kRequestPoll, &version, 2, kTemplateWord);
    return;
  }
  if (now - Installed<PseudoResRemoteServices>().lastExchangeTick() > uint32_t(gPseudoResPollInterval))
    SendNoReply(kRequestPoll, nullptr, 0, 0);
}

// ---- the server's structure ----

namespace {

struct ServerFiles {
  int32_t structure = 0;
  int32_t alternate = 0;
};

// Request 194: the list of the server's files, read within its length.
bool AskServerFiles(ServerFiles* out) {
  int16_t error = 0;
  TbHandle reply = Send(kRequestServerFiles, nullptr, 0, 0, 0, &error);
  if (!reply) {
    SetPseudoResError(error ? error : int16_t(kPseudoResNoFile));
    return false;
  }
  const uint8_t* at = reinterpret_cast<const uint8_t*>(*reply);
  const uint8_t* end = at + TbGetHandleSize(reply);
  // Each record is a 4-byte reference, a 4-byte tag, two bytes not read here, a length byte and
  // the name, so a 5-letter name makes 16 bytes. A record that does not fit ends the walk, and
  // what was found before it stands.
  const int32_t count = end - at >= 2 ? int16_t(Turn16(Get16(at))) : 0;
  at += 2;
  for (int32_t k = 0; k < count && end - at >= 11; ++k) {
    const int32_t reference = int32_t(Turn32(Get32(at)));
    const TbTypeCode tag = Turn32(Get32(at + 4));
    const int32_t nameLength = at[10];
    if (end - at < 11 + nameLength) break;
    // The first file with each tag wins; a reference left at 0 means the server named none.
    if (tag == kPseudoResTagStructure && !out->structure) out->structure = reference;
    if (tag == kPseudoResTagAlternate && !out->alternate) out->alternate = reference;
    at += 11 + nameLength;
  }
  TbDisposeHandle(reply);
  return true;
}

int16_t OpenMirror(const TbFileSpec& cacheSpec, int32_t reference, PseudoResProgress progress, void* userData) {
  if (!reference) {
    SetPseudoResError(kPseudoResNoFile);
    return 0;
  }
  auto* mirror = new CPseudoResFile(cacheSpec, false);
  if (!mirror->OpenRemote(reference, progress, userData)) {
    // Saved because deleting the mirror may itself set the error.
    const int16_t error = PseudoResError;
    delete mirror;
    SetPseudoResError(error);
    return 0;
  }
  return mirror->GetRefNum();
}

}  // namespace

int16_t OpenServerStructure(const TbFileSpec& cacheSpec, PseudoResProgress progress, void* userData) {
  ServerFiles files;
  if (!AskServerFiles(&files)) return 0;
  gServerStructureRef = files.structure;
  gServerAlternateRef = files.alternate;
  // Must come before OpenMirror, whose OpenRemote draws from this counter, so the structure gets
  // the first remote reference.
  Mirrors().nextRemoteForkRef = kFirstRemoteForkRef;
  return OpenMirror(cacheSpec, files.structure, progress, userData);
}

