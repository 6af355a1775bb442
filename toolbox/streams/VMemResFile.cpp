// VMemResFile: the index is two levels of unbalanced search trees, types by unsigned code and ids
// by signed value; walks go without recursion because a tree fed in order is as deep as it is
// long. Data stays in the image until a get copies it out; an update writes one new image, every
// entry from the highest type and id down, and points the entries at their places in it.
#include "toolbox/streams/VMemResFile.h"

#include <cstring>
#include <vector>

#include "toolbox/streams/SwapToolboxResource.h"
#include "toolbox/streams/SwapWalker.h"
#include "platform/porting/TbByteSwap.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VString.h"
#include "toolbox/streams/SystemRandom.h"

namespace {

enum : uint8_t {
  // Data under this bit exists only in the handle, so Unload keeps the handle and
  // DetachResourceCopy gives out a duplicate instead of the original.
  kStateOwned = 0x80,      // the data handle holds data that is not in the image
  kStateConverted = 0x40,  // converted from a foreign image
  kStateToCopy = 0x20,     // the data must still be copied from the image
};

// The first byte of the 32-byte name field is the length, which leaves 31 for characters.
constexpr int32_t kMaxNameLength = kMemResNameSize - 1;
constexpr int16_t kLargestRandomID = 32000;
constexpr int32_t kRandomDraws = 64;  // then the lowest free id is taken

// Rounds up to a multiple of 4: 5 gives 8, while 8 and 0 stay as they are.
int32_t Pad4(int32_t n) { return (n + 3) & ~3; }

// Copies the bytes instead of casting the pointer, because a plain block may start at any address.
// The value comes back in the order it is stored in; swapping is left to the caller.
template <typename T>
T Take(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename T>
void Put(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

}  // namespace

// One resource, a node in the id tree of its type. The tree owns it; the loaded list only points
// at it. A resource can have its bytes in the image (offset), in a handle (data), or in both.
class VMemResEntry : public VObject {
 public:
  TbTypeCode type = 0;
  unsigned char name[kMemResNameSize] = {};
  int32_t length = 0;
  int16_t id = 0;
  uint16_t flags = 0;
  int32_t offset = -1;  // of the data in the image, -1 when it is not there
  // Null until the first get. Repeated gets hand out this same handle, and EntryOfHandle
  // recognises a resource by it.
  TbHandle data = nullptr;
  // Gets not yet matched by a release; a freshly added resource starts at 0.
  uint16_t useCount = 0;
  uint8_t state = 0;
  VMemResEntry* lower = nullptr;
  VMemResEntry* higher = nullptr;
};

// One type with the root of its id tree. count must equal the number of nodes in that tree:
// EntryAt uses it as the upper bound of an index, and RemoveResource drops the type when it
// reaches 0.
class VMemResType : public VObject {
 public:
  TbTypeCode type = 0;
  int32_t count = 0;
  VMemResEntry* ids = nullptr;
  VMemResType* lower = nullptr;
  VMemResType* higher = nullptr;
};

namespace {

// Ascending (or descending) order of a tree, as a list of its nodes.
template <typename Node>
std::vector<Node*> InOrder(Node* root, bool descending = false) {
  // An explicit stack stands in for recursion. The result is a snapshot of pointers, so a caller
  // may delete the nodes while it loops over them, as the destructor and RemoveAllResources do.
  // Ids added as 5, 2, 8 come out as 2, 5, 8, or as 8, 5, 2 when descending.
  std::vector<Node*> out, stack;
  Node* node = root;
  while (node || !stack.empty()) {
    while (node) {
      stack.push_back(node);
      node = descending ? node->higher : node->lower;
    }
    node = stack.back();
    stack.pop_back();
    out.push_back(node);
    node = descending ? node->lower : node->higher;
  }
  return out;
}

// The order of the name search: the node, then the lower ids, then the higher ones.
std::vector<VMemResEntry*> PreOrder(VMemResEntry* root) {
  std::vector<VMemResEntry*> out, stack;
  if (root) stack.push_back(root);
  while (!stack.empty()) {
    VMemResEntry* node = stack.back();
    stack.pop_back();
    out.push_back(node);
    // The higher child is pushed first so that the lower one is popped first.
    if (node->higher) stack.push_back(node->higher);
    if (node->lower) stack.push_back(node->lower);
  }
  return out;
}

// Takes the node out of its tree, its place given by the link that points at it.
template <typename Node>
void Unlink(Node** link) {
  // Working on the link and not on the node lets a root and an inner node be treated alike:
  // whatever pointed at the node is redirected. The node itself is not freed here.
  Node* node = *link;
  if (!node->lower) {
    *link = node->higher;
  } else if (!node->higher) {
    *link = node->lower;
  } else {  // the next higher node takes its place
    // The lowest node of the higher subtree has no lower child, so it can be lifted out by a
    // single link change.
    Node** successor = &node->higher;
    while ((*successor)->lower) successor = &(*successor)->lower;
    // The successor must leave its old place before it takes over the children. When it is the
    // node's direct higher child, that step changes node->higher itself, and the value read
    // afterwards is already the right one; copying the children first would make the successor its
    // own child.
    Node* next = *successor;
    *successor = next->higher;
    next->lower = node->lower;
    next->higher = node->higher;
    *link = next;
  }
  node->lower = node->higher = nullptr;
}

// Compares bytes, so case matters. The lengths are compared first, and memcmp then runs over a
// length that both names share.
bool SameName(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Fills the whole field with zeros first, so that no stale bytes after a short name get into the
// image. A name of 40 characters is cut to 31; a null source gives the empty name.
void CutName(const unsigned char* source, unsigned char* name) {
  std::memset(name, 0, kMemResNameSize);
  if (!source) return;
  name[0] = uint8_t(source[0] > kMaxNameLength ? kMaxNameLength : source[0]);
  std::memcpy(name + 1, source + 1, name[0]);
}

void NameOf(const VString* text, unsigned char* name) {
  unsigned char full[256] = {0};
  if (text) text->ToPString(full, 255, kCharSetMac);
  CutName(full, name);
}

void CNameOf(const char* text, unsigned char* name) {
  unsigned char full[256] = {0};
  // The limit of 255 keeps the length within the single length byte. The characters are taken over
  // without a character set conversion, unlike in NameOf.
  const size_t length = text ? strnlen(text, 255) : 0;
  full[0] = uint8_t(length);
  if (length) std::memcpy(full + 1, text, length);
  CutName(full, name);
}

}  // namespace

// ---- building ----

VMemResFile::VMemResFile(TbHandle block, bool create) : fBlock(block) {
  fLoaded.SetUnique(true);
  // A new file never reads what the block holds. It counts as changed from the start, so
  // UpdateFile writes a valid header even when no resource was added.
  if (create) {
    fMagic = kMemResMagic;
    fVersion = kMemResVersion;
    fOpen = fBlock != nullptr;
    fChanged = fOpen;
    return;
  }
  if (!fBlock) return;
  // The block is locked so that the raw pointer given to Parse stays good while entries are
  // allocated; afterwards the caller's own lock state is put back.
  const uint8_t state = TbHGetState(fBlock);
  TbHLock(fBlock);
  Parse(reinterpret_cast<const uint8_t*>(*fBlock), TbGetHandleSize(fBlock));
  TbHSetState(fBlock, state);
}

// The block is not copied: later gets read from it through Image, so it must outlive this object.
VMemResFile::VMemResFile(const void* block, int32_t length)
    : fPlainBlock(static_cast<const uint8_t*>(block)), fPlainLength(length), fReadOnly(true) {
  fLoaded.SetUnique(true);
  if (fPlainBlock && length > 0) Parse(fPlainBlock, length);
}

VMemResFile::~VMemResFile() {
  // The update has to come first, since it needs the entries and their data. Neither fBlock nor
  // the plain block is disposed of here; they stay with whoever passed them in.
  if (fChanged && Writable()) UpdateFile();
  fLoaded.DeleteAll(true);
  for (VMemResType* type : InOrder(fTypes)) {
    for (VMemResEntry* entry : InOrder(type->ids)) {
      if (entry->data) TbDisposeHandle(entry->data);
      delete entry;
    }
    delete type;
  }
}

// The address points into the block, so it must be fetched again after anything that can resize
// the block, as UpdateFile does.
const uint8_t* VMemResFile::Image() const {
  return fPlainBlock ? fPlainBlock : (fBlock ? reinterpret_cast<const uint8_t*>(*fBlock) : nullptr);
}

int32_t VMemResFile::ImageSize() const { return fPlainBlock ? fPlainLength : (fBlock ? TbGetHandleSize(fBlock) : 0); }

// Each step reads one entry or skips 4 bytes where no mark stands; an entry whose data would
// reach past the block ends the reading.
void VMemResFile::Parse(const uint8_t* image, int32_t size) {
  if (size < kMemResHeaderSize) return;
  fMagic = Take<uint32_t>(image);
  fVersion = Take<uint32_t>(image + 4);
  fCount = Take<int32_t>(image + 8);
  // A magic number that matches only after swapping means the image was written in the other byte
  // order. If neither order matches, fOpen stays false and the file answers as closed.
  if (fMagic != kMemResMagic) {
    TbSwapLong(&fMagic);
    if (fMagic != kMemResMagic) return;
    fForeign = true;
    TbSwapLong(&fVersion);
    TbSwapLong(&fCount);
  }
  fOpen = true;
  // Swapping the mark once lets the loop compare raw words without swapping each of them.
  uint32_t mark = kMemResEntryMark;
  if (fForeign) TbSwapLong(&mark);
  int32_t at = kMemResHeaderSize;
  for (int32_t step = 0; step < fCount && at + 4 <= size; ++step) {
    if (Take<uint32_t>(image + at) != mark) {
      at += 4;
      continue;
    }
    // The whole 48-byte head must lie in the block before any field of it is read.
    if (at + kMemResEntryHeadSize > size) break;
    auto* entry = new VMemResEntry;
    if (!entry) break;
    // The fields sit at 4 (type), 8 (name), 40 (length), 44 (id) and 46 (flags). UpdateFile writes
    // the same layout, so the two must change together.
    entry->type = Take<TbTypeCode>(image + at + 4);
    std::memcpy(entry->name, image + at + 8, kMemResNameSize);
    entry->length = Take<int32_t>(image + at + 40);
    entry->id = Take<int16_t>(image + at + 44);
    entry->flags = Take<uint16_t>(image + at + 46);
    if (fForeign) {
      TbSwapLong(&entry->type);
      TbSwapLong(&entry->length);
      TbSwapShort(&entry->id);
    }
    // The length byte comes from the image, and SameName and the text conversions trust it;
    // without the limit they would read past the 32-byte field.
    if (entry->name[0] > kMaxNameLength) entry->name[0] = kMaxNameLength;
    // Computed in 64 bits so that a huge length cannot wrap round and pass the test. An entry at
    // 12 with 100 bytes of data ends at 12 + 48 + 100 = 160.
    const int64_t end = int64_t(at) + kMemResEntryHeadSize + int64_t(entry->length);
    if (entry->length < 0 || end > size) {
      delete entry;
      break;
    }
    entry->offset = at + kMemResEntryHeadSize;
    // Kept aside because the entry may be deleted before the next position is worked out.
    const int32_t length = entry->length;
    if (!Insert(entry)) delete entry;  // a (type, id) seen before
    // An entry at 12 with 5 bytes of data is followed by one at 12 + 48 + 8 = 68.
    at = int32_t(int64_t(at) + kMemResEntryHeadSize + Pad4(length));
  }
}

// Walks along links, so the place where the search ends is also where the new node is hung. On
// false the entry still belongs to the caller.
bool VMemResFile::Insert(VMemResEntry* entry) {
  VMemResType** typeLink = &fTypes;
  while (*typeLink && (*typeLink)->type != entry->type) {
    typeLink = entry->type < (*typeLink)->type ? &(*typeLink)->lower : &(*typeLink)->higher;
  }
  VMemResType* type = *typeLink;
  VMemResEntry** idLink = type ? &type->ids : nullptr;
  while (idLink && *idLink) {
    // The duplicate is found before anything is created, so a refused entry leaves the trees as
    // they were.
    if ((*idLink)->id == entry->id) return false;
    idLink = entry->id < (*idLink)->id ? &(*idLink)->lower : &(*idLink)->higher;
  }
  if (!type) {
    type = new VMemResType;
    if (!type) return false;
    type->type = entry->type;
    *typeLink = type;
    ++fTypeCount;
    idLink = &type->ids;
  }
  *idLink = entry;
  ++type->count;
  return true;
}

// Must compare in the same order as Insert, or nodes that are present would not be found.
VMemResType* VMemResFile::FindType(TbTypeCode type) const {
  VMemResType* node = fTypes;
  while (node && node->type != type) node = type < node->type ? node->lower : node->higher;
  return node;
}

VMemResEntry* VMemResFile::Find(TbTypeCode type, int16_t id) const {
  VMemResType* list = FindType(type);
  VMemResEntry* node = list ? list->ids : nullptr;
  while (node && node->id != id) node = id < node->id ? node->lower : node->higher;
  return node;
}

// Only entries in the loaded list are searched. A handle that has left the list is unknown, and
// releasing, locking or writing it does nothing.
VMemResEntry* VMemResFile::EntryOfHandle(TbHandle resource) const {
  if (!resource) return nullptr;
  for (int32_t k = 1; k <= fLoaded.GetCount(); ++k) {
    auto* entry = static_cast<VMemResEntry*>(fLoaded.GetNth(k));
    if (entry->data == resource) return entry;
  }
  return nullptr;
}

// ---- adding and removing ----

int16_t VMemResFile::AddResourceData(TbTypeCode type, int16_t id, const VString* name, const void* data,
                                     int32_t size) {
  if (!Writable() || size < 0) return -1;
  // An id that is taken never overwrites the resource there: a new id is drawn instead, so the
  // caller must go by the returned id. Passing -1 asks for a free id outright.
  if (id == -1 || Find(type, id)) id = GetUniqueID(type);
  if (id == -1) return -1;
  TbHandle copy = TbNewHandle(size);
  if (!copy) return -1;
  if (data && size > 0) std::memcpy(*copy, data, size_t(size));
  auto* entry = new VMemResEntry;
  if (!entry) {
    TbDisposeHandle(copy);
    return -1;
  }
  entry->type = type;
  NameOf(name, entry->name);
  entry->length = size;
  entry->id = id;
  entry->data = copy;
  // The image has no copy of these bytes (offset is still -1), so this bit is what keeps them
  // alive when the resource is released.
  entry->state = kStateOwned;
  if (!Insert(entry) || !fLoaded.InsertLast(entry)) {
    TbDisposeHandle(copy);
    delete entry;
    return -1;
  }
  fChanged = true;
  return id;
}

bool VMemResFile::RemoveResource(TbTypeCode type, int16_t id) {
  if (!Writable()) return false;
  // Repeats the search of Find because Unlink needs the link that leads to the node, not just the
  // node.
  VMemResType** typeLink = &fTypes;
  while (*typeLink && (*typeLink)->type != type) {
    typeLink = type < (*typeLink)->type ? &(*typeLink)->lower : &(*typeLink)->higher;
  }
  if (!*typeLink) return false;
  VMemResType* list = *typeLink;
  VMemResEntry** idLink = &list->ids;
  while (*idLink && (*idLink)->id != id) idLink = id < (*idLink)->id ? &(*idLink)->lower : &(*idLink)->higher;
  VMemResEntry* entry = *idLink;
  if (!entry) return false;
  Unlink(idLink);
  fLoaded.DeleteItem(entry, true);  // nothing freed stays reachable
  if (entry->data) TbDisposeHandle(entry->data);
  delete entry;
  // A type without ids is taken out as well, so GetResourceTypes lists only types that have
  // resources. The pointer in list is needed because Unlink changes what typeLink leads to.
  if (--list->count == 0) {
    Unlink(typeLink);
    delete list;
    --fTypeCount;
  }
  fChanged = true;
  return true;
}

bool VMemResFile::RemoveResourceHandle(TbHandle resource) {
  VMemResEntry* entry = fOpen ? EntryOfHandle(resource) : nullptr;
  return entry && RemoveResource(entry->type, entry->id);
}

bool VMemResFile::RemoveNamedResource(TbTypeCode type, const VString& name) {
  // With several resources of one name, only the first that the name search meets is removed.
  const int16_t id = GetNamedResourceIDText(type, name);
  return id != -1 && RemoveResource(type, id);
}

bool VMemResFile::RemoveAllResources(TbTypeCode type) {
  if (!Writable()) return false;
  VMemResType* list = FindType(type);
  if (!list) return true;
  bool all = true;
  // The snapshot matters here: each removal changes the tree, and the last one deletes the type
  // node itself. A type that does not exist counts as success.
  for (VMemResEntry* entry : InOrder(list->ids, true)) {
    if (!RemoveResource(type, entry->id)) all = false;
  }
  return all;
}

// ---- getting ----

TbHandle VMemResFile::GetResource(TbTypeCode type, int16_t id, bool* owned) {
  // The file keeps the handle, so the answer is false; the caller gives it back with a release and
  // does not dispose of it.
  if (owned) *owned = false;
  VMemResEntry* entry = fOpen ? Find(type, id) : nullptr;
  if (!entry) return nullptr;
  if (entry->useCount == 0 && !fLoaded.InsertLast(entry)) return nullptr;
  ++entry->useCount;
  if (!entry->data) {
    entry->data = TbNewHandle(0);
    if (!entry->data) {
      Unload(entry);
      return nullptr;
    }
    entry->state |= kStateToCopy;
  }
  if (entry->state & kStateToCopy) {
    TbSetHandleSize(entry->data, entry->length);
    if (TbMemError() != kTbNoErr) return nullptr;
    if (entry->length > 0) std::memcpy(*entry->data, Image() + entry->offset, size_t(entry->length));
    if (fForeign) {
      // The converter set for the file is asked first, and only the low byte of its answer counts:
      // 0x0101 means converted, 0x0100 does not. Types it does not know go to the toolbox's
      // conversion.
      const bool known = fConverter && (fConverter(kSwapToHost, type, entry->length, *entry->data) & 0xFF) == 1;
      if (!known) SwapToolboxResource(kSwapToHost, type, entry->length, *entry->data);
      entry->state |= kStateConverted;
    }
    // From here on the handle is a mere copy of the image. Changes made in it are thrown away at
    // the last release unless WriteResourceHandle or SetResourceSize marks it as owned.
    entry->state &= uint8_t(~(kStateToCopy | kStateOwned));
  }
  return entry->data;
}

TbHandle VMemResFile::GetNamedResource(TbTypeCode type, const unsigned char* name, bool* owned) {
  if (owned) *owned = false;
  const int16_t id = GetNamedResourceID(type, name);
  return id == -1 ? nullptr : GetResource(type, id, owned);
}

TbHandle VMemResFile::GetNamedResourceC(TbTypeCode type, const char* name, bool* owned) {
  unsigned char pname[kMemResNameSize];
  CNameOf(name, pname);
  return GetNamedResource(type, pname, owned);
}

// A text that reads as a decimal number equal to its own text is an id; any other text a name.
TbHandle VMemResFile::GetResourceByText(TbTypeCode type, const VString& text, bool* owned) {
  if (owned) *owned = false;
  // The number is turned back into text and compared: "128" comes back the same and is an id,
  // while "0128" comes back as "128" and is looked up as a name.
  VStr<255> back;
  back.FromLong(text.GetLong());
  if (back.CompareString(text) == 0) return GetResource(type, int16_t(text.GetLong()), owned);
  const int16_t id = GetNamedResourceIDText(type, text);
  return id == -1 ? nullptr : GetResource(type, id, owned);
}

TbHandle VMemResFile::GetIndexedResource(TbTypeCode type, int16_t index, bool* owned) {
  if (owned) *owned = false;
  VMemResEntry* entry = EntryAt(type, index);
  return entry ? GetResource(type, entry->id, owned) : nullptr;
}

// ---- releasing ----

// The entry leaves the loaded list; data that is only a copy of the image goes with it.
void VMemResFile::Unload(VMemResEntry* entry) {
  fLoaded.DeleteItem(entry, true);
  entry->useCount = 0;
  // Owned data stays in the entry without being in use, and the next get returns it. A plain copy
  // is dropped, and the null handle makes the next get copy the image again.
  if (!(entry->state & kStateOwned) && entry->data) {
    TbDisposeHandle(entry->data);
    entry->data = nullptr;
    entry->state &= uint8_t(~(kStateConverted | kStateToCopy));
  }
}

void VMemResFile::ReleaseResourceHandle(TbHandle resource) {
  VMemResEntry* entry = fOpen ? EntryOfHandle(resource) : nullptr;
  if (!entry) return;
  // Two gets need two releases. The test keeps the unsigned count from wrapping from 0 to 65535.
  if (entry->useCount > 0) --entry->useCount;
  if (entry->useCount == 0) Unload(entry);
}

void VMemResFile::ReleaseResourceByID(TbTypeCode type, int16_t id) {
  VMemResEntry* entry = fOpen ? Find(type, id) : nullptr;
  if (entry && entry->data) ReleaseResourceHandle(entry->data);
}

TbHandle VMemResFile::DetachResourceCopy(TbHandle resource) {
  // Counts as a release, and the caller owns the handle it receives in either case below.
  VMemResEntry* entry = fOpen ? EntryOfHandle(resource) : nullptr;
  if (!entry) return nullptr;
  if (entry->useCount > 0) --entry->useCount;
  if (entry->useCount == 0) fLoaded.DeleteItem(entry, true);
  if (entry->state & kStateOwned) {
    // The file's only copy must stay, so TbHandToHand replaces the local variable with a
    // duplicate.
    TbHandle copy = entry->data;
    return TbHandToHand(&copy) == kTbNoErr ? copy : nullptr;
  }
  // The image can supply the bytes again, so the very handle is given away. Forgetting it here
  // keeps the file from disposing of it later.
  entry->data = nullptr;
  entry->state &= uint8_t(~(kStateConverted | kStateToCopy));
  return resource;
}

// ---- questions ----

int16_t VMemResFile::GetResourceIDOfHandle(TbHandle resource) {
  VMemResEntry* entry = fOpen ? EntryOfHandle(resource) : nullptr;
  return entry ? entry->id : int16_t(-1);
}

VMemResEntry* VMemResFile::EntryAt(TbTypeCode type, int16_t index) const {
  VMemResType* list = fOpen ? FindType(type) : nullptr;
  if (!list || index < 1 || index > list->count) return nullptr;
  // The list is built anew on each call, and adding or removing a resource shifts the positions
  // after it.
  return InOrder(list->ids)[size_t(index - 1)];
}

int16_t VMemResFile::GetIndexedResourceID(TbTypeCode type, int16_t index) {
  VMemResEntry* entry = EntryAt(type, index);
  return entry ? entry->id : int16_t(-1);
}

int16_t VMemResFile::GetNamedResourceID(TbTypeCode type, const unsigned char* name) {
  VMemResType* list = fOpen && name ? FindType(type) : nullptr;
  if (!list) return -1;
  unsigned char wanted[kMemResNameSize];
  // Stored names were cut to 31 characters, so the wanted one is cut likewise; otherwise a longer
  // name could never be found again.
  CutName(name, wanted);
  // With equal names the winner depends on the shape of the tree, not on the lowest id: if 5 was
  // added before 2, the answer is 5.
  for (VMemResEntry* entry : PreOrder(list->ids)) {
    if (SameName(entry->name, wanted)) return entry->id;
  }
  return -1;
}

int16_t VMemResFile::GetNamedResourceIDC(TbTypeCode type, const char* name) {
  unsigned char pname[kMemResNameSize];
  CNameOf(name, pname);
  return GetNamedResourceID(type, pname);
}

int16_t VMemResFile::GetNamedResourceIDText(TbTypeCode type, const VString& name) {
  unsigned char pname[kMemResNameSize];
  NameOf(&name, pname);
  return GetNamedResourceID(type, pname);
}

// Random ids as the plug-in files always drew them; a type so full that the draws keep failing
// takes its lowest free id, and one with every id taken answers -1 instead of drawing for ever.
int16_t VMemResFile::GetUniqueID(TbTypeCode type) {
  if (!fOpen) return -1;
  if (!fTypes) return 1;
  for (int32_t draw = 0; draw < kRandomDraws; ++draw) {
    const int16_t id = int16_t(SystemRandom(1, kLargestRandomID));
    if (!Find(type, id)) return id;
  }
  // Reached only when 64 draws all hit taken ids. The limit of 32000 also ends the loop before the
  // 16-bit id could overflow.
  for (int16_t id = 1; id <= kLargestRandomID; ++id) {
    if (!Find(type, id)) return id;
  }
  return -1;
}

VArrayLong* VMemResFile::GetResourceTypes() {
  // A file without resources gives null here, whereas GetResourceNames and GetResourceIDs give an
  // empty array for a type that is missing.
  if (!fOpen || !fTypes) return nullptr;
  auto* types = new VArrayLong(0);
  if (!types) return nullptr;
  for (VMemResType* type : InOrder(fTypes)) types->AppendLong(int32_t(type->type), false);
  return types;
}

VArrayString* VMemResFile::GetResourceNames(TbTypeCode type) {
  if (!fOpen) return nullptr;
  auto* names = new VArrayString(0);
  if (!names) return nullptr;
  VMemResType* list = FindType(type);
  VStr<255> text;
  // Runs in ascending id order like GetResourceIDs, so the two arrays match position by position
  // while the file is unchanged.
  for (VMemResEntry* entry : list ? InOrder(list->ids) : std::vector<VMemResEntry*>()) {
    text.FromPString(entry->name, kCharSetMac);
    names->AppendString(text, false);
  }
  return names;
}

VArrayWord* VMemResFile::GetResourceIDs(TbTypeCode type) {
  if (!fOpen) return nullptr;
  auto* ids = new VArrayWord(0);
  if (!ids) return nullptr;
  VMemResType* list = FindType(type);
  for (VMemResEntry* entry : list ? InOrder(list->ids) : std::vector<VMemResEntry*>()) {
    ids->AppendWord(entry->id, false);
  }
  return ids;
}

void VMemResFile::GetResourceName(VString& name, TbTypeCode type, int16_t id) {
  // A missing resource leaves an empty text that is not null, the same answer as for a resource
  // without a name.
  name.Empty();
  name.SetNull(false);
  if (VMemResEntry* entry = fOpen ? Find(type, id) : nullptr) name.FromPString(entry->name, kCharSetMac);
}

void VMemResFile::GetResourceNameOfHandle(VString& name, TbHandle resource) {
  name.Empty();
  name.SetNull(false);
  if (VMemResEntry* entry = fOpen ? EntryOfHandle(resource) : nullptr) name.FromPString(entry->name, kCharSetMac);
}

int16_t VMemResFile::CountResources(TbTypeCode type) {
  VMemResType* list = fOpen ? FindType(type) : nullptr;
  return list ? int16_t(list->count) : int16_t(0);
}

int32_t VMemResFile::GetResourceDataSize(TbTypeCode type, int16_t id) {
  VMemResEntry* entry = fOpen ? Find(type, id) : nullptr;
  // Answered from the index, without loading the data.
  return entry ? entry->length : 0;
}

bool VMemResFile::HasResource(TbTypeCode type, int16_t id) { return fOpen && Find(type, id); }

// ---- data ----

void* VMemResFile::LockResourceData(TbHandle resource) {
  if (!fOpen || !EntryOfHandle(resource)) return nullptr;
  return TbLockHandle(resource);
}

void VMemResFile::UnlockResourceData(TbHandle resource) {
  if (fOpen && EntryOfHandle(resource)) TbUnlockHandle(resource);
}

int32_t VMemResFile::GetResourceSize(TbHandle resource) {
  return fOpen && EntryOfHandle(resource) ? TbGetHandleSize(resource) : 0;
}

bool VMemResFile::SetResourceSize(TbHandle resource, int32_t size) {
  VMemResEntry* entry = Writable() ? EntryOfHandle(resource) : nullptr;
  if (!entry || size < 0) return false;
  TbSetHandleSize(resource, size);
  if (TbMemError() != kTbNoErr) return false;
  entry->length = size;
  // The image still holds the old length and bytes, so the handle becomes the one valid copy.
  entry->state |= kStateOwned;
  fChanged = true;
  return true;
}

void VMemResFile::WriteResourceHandle(TbHandle resource) {
  VMemResEntry* entry = Writable() ? EntryOfHandle(resource) : nullptr;
  if (!entry) return;
  // Nothing is written to the image yet; the entry is only marked, and UpdateFile does the
  // writing.
  entry->length = TbGetHandleSize(resource);
  entry->state |= kStateOwned;
  fChanged = true;
}

void VMemResFile::SetResourceName(TbTypeCode type, int16_t id, const VString& name) {
  VMemResEntry* entry = Writable() ? Find(type, id) : nullptr;
  if (!entry) return;
  NameOf(&name, entry->name);
  fChanged = true;
}

// ---- the image ----

int16_t VMemResFile::UpdateFile() {
  if (!fOpen) return kMemResNotOpen;
  if (fReadOnly || !fChanged) return 0;
  std::vector<VMemResEntry*> entries;
  for (VMemResType* type : InOrder(fTypes, true)) {
    for (VMemResEntry* entry : InOrder(type->ids, true)) entries.push_back(entry);
  }
  int64_t total = kMemResHeaderSize;
  for (VMemResEntry* entry : entries) {
    // The handle's present size counts, as the caller may have resized it directly. The loop that
    // writes must choose the length in the same way, or it would run past the total. Two resources
    // of 5 and 8 bytes need 12 + 56 + 56 = 124.
    const int32_t length = entry->data && *entry->data ? TbGetHandleSize(entry->data) : entry->length;
    total += kMemResEntryHeadSize + Pad4(length);
  }
  if (total > INT32_MAX) return kMemResNoMemory;
  // Cleared memory makes the padding after each resource zero.
  TbHandle image = TbNewHandleClear(int32_t(total));
  if (!image) return kMemResNoMemory;

  // The new offsets are collected apart, so that a failure further down leaves the entries
  // pointing into the old image.
  std::vector<int32_t> offsets;
  offsets.reserve(entries.size());
  uint8_t* out = reinterpret_cast<uint8_t*>(*image);
  // The new image is built in separate memory because resources that were never loaded are still
  // copied from the old one, and in a different order.
  const uint8_t* old = Image();
  Put(out, fMagic);
  Put(out + 4, fVersion);
  Put(out + 8, int32_t(entries.size()));
  int32_t at = kMemResHeaderSize;
  for (VMemResEntry* entry : entries) {
    const bool fromHandle = entry->data && *entry->data;
    const int32_t length = fromHandle ? TbGetHandleSize(entry->data) : entry->length;
    Put(out + at, kMemResEntryMark);
    Put(out + at + 4, entry->type);
    std::memcpy(out + at + 8, entry->name, kMemResNameSize);
    Put(out + at + 40, length);
    Put(out + at + 44, entry->id);
    Put(out + at + 46, entry->flags);
    uint8_t* data = out + at + kMemResEntryHeadSize;
    // Data in a handle is in host order already, since GetResource converted it; only bytes taken
    // straight from a foreign image need converting.
    if (fromHandle) {
      std::memcpy(data, *entry->data, size_t(length));
    } else if (length > 0) {
      std::memcpy(data, old + entry->offset, size_t(length));
      if (fForeign) {
        const bool known = fConverter && (fConverter(kSwapToHost, entry->type, length, data) & 0xFF) == 1;
        if (!known) SwapToolboxResource(kSwapToHost, entry->type, length, data);
      }
    }
    offsets.push_back(at + kMemResEntryHeadSize);
    at += kMemResEntryHeadSize + Pad4(length);
  }

  // The new image takes the old one's place; then the entries point into it.
  TbSetHandleSize(fBlock, int32_t(total));
  if (TbMemError() != kTbNoErr) {
    TbDisposeHandle(image);
    return kMemResNoMemory;
  }
  std::memcpy(*fBlock, *image, size_t(total));
  TbDisposeHandle(image);
  for (size_t k = 0; k < entries.size(); ++k) {
    entries[k]->offset = offsets[k];
    if (entries[k]->data && *entries[k]->data) entries[k]->length = TbGetHandleSize(entries[k]->data);
  }
  fCount = int32_t(entries.size());
  fChanged = false;
  // Everything in the new image is in host order; if the flag stayed set, the next get would swap
  // the data a second time.
  fForeign = false;
  return 0;
}
