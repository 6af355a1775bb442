/*
 * Checks reading and changing resources at three levels: the Tb porting functions, VMacResFile
 * over a file on disk, and VWinResFile over a loaded module. Two tests read a copy of the
 * program's client.rsr, while those that write start from a file of their own. Which resource file
 * is current is state outside the file objects, so several tests note it first and check that it
 * is the same afterwards. Handles from a file are not released here, whereas those from a module
 * are handed back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/streams/tests/FileFixture.h"
#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/streams/VWinResFile.h"

namespace {

constexpr TbTypeCode kStringList = TbFourCC("STR#");
constexpr TbTypeCode kFileMap = TbFourCC("FMAP");
constexpr TbTypeCode kData = TbFourCC("DATA");

class VResourceFileTest : public FileFixture {
 protected:
  // The client's resource image as the resource compiler wrote it, copied for the test.
  std::string CompiledImage() {
    // copy_file without options throws when the target exists, so a test can call this only once.
    const std::string image = HostGetProgramFolder() + "resources/client.rsr";
    std::filesystem::copy_file(image, Path("client.rsr"));
    return Path("client.rsr");
  }
  static std::string Utf8Text(const VString& text) { return Utf8(text); }
};

bool HoldsLong(const VArrayLong& array, TbTypeCode value) {
  for (int32_t i = 1; i <= array.GetCount(); ++i) {
    if (TbTypeCode(array.GetLong(i)) == value) return true;
  }
  return false;
}

TEST_F(VResourceFileTest, TheCompilersImageReadsBackThroughThePortingLayer) {
  const std::string image = CompiledImage();
  TbFileSpec spec;
  ASSERT_EQ(TbPathToFileSpec(image.c_str(), &spec), 0);
  // Opening makes the new file the current one, and TbCount1Types and TbGet1Resource take no file
  // argument but look in the current file. The old one is therefore noted before the open and set
  // again after the close.
  const int16_t saved = TbCurResFile();
  const int16_t refNum = TbOpenResFileSpec(&spec, kTbFsRdPerm);
  ASSERT_NE(refNum, -1) << TbResError();
  EXPECT_GT(TbCount1Types(), 0);
  TbHandle booleans = TbGet1Resource(kStringList, 9003);
  ASSERT_NE(booleans, nullptr);
  int16_t count = 0;
  std::memcpy(&count, *booleans, 2);
  EXPECT_EQ(count, 2) << "the count comes in host order";
  TbHandle map = TbGet1Resource(kFileMap, 128);
  ASSERT_NE(map, nullptr);
  std::memcpy(&count, *map, 2);
  EXPECT_EQ(count, 17) << "the file map converts on the way in";
  TbCloseResFile(refNum);
  TbUseResFile(saved);
}

TEST_F(VResourceFileTest, TheCompilersImageReadsBackThroughAMacResourceFile) {
  const std::string image = CompiledImage();
  const int16_t before = TbCurResFile();
  VMacResFile file(Text(image), false);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(TbCurResFile(), before) << "opening leaves the current file as it was";
  VStr<255> text;
  file.GetIndString(text, 9003, 2);
  EXPECT_EQ(Utf8Text(text), "True");
  file.GetIndString(text, 9003, 1);
  EXPECT_EQ(Utf8Text(text), "False");
  // text still holds "False" from the call before, so the empty result shows that a miss clears
  // the target instead of leaving it alone.
  file.GetIndString(text, 9003, 3);
  EXPECT_EQ(Utf8Text(text), "") << "beyond the count";
  file.GetIndString(text, 9003, 0);
  EXPECT_EQ(Utf8Text(text), "") << "no single string of that number";
  std::unique_ptr<VArrayString> keywords(file.NewStringList(10132));
  ASSERT_NE(keywords, nullptr);
  EXPECT_EQ(keywords->GetCount(), 18);
  EXPECT_EQ(Utf8Text(*keywords->GetElementString(3)), "word");
  std::unique_ptr<VArrayLong> types(file.GetResourceTypes());
  ASSERT_NE(types, nullptr);
  EXPECT_TRUE(HoldsLong(*types, kStringList));
  EXPECT_TRUE(HoldsLong(*types, kFileMap));
  // Starts as true so that the check below can only pass if GetResource writes the flag. False
  // means that the handle still belongs to the file, so nothing releases it here.
  bool owned = true;
  TbHandle map = file.GetResource(kFileMap, 128, &owned);
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(owned);
  const auto* data = static_cast<const uint8_t*>(file.LockResourceData(map));
  int16_t count = 0;
  std::memcpy(&count, data, 2);
  EXPECT_EQ(count, 17);
  file.UnlockResourceData(map);
  EXPECT_EQ(file.GetNamedResourceIDText(kStringList, Text("Boolean texts")), 9003);
  VStr<255> name;
  file.GetResourceName(name, kStringList, 9003);
  EXPECT_EQ(Utf8Text(name), "Boolean texts");
  EXPECT_TRUE(file.HasResource(kStringList, 9003));
  EXPECT_GT(file.GetResourceDataSize(kStringList, 9003), 2);
  EXPECT_EQ(TbCurResFile(), before) << "every operation leaves the current file as it was";
}

TEST_F(VResourceFileTest, NamesOfResourceFilesTakeTheSuffixInPlaceOfTheExtension) {
  struct Case { std::string text; std::string name; };
  // Only a dot after the last slash starts an extension, so /data.d/basename keeps its folder name
  // and gains the suffix. The result must fit a length byte: 251 characters plus the 4 of .RSR
  // make 255, while 252 would make 256, so that name is left as it was.
  const Case kCases[] = {
      {"/data/base.txt", "/data/base.RSR"},
      {"/data.d/basename", "/data.d/basename.RSR"},
      {"/data/b.c", "/data/b.RSR"},
      {std::string(252, 'n'), std::string(252, 'n')},
      {std::string(251, 'n'), std::string(251, 'n') + ".RSR"},
  };
  for (const Case& c : kCases) {
    unsigned char name[256];
    VMacResFile::MakeFileName(Text(c.text), name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), c.name) << c.text;
  }
}

TEST_F(VResourceFileTest, ResourcesAreAddedReplacedRemovedAndKept) {
  VFile path(Text(Path("kept.dat")), 0, 0, 0);
  const int16_t before = TbCurResFile();
  {
    // The block ends this object before the same path is opened again below, so what the second
    // object finds has to come from the file.
    VMacResFile file(path, true);
    ASSERT_TRUE(file.IsOpen());
    const int16_t first = file.AddResourceData(kData, 128, nullptr, "abc", 3);
    EXPECT_EQ(first, 128);
    VText name = Text("named");
    // The count stays 1 and the size goes from 3 to 4. The name given here is what the reopened
    // file is searched by.
    EXPECT_EQ(file.AddResourceData(kData, 128, &name, "wxyz", 4), 128) << "the same id replaces";
    EXPECT_EQ(file.CountResources(kData), 1);
    EXPECT_EQ(file.GetResourceDataSize(kData, 128), 4);
    // An id of -1 asks for a free one. Since -1 is also the answer of a failed add, the result is
    // checked against it as well as against the id already in use.
    const int16_t fresh = file.AddResourceData(kData, -1, nullptr, "q", 1);
    EXPECT_NE(fresh, -1);
    EXPECT_NE(fresh, 128);
    std::unique_ptr<VArrayWord> ids(file.GetResourceIDs(kData));
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->GetCount(), 2);
    std::unique_ptr<VArrayString> names(file.GetResourceNames(kData));
    ASSERT_NE(names, nullptr);
    // The resource under fresh has no name yet but still takes a place in the list, so names and
    // ids have the same count.
    EXPECT_EQ(names->GetCount(), 2);
    file.SetResourceName(kData, fresh, Text("renamed"));
    EXPECT_EQ(file.GetNamedResourceIDText(kData, Text("renamed")), fresh);
    EXPECT_TRUE(file.RemoveNamedResource(kData, Text("renamed")));
    EXPECT_FALSE(file.RemoveResource(kData, fresh));
    EXPECT_EQ(file.UpdateFile(), 0);
    EXPECT_EQ(TbCurResFile(), before);
  }
  VMacResFile again(path, false);
  ASSERT_TRUE(again.IsOpen());
  bool owned = false;
  TbHandle data = again.GetNamedResourceC(kData, "named", &owned);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(again.LockResourceData(data)), 4), "wxyz");
  again.UnlockResourceData(data);
  EXPECT_TRUE(again.RemoveAllResources(kData));
  EXPECT_EQ(again.CountResources(kData), 0);
}

TEST_F(VResourceFileTest, StringListsAndReferences) {
  VFile path(Text(Path("strings")), 0, 0, 0);
  VMacResFile file(path, true);
  ASSERT_TRUE(file.IsOpen());
  VArrayString strings(0);
  for (const char* s : {"one", "two", "three"}) strings.AppendString(Text(s), false);
  EXPECT_EQ(file.SetStringList(strings, 5, nullptr, kStringList), 5);
  VArrayString back(0);
  file.GetStringList(5, back);
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(Utf8Text(*back.GetElementString(3)), "three");
  ASSERT_EQ(file.AddResourceData(TbFourCC("STR "), 5, nullptr, "\x06single", 7), 5);
  struct Case { const char* reference; const char* text; };
  // ":5,3" is item 3 of string list 5, and ":5" is the single string 5. Text without the colon
  // stands for itself, and so does ":x", where no number follows the colon. A well-formed
  // reference that finds nothing, such as ":5,9" in a list of three, gives an empty text.
  const Case kCases[] = {{":5,3", "three"}, {":5", "single"}, {"plain", "plain"}, {":5,9", ""}, {":x", ":x"}};
  for (const Case& c : kCases) {
    VStr<255> text;
    file.GetStringReference(text, Text(c.reference));
    EXPECT_EQ(Utf8Text(text), c.text) << c.reference;
  }
  // A list that does not exist gives null, not an empty array, so callers must test the pointer.
  EXPECT_EQ(file.NewStringList(77), nullptr);
  file.EndUse();  // without BeginUse nothing changes
  const int16_t before = TbCurResFile();
  file.BeginUse();
  EXPECT_EQ(TbCurResFile(), file.GetRefNum());
  file.EndUse();
  EXPECT_EQ(TbCurResFile(), before);
}

// A list's count is outside input: only the items the data holds whole are taken, however many it
// announces, and the list is read in one walk (a 32,767-item count over a few bytes once took
// seconds of empty strings).
TEST_F(VResourceFileTest, AStringListTakesOnlyTheItemsItsDataHolds) {
  VFile path(Text(Path("damaged")), 0, 0, 0);
  VMacResFile file(path, true);
  ASSERT_TRUE(file.IsOpen());
  struct Case { const char* what; std::string data; std::vector<std::string> items; };
  // The count is the first two bytes, low byte first: FF 7F is 32767 and FE FF is -2, which gives
  // no items. In the cut case 3 items are announced, but after "one" the next length says 5 with
  // only 2 characters left, so the reading stops there. The explicit string lengths keep the zero
  // bytes in.
  const Case kCases[] = {
      {"a count far beyond the data", std::string("\xFF\x7F", 2) + "\3one\3two", {"one", "two"}},
      {"a last item cut short", std::string("\3\0", 2) + "\3one\5tw", {"one"}},
      {"a count below the items", std::string("\1\0", 2) + "\3one\3two", {"one"}},
      {"a negative count", std::string("\xFE\xFF", 2) + "\3one", {}},
      {"no count at all", std::string("\3", 1), {}},
  };
  int16_t id = 700;
  for (const Case& c : kCases) {
    ASSERT_EQ(file.AddResourceData(kStringList, id, nullptr, c.data.data(), int32_t(c.data.size())), id);
    VArrayString back(0);
    file.GetStringList(id, back);
    ASSERT_EQ(back.GetCount(), int32_t(c.items.size())) << c.what;
    for (size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(Utf8Text(*back.GetElementString(int32_t(i) + 1)), c.items[i]) << c.what;
    }
    ++id;
  }
}

TEST_F(VResourceFileTest, AFileThatIsNotOpenAnswersNeutrally) {
  VMacResFile closed(Text(Path("missing/none")), false);
  EXPECT_FALSE(closed.IsOpen());
  bool owned = true;
  EXPECT_EQ(closed.GetResource(kData, 1, &owned), nullptr);
  EXPECT_EQ(closed.AddResourceData(kData, 1, nullptr, "x", 1), -1);
  EXPECT_EQ(closed.UpdateFile(), kResourceFileNotOpen);
  EXPECT_EQ(closed.CountResources(kData), 0);
  EXPECT_EQ(closed.GetResourceTypes(), nullptr);
  VStr<255> text;
  closed.GetIndString(text, 9003, 1);
  EXPECT_EQ(text.GetLength(), 0);
}

TEST_F(VResourceFileTest, TheProgramsModuleIsReadByName) {
  VWinResFile module;
  ASSERT_TRUE(module.IsOpen());
  EXPECT_TRUE(module.UsesAnsiText());
  bool owned = false;
  // "#9003" is the Windows way of writing a numeric resource id as a name.
  TbHandle booleans = module.GetNamedResourceC(kStringList, "#9003", &owned);
  ASSERT_NE(booleans, nullptr);
  // Unlike the handle from VMacResFile, this one is the caller's to give back through
  // ReleaseResourceHandle.
  EXPECT_TRUE(owned);
  const auto* data = static_cast<const uint8_t*>(module.LockResourceData(booleans));
  ASSERT_NE(data, nullptr);
  int16_t count = 0;
  std::memcpy(&count, data, 2);
  EXPECT_EQ(count, 2);
  // The 2-byte count, then "False" and "True" with a length byte each, make 13 bytes.
  EXPECT_EQ(module.GetResourceSize(booleans), 2 + 6 + 5);
  // The copy is an ordinary handle of the caller's, freed with TbDisposeHandle, and taking it
  // leaves booleans still to be released.
  TbHandle copy = module.DetachResourceCopy(booleans);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(TbGetHandleSize(copy), 13);
  TbDisposeHandle(copy);
  module.ReleaseResourceHandle(booleans);

  TbHandle named = module.GetResourceByText(kStringList, Text("Boolean texts"), &owned);
  ASSERT_NE(named, nullptr);
  module.ReleaseResourceHandle(named);
  std::unique_ptr<VArrayString> names(module.GetResourceNames(kStringList));
  ASSERT_NE(names, nullptr);
  bool found = false;
  for (int32_t i = 1; i <= names->GetCount(); ++i) found |= Utf8Text(*names->GetElementString(i)) == "Boolean texts";
  EXPECT_TRUE(found);
  VStr<255> text;
  module.GetIndString(text, 9003, 2);
  EXPECT_EQ(Utf8Text(text), "") << "no resource is found by number alone";
  EXPECT_EQ(module.AddResourceData(kData, 1, nullptr, "x", 1), -1);
  EXPECT_FALSE(module.RemoveResource(kStringList, 9003));
  EXPECT_EQ(module.UpdateFile(), -2);
  EXPECT_GT(module.CountResources(kStringList), 0);
}

TEST_F(VResourceFileTest, WindowsTypeNamesAndModulesThatCannotBeLoaded) {
  // Room for an underscore, four characters and the terminator. The underscore goes before 8BIM,
  // which starts with a digit, and TypeOfWinResourceName takes it off again; STR# passes
  // unchanged.
  char name[6];
  WinResourceTypeName(TbFourCC("8BIM"), name);
  EXPECT_STREQ(name, "_8BIM");
  EXPECT_EQ(TypeOfWinResourceName(name), TbFourCC("8BIM"));
  WinResourceTypeName(TbFourCC("STR#"), name);
  EXPECT_STREQ(name, "STR#");
  EXPECT_EQ(TypeOfWinResourceNumber(0xFFFF), TbTypeCode(-1));
  VWinResFile missing(Text("no-such-library.dll"));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.CountResources(kStringList), 0);
  bool owned = false;
  EXPECT_EQ(missing.GetNamedResourceC(kStringList, "#1", &owned), nullptr);
  EXPECT_EQ(missing.GetResourceTypes(), nullptr);
}

}  // namespace

namespace {

TEST_F(VResourceFileTest, TextsComeFromTheirResources) {
  VFile path(Text(Path("texts")), 0, 0, 0);
  VMacResFile file(path, true);
  ASSERT_TRUE(file.IsOpen());
  ASSERT_EQ(file.AddResourceData(TbFourCC("STR "), 7, nullptr, "\x05hello", 6), 7);
  VText name = Text("Body");
  ASSERT_EQ(file.AddResourceData(TbFourCC("TEXT"), 8, &name, "line one\rline two", 17), 8);
  VStr<255> text;
  text.FromStrResource(file, 7, nullptr);
  EXPECT_EQ(Utf8Text(text), "hello");
  VText body;
  // With id 0 and a name given, the resource is found by its name, although it was stored under id
  // 8.
  body.FromTextResource(file, 0, &name);
  EXPECT_EQ(body.GetLength(), 17);
  text.FromStrResource(file, 99, nullptr);
  EXPECT_EQ(text.GetLength(), 0);
}

}  // namespace
