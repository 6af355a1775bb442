/*
 * Exercises the resource calls end to end on real files in a temporary folder: resources are added
 * to the current file, written by an update or a close, then read back through a fresh opening or
 * as raw bytes. Opening a file makes it current, and both additions and look-ups start from the
 * current file, so the order of openings decides what a test sees. The fixture's helpers note the
 * reference numbers they open and TearDown closes them, because the chain of open files and the
 * loading switch outlive a single test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/MemoryBudget.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResourceFork.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"

namespace {

constexpr TbTypeCode kTest = TbFourCC("Tst1");
constexpr TbTypeCode kOther = TbFourCC("Tst2");

// Needs a handle whose data is loaded: one fetched with loading off has a null master pointer. A
// loaded handle of size 0 gives an empty string.
std::string Bytes(TbHandle h) { return std::string(*h, size_t(TbGetHandleSize(h))); }

// An empty string copies nothing and yields a handle of size 0, which several tests use as a
// resource without data.
TbHandle HandleWith(const std::string& bytes) {
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

std::string PString(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// A file that cannot be opened reads as an empty vector, so callers check the size before they
// index.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary: it truncates any earlier file of that name and is flushed and closed
// when the statement ends, so the bytes are there for the next open.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ResourceFiles : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the files are closed while fFolder still exists. The
  // loop calls TbCloseResFile directly, because Close would erase from the vector being walked.
  void TearDown() override {
    TbSetResLoad(true);
    for (int16_t refNum : fOpened) TbCloseResFile(refNum);
    if (fSaved != -1) TbUseResFile(fSaved);
  }

  // The result of TbPathToFileSpec is not looked at: CreateAndOpen asks for a spec before its file
  // exists.
  TbFileSpec Spec(const std::string& name) {
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / name).c_str(), &spec);
    return spec;
  }

  // Returns -1 when the file is refused and notes only real reference numbers, so a failed open
  // leaves nothing for TearDown to close.
  int16_t Open(const std::string& name, int8_t permission = kTbFsRdWrPerm) {
    TbFileSpec spec = Spec(name);
    int16_t refNum = TbOpenResFileSpec(&spec, permission);
    if (refNum != -1) fOpened.push_back(refNum);
    return refNum;
  }

  // Uses EXPECT, since gtest's ASSERT macros return without a value and do not compile in a
  // function that returns one. A failed creation is reported here and the open is still tried.
  int16_t CreateAndOpen(const std::string& name) {
    TbFileSpec spec = Spec(name);
    TbCreateResFileSpec(&spec, 0, 0, 0);
    EXPECT_EQ(TbResError(), kTbNoErr) << name;
    return Open(name);
  }

  // Tests that close a file themselves go through here, so that TearDown does not close the same
  // number again.
  void Close(int16_t refNum) {
    TbCloseResFile(refNum);
    std::erase(fOpened, refNum);
  }

  // The resource goes into the current file, which is the one opened last unless TbUseResFile or a
  // close changed that. A failed ASSERT leaves only this helper, not the test that called it.
  void Add(const std::string& bytes, TbTypeCode type, int16_t id, const unsigned char* name = nullptr) {
    TbAddResource(HandleWith(bytes), type, id, name);
    ASSERT_EQ(TbResError(), kTbNoErr);
  }

  // A file holding one resource of each test type, for the damage cases.
  std::vector<uint8_t> SampleFile() {
    int16_t refNum = CreateAndOpen("sample.rsr");
    const unsigned char name[] = "\x04" "Name";
    Add("first", kTest, 1, name);
    Add("second", kOther, 2);
    Close(refNum);
    return ReadAll(fFolder / "sample.rsr");
  }

  TempFolder fFolder;
  std::vector<int16_t> fOpened;
  // Taken when the fixture is built, before the test opens anything; -1 means that no file was
  // current, and then there is nothing to restore.
  int16_t fSaved = TbCurResFile();
};

TEST_F(ResourceFiles, AFileCreatedFilledAndClosedReadsBackWhenReopened) {
  int16_t refNum = CreateAndOpen("Strings.rsr");
  ASSERT_NE(refNum, -1);
  EXPECT_EQ(TbCurResFile(), refNum);
  const unsigned char words[] = "\x05" "Words";
  TbAddResource(MakeStringList({"one", "two", "three"}), kTbTypeStringList, 128, words);
  Add("hello", kTbTypeText, 5);
  Add("", kTest, 1);
  TbHandle text = TbGet1Resource(kTbTypeText, 5);
  // The attributes are set before the close, so the checks after reopening show that they were
  // stored in the file and turned into the handle's own state bits.
  TbSetResAttrs(text, kTbResPurgeable | kTbResLocked);
  Close(refNum);

  // On disk the list's count is big-endian: it is the first resource of the data area.
  std::vector<uint8_t> file = ReadAll(fFolder / "Strings.rsr");
  // The checks below read up to index 261. The data area starts at 256 with the first resource's
  // four-byte length, so its contents begin at 260, where the list's two-byte count holds 0 and 3.
  ASSERT_GT(file.size(), 262u);
  EXPECT_EQ(file[3], 0);  // data offset 256
  EXPECT_EQ(file[2], 1);
  EXPECT_EQ(file[256 + 4], 0);
  EXPECT_EQ(file[256 + 5], 3);

  refNum = Open("Strings.rsr", kTbFsRdPerm);
  ASSERT_NE(refNum, -1) << TbResError();
  // Room for the longest Pascal string: one length byte and 255 characters.
  unsigned char s[256];
  struct Item {
    int16_t index;
    const char* text;
  };
  // String indexes start at 1. One past the last, zero and a negative index each give an empty
  // string, not the text left in the buffer by the item before.
  const Item kItems[] = {{1, "one"}, {2, "two"}, {3, "three"}, {4, ""}, {0, ""}, {-1, ""}};
  for (const auto& item : kItems) {
    TbGetIndString(s, 128, item.index);
    EXPECT_EQ(PString(s), item.text) << "item " << item.index;
  }
  // Names match without regard to case, while TbGetResInfo returns the name as it was stored.
  const unsigned char lower[] = "\x05" "words";
  TbHandle list = TbGetNamedResource(kTbTypeStringList, lower);
  ASSERT_NE(list, nullptr);
  int16_t id = 0;
  TbTypeCode type = 0;
  TbGetResInfo(list, &id, &type, s);
  EXPECT_EQ(id, 128);
  EXPECT_EQ(type, kTbTypeStringList);
  EXPECT_EQ(PString(s), "Words");
  EXPECT_TRUE(TbHGetState(list) & kTbHandleResource);
  EXPECT_EQ(TbHomeResFile(list), refNum);

  text = TbGetResource(kTbTypeText, 5);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Bytes(text), "hello");
  EXPECT_EQ(TbGetResAttrs(text), kTbResPurgeable | kTbResLocked);
  EXPECT_EQ(TbHGetState(text), kTbHandleResource | kTbHandleLocked | kTbHandlePurgeable);
  TbHandle empty = TbGetResource(kTest, 1);
  ASSERT_NE(empty, nullptr);
  // A resource without data still has a non-null master pointer, which sets it apart from one that
  // is not loaded.
  EXPECT_NE(*empty, nullptr);
  EXPECT_EQ(TbGetHandleSize(empty), 0);

  // Opened for reading only: nothing changes.
  TbAddResource(HandleWith("x"), kTest, 2, nullptr);
  EXPECT_EQ(TbResError(), kTbWrPermErr);
  TbChangedResource(text);
  EXPECT_EQ(TbResError(), kTbWrPermErr);
  TbRemoveResource(text);
  EXPECT_EQ(TbResError(), kTbWrPermErr);
}

TEST_F(ResourceFiles, ChangesRemovalsAndRenamingsAreWrittenByTheUpdate) {
  int16_t refNum = CreateAndOpen("Edit.rsr");
  Add("old text", kTbTypeText, 1);
  Add("doomed", kTest, 7);
  Add("plain", kTest, 8);
  // Puts the three resources on disk first, so the steps below edit a written file and not fresh
  // additions.
  TbUpdateResFile(refNum);
  ASSERT_EQ(TbResError(), kTbNoErr);

  TbHandle text = TbGetResource(kTbTypeText, 1);
  TbSetHandleSize(text, 8);
  std::memcpy(*text, "new text", 8);
  TbChangedResource(text);
  EXPECT_EQ(TbGetResAttrs(text) & kTbResChanged, kTbResChanged);
  TbReleaseResource(text);  // refused while changed: the change is not lost
  EXPECT_EQ(TbResError(), kTbResAttrErr);
  // Writes this one resource at once and clears its changed attribute, which is what held back the
  // release.
  TbWriteResource(text);
  EXPECT_EQ(TbGetResAttrs(text) & kTbResChanged, 0);

  TbHandle doomed = TbGetResource(kTest, 7);
  TbRemoveResource(doomed);
  ASSERT_EQ(TbResError(), kTbNoErr);
  EXPECT_FALSE(TbHGetState(doomed) & kTbHandleResource);
  EXPECT_EQ(Bytes(doomed), "doomed");  // the caller's now
  TbDisposeHandle(doomed);

  const unsigned char renamed[] = "\x07" "Renamed";
  // Moves id 8 to 9 and gives it a name. No update is called after this, so finding it under the
  // new name below shows that the close wrote the map.
  TbSetResInfo(TbGetResource(kTest, 8), 9, renamed);
  Close(refNum);

  refNum = Open("Edit.rsr");
  EXPECT_EQ(Bytes(TbGetResource(kTbTypeText, 1)), "new text");
  EXPECT_EQ(TbGetResource(kTest, 7), nullptr);
  EXPECT_EQ(TbResError(), kTbResNotFound);
  EXPECT_EQ(TbGetResource(kTest, 8), nullptr);
  TbHandle plain = TbGetNamedResource(kTest, renamed);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Bytes(plain), "plain");
  // Of ids 7 and 8, one was removed and the other is now 9, so a single resource of the type is
  // left.
  EXPECT_EQ(TbCount1Resources(kTest), 1);
}

TEST_F(ResourceFiles, ADamagedFileIsRefusedWithAnError) {
  const std::vector<uint8_t> good = SampleFile();
  // Stores the value big-endian, as the file does: the first byte takes the top eight bits (shift
  // 24), the fourth the lowest (shift 0).
  auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
  };
  // Bytes 4 to 7 of the header hold the map's offset. The damage functions get it as a number,
  // because some of them ruin those very bytes.
  const uint32_t mapOffset = (uint32_t(good[4]) << 24) | (uint32_t(good[5]) << 16) | (good[6] << 8) | good[7];
  struct Damage {
    const char* what;
    void (*apply)(std::vector<uint8_t>&, uint32_t map);
  };
  // Each entry breaks one thing in a fresh copy. Within the map, offset 24 holds the type list's
  // place, 26 the name list's, 28 the type count, and 30 the first eight-byte type entry, with its
  // resource count at 4 and its reference list's place at 6. The sample has two types, so the
  // references start at 30 + 2 * 8 = 46; there, 2 is the name's offset and 5 the top byte of the
  // data offset. Changing a high byte throws the value far out of range.
  const Damage kDamages[] = {
      {"empty", [](std::vector<uint8_t>& b, uint32_t) { b.clear(); }},
      {"a text file", [](std::vector<uint8_t>& b, uint32_t) { b.assign({'h', 'e', 'l', 'l', 'o', '\n'}); }},
      {"cut in the map", [](std::vector<uint8_t>& b, uint32_t map) { b.resize(map + 20); }},
      {"map past the end", [](std::vector<uint8_t>& b, uint32_t) { b[4] = 0x7F; }},
      {"data longer than the file", [](std::vector<uint8_t>& b, uint32_t) { b[8] = 0x7F; }},
      {"type list past the map", [](std::vector<uint8_t>& b, uint32_t map) { b[map + 24] = 0x7F; }},
      {"name list past the map", [](std::vector<uint8_t>& b, uint32_t map) { b[map + 26] = 0x7F; }},
      {"too many types", [](std::vector<uint8_t>& b, uint32_t map) { b[map + 28] = 0x40; }},
      {"too many resources", [](std::vector<uint8_t>& b, uint32_t map) { b[map + 30 + 4] = 0x40; }},
      {"reference list past the map", [](std::vector<uint8_t>& b, uint32_t map) { b[map + 30 + 6] = 0x7F; }},
      {"name past the map", [](std::vector<uint8_t>& b, uint32_t map) { b[map + 46 + 2] = 0x7F; }},
      {"data offset past the data", [](std::vector<uint8_t>& b, uint32_t map) { b[map + 46 + 5] = 0x7F; }},
  };
  const int16_t before = TbCurResFile();
  for (const auto& d : kDamages) {
    std::vector<uint8_t> bytes = good;
    d.apply(bytes, mapOffset);
    WriteAll(fFolder / "damaged.rsr", bytes);
    EXPECT_EQ(Open("damaged.rsr"), -1) << d.what;
    EXPECT_EQ(TbResError(), kTbMapReadErr) << d.what;
    // A refused file must not become current or stay in the chain.
    EXPECT_EQ(TbCurResFile(), before) << d.what;
  }

  // A length word that runs past the data area: the file opens, the resource does not load.
  std::vector<uint8_t> bytes = good;
  // Offset 256 is the length word of "first". The claimed 16777215 bytes go far beyond the file,
  // but "second" has its own offset in the map and still loads.
  put32(bytes, 256, 0x00FFFFFF);
  WriteAll(fFolder / "damaged.rsr", bytes);
  int16_t refNum = Open("damaged.rsr");
  ASSERT_NE(refNum, -1);
  EXPECT_EQ(TbGet1Resource(kTest, 1), nullptr);
  EXPECT_EQ(TbResError(), kTbMapReadErr);
  TbHandle second = TbGet1Resource(kOther, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Bytes(second), "second");
}

TEST_F(ResourceFiles, LookUpsSearchTheCurrentFileThenTheFilesOpenedBeforeIt) {
  int16_t a = CreateAndOpen("a.rsr");
  Add("A", kTest, 1);
  Add("only A", kTest, 2);
  int16_t b = CreateAndOpen("b.rsr");
  Add("B", kTest, 1);
  int16_t c = CreateAndOpen("c.rsr");
  Add("C", kTest, 1);
  Add("only C", kTest, 3);
  ASSERT_EQ(TbCurResFile(), c);

  EXPECT_EQ(Bytes(TbGetResource(kTest, 1)), "C");
  EXPECT_EQ(Bytes(TbGetResource(kTest, 2)), "only A");
  // From c the chain is c, b, a, with 2 + 1 + 2 resources of the type. Hidden duplicates of id 1
  // are counted too.
  EXPECT_EQ(TbCountResources(kTest), 5);
  // Indexes run through the chain in the same order: 1 and 2 are in c, and 3 is the first one in
  // b.
  EXPECT_EQ(Bytes(TbGetIndResource(kTest, 2)), "only C");
  EXPECT_EQ(Bytes(TbGetIndResource(kTest, 3)), "B");

  TbUseResFile(b);
  EXPECT_EQ(Bytes(TbGetResource(kTest, 1)), "B");
  EXPECT_EQ(Bytes(TbGetResource(kTest, 2)), "only A");
  EXPECT_EQ(TbGetResource(kTest, 3), nullptr);  // opened after the current file: not searched
  EXPECT_EQ(TbGet1Resource(kTest, 2), nullptr);
  EXPECT_EQ(TbCountResources(kTest), 3);
  EXPECT_EQ(TbCount1Resources(kTest), 1);

  // An unknown reference number is an error and leaves the current file as it was.
  TbUseResFile(12345);
  EXPECT_EQ(TbResError(), kTbResFNotFound);
  EXPECT_EQ(TbCurResFile(), b);

  // Closing the current file makes the one opened before it current.
  Close(b);
  EXPECT_EQ(TbCurResFile(), a);
  EXPECT_EQ(TbHomeResFile(TbGetResource(kTest, 1)), a);
  TbUseResFile(c);
  EXPECT_EQ(Bytes(TbGetResource(kTest, 1)), "C");
  // With b closed, the chain from c goes straight on to a: 2 + 2 resources.
  EXPECT_EQ(TbCountResources(kTest), 4);
}

TEST_F(ResourceFiles, TypesAndFreshIdsAreCountedAlongTheChain) {
  CreateAndOpen("under.rsr");
  Add("", kTest, 128);
  Add("", kTest, 129);
  CreateAndOpen("over.rsr");
  Add("", kTest, 130);
  Add("", kOther, 1);
  // Fresh ids are tried from 128 up. The current file holds only 130, so 128 is free in it; along
  // the chain 128, 129 and 130 are taken, which leaves 131.
  EXPECT_EQ(TbUnique1ID(kTest), 128);
  EXPECT_EQ(TbUniqueID(kTest), 131);
  EXPECT_EQ(TbCount1Types(), 2);
  TbTypeCode type = 1;
  TbGet1IndType(&type, 1);
  EXPECT_EQ(type, kTest);
  // The current file has two types, so the third index clears the result to 0 and reports an
  // error.
  TbGet1IndType(&type, 3);
  EXPECT_EQ(type, 0u);
  EXPECT_EQ(TbResError(), kTbResNotFound);
}

TEST_F(ResourceFiles, WithLoadingOffAHandleComesEmptyAndLoadsLater) {
  int16_t refNum = CreateAndOpen("load.rsr");
  Add("payload", kTest, 1);
  Close(refNum);
  Open("load.rsr");

  // The switch is turned back on right after the one call it is meant for, since it would affect
  // later fetches as well.
  TbSetResLoad(false);
  TbHandle h = TbGetResource(kTest, 1);
  TbSetResLoad(true);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(*h, nullptr);
  // The size comes from the file, as no data is in memory yet: "payload" has 7 bytes.
  EXPECT_EQ(TbSizeResource(h), 7);
  TbLoadResource(h);
  ASSERT_EQ(TbResError(), kTbNoErr);
  EXPECT_EQ(Bytes(h), "payload");

  // A purged resource comes back into the same handle.
  TbEmptyHandle(h);
  // The same handle has to return, because callers may still hold it from before the purge.
  EXPECT_EQ(TbGetResource(kTest, 1), h);
  EXPECT_EQ(Bytes(h), "payload");
}

TEST_F(ResourceFiles, ADetachedOrDisposedHandleIsNoLongerTheResources) {
  int16_t refNum = CreateAndOpen("detach.rsr");
  Add("data", kTest, 1);
  TbUpdateResFile(refNum);
  TbHandle h = TbGetResource(kTest, 1);
  // Makes the later handle purgeable, so the check after detaching shows that this bit is cleared
  // along with the resource bit. The release then drops the loaded copy, so that the next fetch
  // starts empty.
  TbSetResAttrs(h, kTbResPurgeable);
  TbReleaseResource(h);

  TbSetResLoad(false);
  TbHandle unloaded = TbGetResource(kTest, 1);
  TbSetResLoad(true);
  TbDetachResource(unloaded);
  ASSERT_EQ(TbResError(), kTbNoErr);
  EXPECT_EQ(Bytes(unloaded), "data");  // loaded before it was handed over
  EXPECT_EQ(TbHGetState(unloaded) & (kTbHandleResource | kTbHandlePurgeable), 0);
  EXPECT_EQ(TbHomeResFile(unloaded), -1);
  TbHandle again = TbGetResource(kTest, 1);
  EXPECT_NE(again, unloaded);
  TbDisposeHandle(unloaded);

  TbDisposeHandle(again);  // by mistake: the file must not hand the dead handle out
  // Not compared with the disposed handle, since the allocator may reuse its address; what counts
  // is that this one is live and holds the data.
  TbHandle fresh = TbGetResource(kTest, 1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(TbIsHandle(fresh));
  EXPECT_EQ(Bytes(fresh), "data");
}

TEST_F(ResourceFiles, DataIsConvertedIntoHostOrderAndBack) {
  int16_t refNum = CreateAndOpen("swap.rsr");
  // Swaps the two bytes of each 16-bit value and leaves an odd last byte alone. Returning 0 for
  // other types says they were not handled, which leaves them to the type converter.
  TbSetResFileSwapProc(refNum, [](uint8_t, TbTypeCode type, int32_t size, void* data) -> int32_t {
    if (type != kTest) return 0;
    auto* b = static_cast<uint8_t*>(data);
    for (int32_t i = 0; i + 1 < size; i += 2) std::swap(b[i], b[i + 1]);
    return 1;
  });
  // Static, because a lambda passed as a plain function pointer cannot capture a local variable.
  static int sTableCalls = 0;
  const TbTypeCode table[] = {kOther, 0};
  TbSetResourceTypeConverter(
      [](uint8_t direction, int16_t position, int32_t, void*) -> uint8_t {
        sTableCalls += position == 0 && direction <= 1;
        return 1;
      },
      table);
  const int16_t host[2] = {1, 2};
  Add(std::string(reinterpret_cast<const char*>(host), 4), kTest, 1);
  Add("xy", kOther, 1);
  Close(refNum);
  EXPECT_EQ(sTableCalls, 1);  // written

  std::vector<uint8_t> file = ReadAll(fFolder / "swap.rsr");
  // On a little-endian host the numbers 1 and 2 are 01 00 02 00 in memory and 00 01 00 02 in the
  // file. They start at 260, after the four-byte length at 256.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 260, file.begin() + 264), (std::vector<uint8_t>{0, 1, 0, 2}));

  refNum = Open("swap.rsr");
  TbHandle h = TbGetResource(kTest, 1);
  EXPECT_EQ(Bytes(h), std::string("\x00\x01\x00\x02", 4));  // no procedure on this opening: as in the file
  // Drops the unconverted copy, so that the next fetch reads the file again and passes through the
  // procedure set below.
  TbReleaseResource(h);
  TbSetResFileSwapProc(refNum, [](uint8_t, TbTypeCode type, int32_t size, void* data) -> int32_t {
    auto* b = static_cast<uint8_t*>(data);
    for (int32_t i = 0; type == kTest && i + 1 < size; i += 2) std::swap(b[i], b[i + 1]);
    return type == kTest;
  });
  h = TbGetResource(kTest, 1);
  int16_t read[2];
  std::memcpy(read, *h, 4);
  EXPECT_EQ(read[0], 1);
  EXPECT_EQ(read[1], 2);
  TbGetResource(kOther, 1);
  EXPECT_EQ(sTableCalls, 2);  // read
  // The converter belongs to no single file, so closing the files would not remove it for later
  // tests.
  TbSetResourceTypeConverter(nullptr, nullptr);
}

TEST_F(ResourceFiles, FilesOpenByMacRomanPathsMatchedWithoutRegardToCase) {
  const std::string path = fFolder / "Caf\x8E.rsr";  // e acute in Mac Roman
  // A Pascal string made by hand: the length goes into one byte, so the path must not exceed 255
  // bytes.
  std::string pstring = char(path.size()) + path;
  TbCreateResFile(reinterpret_cast<const unsigned char*>(pstring.data()));
  ASSERT_EQ(TbResError(), kTbNoErr);
  EXPECT_EQ(ReadAll(fFolder / "Caf\xC3\xA9.rsr").size(), size_t(256 + 30));  // UTF-8 on disk, an empty map
  TbCreateResFile(reinterpret_cast<const unsigned char*>(pstring.data()));
  EXPECT_EQ(TbResError(), kTbDupFNErr);

  const std::string upper = fFolder / "CAF\x83.RSR";  // E acute
  pstring = char(upper.size()) + upper;
  int16_t refNum = TbOpenResFile(reinterpret_cast<const unsigned char*>(pstring.data()));
  ASSERT_NE(refNum, -1) << TbResError();
  // This file was opened without the fixture's Open, so its number is noted by hand. The second
  // open returns the same number and must not be noted twice.
  fOpened.push_back(refNum);
  EXPECT_EQ(TbOpenResFile(reinterpret_cast<const unsigned char*>(pstring.data())), refNum);  // open already
  TbFileSpec spec = Spec("caf\xC3\xA9.rsr");
  int16_t found = 0;
  EXPECT_TRUE(TbFindOpenResFile(&spec, &found));
  EXPECT_EQ(found, refNum);
}

TEST_F(ResourceFiles, AResourceThatFindsNoRoomIsNotHandedOut) {
  int16_t refNum = CreateAndOpen("big.rsr");
  Add(std::string(100000, 'x'), kTest, 1);
  Close(refNum);
  Open("big.rsr");
  {
    // The file is open before the budget starts, so only the loading of the 100000 bytes meets the
    // limit of 1000. Once the budget's scope ends, the same request succeeds, so the failure left
    // nothing behind that blocks it.
    MemoryBudget budget(1000);
    EXPECT_EQ(TbGetResource(kTest, 1), nullptr);
    EXPECT_EQ(TbResError(), kTbMemFullErr);
  }
  TbHandle h = TbGetResource(kTest, 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(TbGetHandleSize(h), 100000);
}

}  // namespace
