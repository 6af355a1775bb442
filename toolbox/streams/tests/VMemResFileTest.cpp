/*
 * Checks a resource file kept in a memory handle: its image format, its lookups and the ownership
 * of the data handles it gives out. Opening parses an existing image or starts a new one, gets
 * load data, and an update writes the resources back into the block. Some images are built by hand
 * with Header and PutEntry, so that parsing is checked independently of the writing code. A
 * changed file also writes itself when destroyed, so its block has to outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/porting/TbByteSwap.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/streams/VMemResFile.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VStrInMem.h"

namespace {

const TbTypeCode kData = TbFourCC("DATA");

// Takes a copy, so the bytes stay valid when the block is resized or rewritten later.
std::vector<uint8_t> BytesOf(TbHandle h) {
  const auto* p = reinterpret_cast<const uint8_t*>(*h);
  return std::vector<uint8_t>(p, p + TbGetHandleSize(h));
}

// Reads in host order; memcpy avoids any demand on the alignment of the offset.
uint32_t Long(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// An image entry written by hand: mark, type, name, length, id, flags, data padded to 4.
void PutEntry(std::vector<uint8_t>& image, TbTypeCode type, int16_t id, const std::string& name,
              const std::vector<uint8_t>& data, bool foreign) {
  // Only the numeric fields are reversed for a foreign image. The name and the data go in as
  // given, so the caller supplies data already in the foreign order.
  auto put32 = [&](uint32_t v) {
    if (foreign) TbSwapLong(&v);
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    image.insert(image.end(), p, p + 4);
  };
  put32(kMemResEntryMark);
  put32(type);
  // The name slot holds a length byte and up to 31 characters, so a longer name must not be
  // passed. With mark, type, length, id and two flag bytes, an entry's fixed part is 4 + 4 + 32 +
  // 4 + 2 + 2 = 48 bytes.
  std::vector<uint8_t> slot(32, 0);
  slot[0] = uint8_t(name.size());
  std::memcpy(slot.data() + 1, name.data(), name.size());
  image.insert(image.end(), slot.begin(), slot.end());
  put32(uint32_t(data.size()));
  int16_t word = id;
  if (foreign) TbSwapShort(&word);
  const auto* w = reinterpret_cast<const uint8_t*>(&word);
  image.insert(image.end(), w, w + 2);
  image.push_back(0);
  image.push_back(0);
  // The length field above counts only the real data, and the padding is nonzero so that it would
  // show if it were taken for data. Padding by the image's total size works because the header and
  // each finished entry are multiples of 4.
  image.insert(image.end(), data.begin(), data.end());
  while (image.size() % 4) image.push_back(0xEE);
}

std::vector<uint8_t> Header(int32_t count, bool foreign) {
  uint32_t words[3] = {kMemResMagic, kMemResVersion, uint32_t(count)};
  if (foreign) TbSwapLongs(words, 3);
  const auto* p = reinterpret_cast<const uint8_t*>(words);
  return std::vector<uint8_t>(p, p + 12);
}

TbHandle HandleOf(const std::vector<uint8_t>& bytes) {
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

std::string Text(TbHandle h) { return h ? std::string(*h, size_t(TbGetHandleSize(h))) : std::string(); }

// Disposes of the kept handles in TearDown. That runs after the local file objects of a test body
// are gone, which matters because a changed file still writes to its block in its destructor.
class VMemResFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (TbHandle h : handles) TbDisposeHandle(h);
  }
  TbHandle Keep(TbHandle h) {
    handles.push_back(h);
    return h;
  }
  std::vector<TbHandle> handles;
};

TEST_F(VMemResFileTest, AnEmptyFileUpdatesToItsTwelveByteHeader) {
  TbHandle block = Keep(TbNewHandle(0));
  {
    // Passing true starts a new file in the empty block. It counts as changed from the outset, so
    // the update writes a header even without resources.
    VMemResFile file(block, true);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.IsChanged());
    EXPECT_EQ(file.UpdateFile(), 0);
  }
  const std::vector<uint8_t> image = BytesOf(block);
  ASSERT_EQ(image.size(), 12u);
  EXPECT_EQ(Long(image, 0), kMemResMagic);
  EXPECT_EQ(Long(image, 4), kMemResVersion);
  EXPECT_EQ(Long(image, 8), 0u);
}

TEST_F(VMemResFileTest, ResourcesSurviveAnUpdateAndAReparse) {
  TbHandle block = Keep(TbNewHandle(0));
  {
    VMemResFile file(block, true);
    VStr<255> name;
    name.FromCString("First", kCharSetMac);
    EXPECT_EQ(file.AddResourceData(kData, 5, &name, "hello", 5), 5);
    EXPECT_EQ(file.AddResourceData(kData, 2, nullptr, "ab", 2), 2);
    EXPECT_EQ(file.AddResourceData(TbFourCC("AAAA"), 1, nullptr, "x", 1), 1);
  }  // a changed file updates itself when it goes
  const std::vector<uint8_t> image = BytesOf(block);
  EXPECT_EQ(Long(image, 8), 3u);
  // Offset 16 is the type of the first entry: 12 bytes of header and 4 of entry mark come before
  // it.
  EXPECT_EQ(Long(image, 16), kData) << "the highest type first";
  // The five bytes of "hello" are padded to 8, and "ab" and "x" to 4 each, which makes 172 bytes
  // in all.
  EXPECT_EQ(image.size(), 12u + (48 + 8) + (48 + 4) + (48 + 4));

  VMemResFile file(block, false);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_FALSE(file.IsChanged());
  EXPECT_EQ(file.CountResources(kData), 2);
  EXPECT_EQ(Text(file.GetResource(kData, 5, nullptr)), "hello");
  EXPECT_EQ(file.GetIndexedResourceID(kData, 1), 2) << "ascending ids";
  // Indexes start at 1 and two resources exist, so 3 is out of range and gives -1.
  EXPECT_EQ(file.GetIndexedResourceID(kData, 3), -1);
  VStr<255> name;
  file.GetResourceName(name, kData, 5);
  EXPECT_EQ(name.CompareCString("First", kCharSetMac), 0);
  EXPECT_EQ(file.GetNamedResourceIDC(kData, "First"), 5);
  // The caller owns the returned array and deletes it. Its types ascend, the reverse of their
  // order in the image.
  VArrayLong* types = file.GetResourceTypes();
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->GetLong(1), int32_t(TbFourCC("AAAA")));
  EXPECT_EQ(types->GetLong(2), int32_t(kData));
  delete types;
}

TEST_F(VMemResFileTest, AForeignImageIsReversedAndConvertedOnFirstGet) {
  std::vector<uint8_t> image = Header(2, true);
  // These eight bytes are the longs 1 and 2 with the highest byte first. The second resource has 3
  // bytes, too few for a long, so the converter leaves it as it is.
  PutEntry(image, kData, 7, "seven", {0, 0, 0, 1, 0, 0, 0, 2}, true);
  PutEntry(image, kData, 8, "", {1, 2, 3}, true);
  TbHandle block = Keep(HandleOf(image));
  VMemResFile file(block, false);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_TRUE(file.IsForeign());
  EXPECT_EQ(file.GetResourceDataSize(kData, 7), 8);
  // The converter of the test swaps the longs of its type, as a plug-in's would.
  file.SetConverter([](uint8_t, TbTypeCode type, int32_t size, void* data) -> int32_t {
    if (type != TbFourCC("DATA")) return 0;
    TbSwapLongs(data, size / 4);
    return 1;
  });
  TbHandle seven = file.GetResource(kData, 7, nullptr);
  ASSERT_NE(seven, nullptr);
  uint32_t values[2];
  std::memcpy(values, *seven, 8);
  EXPECT_EQ(values[0], 1u);
  EXPECT_EQ(values[1], 2u);
  file.ReleaseResourceHandle(seven);
  EXPECT_EQ(file.UpdateFile(), 0) << "unchanged: nothing to write";
  // Marking one resource as written makes the file changed, so the update now rewrites the whole
  // image and not just that resource.
  file.WriteResourceHandle(file.GetResource(kData, 8, nullptr));
  EXPECT_EQ(file.UpdateFile(), 0);
  EXPECT_FALSE(file.IsForeign()) << "the new image is in host order";
  const std::vector<uint8_t> after = BytesOf(block);
  EXPECT_EQ(Long(after, 0), kMemResMagic);
  VMemResFile again(block, false);
  EXPECT_FALSE(again.IsForeign());
  // Resource 7 was released before the update and never marked as written, yet it must be stored
  // in host order: the new image is no longer foreign, so a later reader would not convert it.
  // This second file has no converter at all.
  TbHandle reread = again.GetResource(kData, 7, nullptr);
  std::memcpy(values, *reread, 8);
  EXPECT_EQ(values[0], 1u) << "written converted";
}

TEST_F(VMemResFileTest, DamagedImagesStopWhereTheyStopMakingSense) {
  // The count of 4 is used up by the unmarked bytes and the three entries, since a skipped step
  // counts like an entry.
  std::vector<uint8_t> image = Header(4, false);
  image.insert(image.end(), {9, 9, 9, 9});  // no mark: 4 bytes skipped, one step
  PutEntry(image, kData, 1, "", {'o', 'k'}, false);
  PutEntry(image, kData, 1, "", {'d', 'u', 'p'}, false);  // a duplicate is dropped
  PutEntry(image, kData, 2, "", std::vector<uint8_t>(16, 'z'), false);
  // The last entry promises 16 bytes of data but only 8 remain, so it must be left out and not
  // read beyond the block.
  image.resize(image.size() - 8);  // its data reaches past the block
  TbHandle block = Keep(HandleOf(image));
  VMemResFile file(block, false);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.CountResources(kData), 1);
  EXPECT_EQ(Text(file.GetResource(kData, 1, nullptr)), "ok");
  EXPECT_FALSE(file.HasResource(kData, 2));

  // Long enough for a header but without the magic number. The file stays closed, and the calls
  // below answer failure values.
  TbHandle junk = Keep(HandleOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  VMemResFile notOne(junk, false);
  EXPECT_FALSE(notOne.IsOpen());
  EXPECT_EQ(notOne.UpdateFile(), kMemResNotOpen);
  EXPECT_EQ(notOne.GetResource(kData, 1, nullptr), nullptr);
  EXPECT_EQ(notOne.AddResourceData(kData, 1, nullptr, "x", 1), -1);
}

TEST_F(VMemResFileTest, AnIdAlreadyTakenGetsAFreshOne) {
  TbHandle block = Keep(TbNewHandle(0));
  VMemResFile file(block, true);
  EXPECT_EQ(file.GetUniqueID(kData), 1) << "no types at all";
  ASSERT_EQ(file.AddResourceData(kData, 10, nullptr, "a", 1), 10);
  // The taken id is not overwritten. The new resource gets another one between 1 and 32000, so
  // callers have to use the returned id and not the one they passed.
  const int16_t fresh = file.AddResourceData(kData, 10, nullptr, "b", 1);
  EXPECT_NE(fresh, 10);
  EXPECT_GE(fresh, 1);
  EXPECT_LE(fresh, 32000);
  EXPECT_EQ(Text(file.GetResource(kData, 10, nullptr)), "a");
}

TEST_F(VMemResFileTest, GetUniqueIDEndsWhenEveryIdIsTaken) {
  TbHandle block = Keep(TbNewHandle(0));
  VMemResFile file(block, true);
  std::vector<int16_t> ids(32000);
  std::iota(ids.begin(), ids.end(), int16_t(1));
  // Adding the ids in ascending order would turn an unbalanced tree into a chain 32000 deep. The
  // fixed seed keeps the order the same from run to run.
  std::shuffle(ids.begin(), ids.end(), std::mt19937(7));  // a tree of reasonable depth
  for (int16_t id : ids) {
    // Leaves exactly one id free, so the search has to find it among 31999 taken ones, and has to
    // give up with -1 once it is taken too.
    if (id == 31999) continue;
    ASSERT_EQ(file.AddResourceData(kData, id, nullptr, nullptr, 0), id);
  }
  EXPECT_EQ(file.GetUniqueID(kData), 31999) << "the last free one";
  ASSERT_EQ(file.AddResourceData(kData, 31999, nullptr, nullptr, 0), 31999);
  EXPECT_EQ(file.GetUniqueID(kData), -1);
  EXPECT_EQ(file.AddResourceData(kData, -1, nullptr, "x", 1), -1);
}

TEST_F(VMemResFileTest, DataStaysLoadedWhileItIsInUse) {
  std::vector<uint8_t> image = Header(1, false);
  PutEntry(image, kData, 3, "", {'d', 'a', 't', 'a'}, false);
  TbHandle block = Keep(HandleOf(image));
  VMemResFile file(block, false);
  TbHandle first = file.GetResource(kData, 3, nullptr);
  // A second get answers the same handle and counts another use, so two releases are needed before
  // the data is freed.
  EXPECT_EQ(file.GetResource(kData, 3, nullptr), first);
  file.ReleaseResourceHandle(first);
  EXPECT_EQ(file.GetResourceIDOfHandle(first), 3) << "one use left";
  file.ReleaseResourceHandle(first);
  EXPECT_EQ(file.GetResourceIDOfHandle(first), -1) << "freed with the last use";

  TbHandle changed = file.GetResource(kData, 3, nullptr);
  // Marking the data as written makes it the file's own. The image may no longer match it, so the
  // last release must keep it in memory.
  file.WriteResourceHandle(changed);
  file.ReleaseResourceHandle(changed);
  EXPECT_TRUE(file.HasResource(kData, 3));
  EXPECT_EQ(Text(file.GetResource(kData, 3, nullptr)), "data") << "owned data is kept";
}

TEST_F(VMemResFileTest, ARemovedResourceLeavesNothingReachable) {
  TbHandle block = Keep(TbNewHandle(0));
  VMemResFile file(block, true);
  ASSERT_EQ(file.AddResourceData(kData, 1, nullptr, "one", 3), 1);
  TbHandle h = file.GetResource(kData, 1, nullptr);
  ASSERT_TRUE(file.RemoveResource(kData, 1));
  EXPECT_EQ(file.GetResourceIDOfHandle(h), -1);
  file.ReleaseResourceHandle(h);  // a handle of a removed resource is not the file's any more
  // The type disappears with its last resource, and the list of types is then a null pointer, not
  // an empty array.
  EXPECT_EQ(file.CountTypes(), 0);
  EXPECT_EQ(file.GetResourceTypes(), nullptr);
  EXPECT_TRUE(file.RemoveAllResources(kData)) << "an absent type";
}

TEST_F(VMemResFileTest, TheNameSearchTakesTheNodeThenLowerThenHigherIds) {
  TbHandle block = Keep(TbNewHandle(0));
  VMemResFile file(block, true);
  VStr<255> same;
  same.FromCString("twin", kCharSetMac);
  // The order of adding shapes the tree: 50 becomes the root, with 70 above it and 30 below.
  for (int16_t id : {50, 70, 30}) ASSERT_EQ(file.AddResourceData(kData, id, &same, "t", 1), id);
  EXPECT_EQ(file.GetNamedResourceIDText(kData, same), 50) << "the root";
  ASSERT_TRUE(file.RemoveResource(kData, 50));
  EXPECT_EQ(file.GetNamedResourceIDText(kData, same), 70) << "70 took the root's place";
  VStr<255> longName;
  longName.FromCString("a name of forty characters, far too long", kCharSetMac);
  ASSERT_EQ(file.AddResourceData(kData, 1, &longName, "l", 1), 1);
  VStr<255> stored;
  file.GetResourceName(stored, kData, 1);
  // The 40 characters are cut to 31, the most that fit beside the length byte in the 32-byte name
  // slot.
  EXPECT_EQ(stored.GetLength(), 31);
}

TEST_F(VMemResFileTest, DetachingOwnedDataAnswersACopy) {
  TbHandle block = Keep(TbNewHandle(0));
  VMemResFile file(block, true);
  ASSERT_EQ(file.AddResourceData(kData, 1, nullptr, "mine", 4), 1);
  TbHandle h = file.GetResource(kData, 1, nullptr);
  // The file still needs its own data for the update, so the caller gets a separate handle and
  // must dispose of it.
  TbHandle copy = Keep(file.DetachResourceCopy(h));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, h);
  EXPECT_EQ(Text(copy), "mine");
  EXPECT_EQ(file.UpdateFile(), 0);
  VMemResFile again(block, false);
  TbHandle fromImage = again.GetResource(kData, 1, nullptr);
  // Data that came from the image can be read again, so the file gives up the loaded handle
  // itself. Keep takes it over, and the next get loads a new one.
  EXPECT_EQ(Keep(again.DetachResourceCopy(fromImage)), fromImage) << "image data: the handle itself";
  EXPECT_EQ(Text(again.GetResource(kData, 1, nullptr)), "mine") << "read from the image again";
}

TEST_F(VMemResFileTest, TheReadOnlyViewChangesNothing) {
  std::vector<uint8_t> image = Header(1, false);
  PutEntry(image, kData, 4, "", {'r'}, false);
  // This constructor takes a plain pointer and a size. The vector is declared first, so it
  // outlives the file that looks into it.
  VMemResFile file(image.data(), int32_t(image.size()));
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(Text(file.GetResource(kData, 4, nullptr)), "r");
  EXPECT_EQ(file.AddResourceData(kData, 5, nullptr, "x", 1), -1);
  EXPECT_FALSE(file.RemoveResource(kData, 4));
  EXPECT_EQ(file.UpdateFile(), 0);
}

}  // namespace
