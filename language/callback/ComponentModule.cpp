// Module: the reading of a component's description and id map. Every count is measured against
// what the block still holds before anything is sized by it.
#include "language/callback/ComponentModule.h"

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/StreamCodes.h"

namespace {

// Stored only from kScrambledModuleVersion on, and in clear: the scrambled stretch starts right
// after these longs.
constexpr int32_t kIgnoredWordsBeforeLists = 10;
// A 16-bit id, a 16-bit level and a 32-bit key: 2 + 2 + 4 bytes. It must match what ReadObjectList
// takes per object, since the count is checked with it.
constexpr int64_t kStoredObjectBytes = 8;
constexpr int64_t kStoredMapEntryBytes = 8;

// Any sixteen words and constant serve, as long as the reader and writer agree.
constexpr uint32_t kModuleScrambleTable[16] = {
    0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A, 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19,
    0xCBBB9D5D, 0x629A292A, 0x9159015A, 0x152FECD8, 0x67332667, 0x8EB44A87, 0xDB0C2E0D, 0x47B5481D,
};
constexpr uint32_t kModuleScrambleConstant = 0x5A3C96E1;

// Frees the working copy on each way out of ReadDescription. It is declared before the stream over
// that copy, so it is destroyed after it.
struct HandleRelease {
  TbHandle handle;
  ~HandleRelease() { TbDisposeHandle(handle); }
};

// Must be the first read of a block, as it consumes the opening byte. Any mark other than
// kModuleBigEndian means little-endian.
void SetOrderFromMark(VStream& stream) {
  const uint8_t mark = stream.GetByte();
  stream.SetByteOrder(mark == kModuleBigEndian ? kByteOrderBigEndian : kByteOrderLittleEndian, kByteOrderLittleEndian);
}

bool ReadObjectList(VStream& stream, std::vector<ObjetQ9>& list) {
  const int32_t count = stream.GetLong();
  // A block that ends before the count is taken as having no more lists, not as damaged.
  if (stream.GetError() != 0) return true;
  // Checked before the reserve: a count of 1000 needs 8000 bytes still unread, so a wild count
  // cannot cause a huge allocation.
  if (count < 0 || !stream.CanHold(count, kStoredObjectBytes)) return false;
  list.reserve(size_t(count));
  for (int32_t i = 0; i < count && stream.GetError() == 0; ++i) {
    ObjetQ9 object;
    object.id = stream.GetWord();
    object.level = stream.GetWord();
    const uint32_t key = uint32_t(stream.GetLong());
    // The key is read even when it is dropped for a read-only object, which keeps the next object
    // aligned.
    object.key = object.level == kModuleLevelReadOnly ? 0 : key;
    list.push_back(object);
  }
  return true;
}

// FNV-1a over the UTF-16 units of both texts.
void MixText(uint32_t& value, const VString& text) {
  for (int32_t i = 1; i <= text.GetLength(); ++i) {
    const char16_t c = text.GetUniChar(i);
    // Low byte first, then high byte, so the value does not depend on the machine's byte order.
    value = (value ^ uint32_t(c & 0xFF)) * 16777619u;
    value = (value ^ uint32_t(c >> 8)) * 16777619u;
  }
}

}  // namespace

int ModuleObjectListOf(TbTypeCode type) {
  if (type == TbFourCC("Stlx")) type = TbFourCC("Styl");
  for (int i = 0; i < kModuleObjectLists; ++i)
    if (kModuleObjectTypes[size_t(i)] == type) return i;
  return -1;
}

uint32_t ModuleScrambleValue(const VString& name, const VString& thirdText) {
  // The second text continues from the first one's value, so swapping the two calls would give
  // another mask and make stored lists unreadable.
  uint32_t value = 2166136261u;
  MixText(value, name);
  MixText(value, thirdText);
  return value;
}

void ScrambleModuleWords(uint8_t* bytes, int64_t length, uint32_t componentValue) {
  for (int64_t i = 0; i + 4 <= length; i += 4) {
    // The table repeats every 64 bytes: offset 64 is word 16 and uses entry 0 again.
    const uint32_t mask = componentValue ^ kModuleScrambleTable[(i / 4) % 16] ^ kModuleScrambleConstant;
    for (int b = 0; b < 4; ++b) bytes[i + b] ^= uint8_t(mask >> (8 * b));
  }
}

// The lists are unscrambled in a copy: the resource's own block stays as the structure holds it.
bool Module::ReadDescription(TbHandle resource) {
  if (!resource) return true;
  TbHandle block = resource;
  // If the copy were still the resource itself, the release below would dispose of the structure's
  // own block.
  if (TbHandToHand(&block) != 0 || !block || block == resource) return true;
  const HandleRelease release{block};
  VHandleStream stream(&block);
  if (stream.OpenReading() != 0) return true;
  SetOrderFromMark(stream);
  version = stream.GetWord();
  name.ReadFromStream(stream, 0);
  secondText.ReadFromStream(stream, 0);
  thirdText.ReadFromStream(stream, 0);
  fourthText.ReadFromStream(stream, 0);
  infoNumber = stream.GetLong();
  longText.ReadFromStream(stream, 0);
  seventhText.ReadFromStream(stream, 0);
  if (version >= kScrambledModuleVersion) {
    for (int32_t i = 0; i < kIgnoredWordsBeforeLists; ++i) stream.GetLong();
    // Name and third text are already read here, as the mask needs both. Everything from this
    // position to the block's end is unscrambled before the first list count is read.
    const int32_t at = stream.GetPos();
    const int32_t size = TbGetHandleSize(block);
    if (stream.GetError() == 0 && at >= 0 && at <= size)
      ScrambleModuleWords(reinterpret_cast<uint8_t*>(*block) + at, size - at, ModuleScrambleValue(name, thirdText));
  }
  bool fits = true;
  for (auto& list : objects)
    if (stream.GetError() == 0 && !ReadObjectList(stream, list)) fits = false;
  stream.CloseReading();
  return fits;
}

bool Module::ReadIdMap(TbHandle block) {
  if (!block) return true;
  VHandleStream stream(&block);
  if (stream.OpenReading() != 0) return true;
  SetOrderFromMark(stream);
  stream.GetWord();
  const int32_t count = stream.GetLong();
  if (stream.GetError() != 0) return true;
  if (count < 0 || !stream.CanHold(count, kStoredMapEntryBytes)) return false;
  // Filled aside and moved into idMap at the end, so a refused count leaves the map as it was.
  std::vector<ResIDMap> entries;
  entries.reserve(size_t(count));
  for (int32_t i = 0; i < count && stream.GetError() == 0; ++i) {
    uint8_t type[4] = {};
    int32_t four = 4;
    stream.GetData(type, &four);
    ResIDMap entry;
    // Built from raw bytes, first byte highest, whatever the block's byte order: 50 49 43 54 hex
    // gives 0x50494354, 'PICT'.
    entry.type = TbTypeCode(uint32_t(type[0]) << 24 | uint32_t(type[1]) << 16 | uint32_t(type[2]) << 8 | type[3]);
    entry.componentId = stream.GetWord();
    entry.databaseId = stream.GetWord();
    entries.push_back(entry);
  }
  stream.CloseReading();
  idMap = std::move(entries);
  return true;
}

const ObjetQ9* Module::FindObject(TbTypeCode type, int16_t id) const {
  const int list = ModuleObjectListOf(type);
  if (list < 0) return nullptr;
  // The first match wins if an id is listed twice. The pointer refers into the list and lasts only
  // until that list changes.
  for (const ObjetQ9& object : objects[size_t(list)])
    if (object.id == id) return &object;
  return nullptr;
}

int16_t Module::TranslateID(TbTypeCode type, int16_t id) const {
  if (!idMap) return id;
  for (const ResIDMap& entry : *idMap)
    if (entry.type == type && entry.componentId == id) return entry.databaseId;
  return id;
}
