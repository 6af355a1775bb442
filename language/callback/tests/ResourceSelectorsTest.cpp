/*
 * Drives the resource selectors through an EngineBlock and compares the answers with what the
 * resource calls report directly. Each test starts with two open structure files, the second of
 * them current, so that work on the first shows whether the current file is put back. Most
 * requests go through the dispatcher with the selector negated, some call the handlers directly,
 * and the last two tests go through a plug-in's entry. The block's slots change meaning with the
 * selector, and the recorded structure file and server mode are shared by the whole program, so
 * tests that change them depend on the order of setting and resetting.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "language/callback/EngineCallBack.h"
#include "language/callback/ResourceSelectors.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/EngineResourceHandlers.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

const TbTypeCode kForm = TbFourCC("FOQ9");

// Holds two structure files in a temporary folder. The tests refer to them by number, and any
// further file a test leaves open is closed in TearDown.
class ResourceSelectors : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec((folder / "one.q9b").c_str(), &spec);
    one = CreatePseudoResFile(&spec, kStructureCreator, kPseudoResFileTypeStructure);
    TbPathToFileSpec((folder / "two.q9b").c_str(), &spec);
    // Creating a file makes it the current one, so after this line the current file is two.
    // Several tests count on that order.
    two = CreatePseudoResFile(&spec, kStructureCreator, kPseudoResFileTypeStructure);
    ASSERT_GT(one, 0);
    ASSERT_GT(two, 0);
  }
  void TearDown() override {
    // Files are closed from the end of the list until it is empty. The loop relies on Close taking
    // the file out of the list. It also closes files a test opened itself, such as the last
    // structure of the companion test.
    while (gAllPseudoResFiles->GetCount() > 0) {
      static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(gAllPseudoResFiles->GetCount() - 1))->Close(false);
    }
  }
  // The common form of a request: file number in table, resource type in first, resource number in
  // second. An id of 0 is used where the name, a handle or a new number is to identify the
  // resource.
  EngineBlock Block(int16_t file, TbTypeCode type = kForm, int16_t id = 0) {
    EngineBlock block;
    block.table = file;
    block.first = intptr_t(type);
    block.second = id;
    return block;
  }
  // Writes a counted string, with the length in byte 0, so a name may have at most 255 characters.
  static void SetName(EngineBlock& block, const std::string& name) {
    block.text[0] = uint8_t(name.size());
    std::memcpy(block.text + 1, name.data(), name.size());
  }
  // Makes a handle of exactly the text's size without a closing zero, so the sizes answered later
  // equal the number of characters. Handles added to a file are not disposed by the tests; one
  // that is not added has to be.
  static TbHandle Data(const std::string& text) {
    TbHandle h = TbNewHandle(int32_t(text.size()));
    std::memcpy(*h, text.data(), text.size());
    return h;
  }

  TempFolder folder;
  int16_t one = 0;
  int16_t two = 0;
};

TEST_F(ResourceSelectors, AddingWorksOnTheBlocksFileAndPutsTheCurrentOneBack) {
  // The request names the other file, so the check after the call can tell a restored current file
  // from one that was not touched.
  ASSERT_EQ(CurPseudoResFile(), two);
  EngineBlock block = Block(one, kForm, 0);
  block.flag = 1;  // a new id
  block.handle = reinterpret_cast<intptr_t>(Data("added"));
  DispatchEngineCallBack(-kSelResAdd, &block);
  EXPECT_EQ(block.error, 0);
  // With the flag set, the number passed in is ignored and the chosen one comes back in second.
  const int16_t id = int16_t(block.second);
  EXPECT_GT(id, 0);
  EXPECT_EQ(CurPseudoResFile(), two);
  // The lookups that follow work on the current file, so the file that received the resource has
  // to be made current first.
  UsePseudoResFile(one);
  EXPECT_NE(Get1PseudoResource(kForm, id), nullptr);
  unsigned char name[32];
  EXPECT_TRUE(GetPseudoResourceName(kForm, id, name));
  EXPECT_EQ(name[0], 0) << "no name given, none set";
  // A name list counts as a resource type of its own. A count of 1 therefore means that adding
  // without a name made none.
  EXPECT_EQ(CountPseudoResourceTypes(), 1) << "and no name list made";

  // Here the flag is left alone and the number 40 is asked for. The name in the same block then
  // serves to look the resource up again.
  EngineBlock named = Block(one, kForm, 40);
  named.handle = reinterpret_cast<intptr_t>(Data("named"));
  SetName(named, "Entry");
  DispatchEngineCallBack(-kSelResAdd, &named);
  EXPECT_EQ(named.error, 0);
  EXPECT_EQ(GetNamedPseudoResourceID(kForm, named.text, false), 40);
}

TEST_F(ResourceSelectors, AnUnknownFileNumberReportsMinusFour) {
  // 999 is not the number of an open file. The request must fail without changing which file is
  // current.
  EngineBlock block = Block(999);
  DispatchEngineCallBack(-kSelResUniqueID, &block);
  EXPECT_EQ(block.error, kPseudoResNoFile);
  EXPECT_EQ(CurPseudoResFile(), two);
}

TEST_F(ResourceSelectors, TheHandlersFindByNameAndReportWhatIsMissing) {
  UsePseudoResFile(one);
  ASSERT_TRUE(AddPseudoResource(Data("twelve bytes"), kForm, 12));
  // The first byte is the length, 6 for Twelve.
  ASSERT_TRUE(SetPseudoResourceName(kForm, 12, reinterpret_cast<const unsigned char*>("\x06Twelve")));

  // The number in the block is 0, so the name alone has to find the resource, and its number 12
  // comes back in second. The size in third is also 12, the length of "twelve bytes".
  EngineBlock info = Block(one);
  SetName(info, "Twelve");
  EngineResourceInfo(&info);
  EXPECT_EQ(info.error, 0);
  EXPECT_EQ(info.second, 12);
  EXPECT_EQ(info.third, 12) << "the data size";

  EngineBlock missing = Block(one);
  SetName(missing, "Nobody");
  EngineResourceRemove(&missing);
  EXPECT_EQ(missing.error, kPseudoResNotFound);
  // A removal that finds nothing leaves the one resource in place.
  EXPECT_EQ(CountPseudoResources(kForm, true), 1);

  EngineBlock get = Block(one, kForm, 12);
  // The flag goes in as the wish to edit and comes back as the busy state, so 1 turning into 0 is
  // a success.
  get.flag = 1;  // for editing
  EngineResourceGet(&get);
  EXPECT_EQ(get.error, 0);
  EXPECT_EQ(get.flag, 0) << "not busy";
  ASSERT_NE(get.handle, 0);

  EngineBlock count = Block(one);
  EngineResourceCount(&count);
  EXPECT_EQ(count.third, 1);

  // The resource is removed by name, and the answer still gives the number it had. Its type
  // disappears with it, while the name list made for it stays and is the one type counted.
  EngineBlock remove = Block(one);
  SetName(remove, "Twelve");
  EngineResourceRemove(&remove);
  EXPECT_EQ(remove.error, 0);
  EXPECT_EQ(remove.second, 12);
  EXPECT_EQ(CountPseudoResourceTypes(), 1) << "only the name list is left";
}

TEST_F(ResourceSelectors, SizeReleaseAndAttributesByNumberOrHandle) {
  UsePseudoResFile(one);
  // The number and the size are both 7, the length of "seven b".
  ASSERT_TRUE(AddPseudoResource(Data("seven b"), kForm, 7));
  const int32_t attributes = GetPseudoResourceAttributes(kForm, 7);
  ASSERT_GE(attributes, 0);
  EXPECT_LT(GetPseudoResourceAttributes(kForm, 8), 0) << "no such resource";

  // The size request takes type and number from fifth and sixth, since first carries the size
  // back. Number 8 does not exist and answers a size of 0 with an error.
  struct Case { int16_t id; bool withHandle; int32_t size; int16_t error; };
  const Case cases[] = {{7, false, 7, 0}, {7, true, 7, 0}, {8, false, 0, kPseudoResNoFileOfHandle}};
  for (const Case& c : cases) {
    EngineBlock size = Block(one);
    size.fifth = intptr_t(kForm);
    size.sixth = c.id;
    // The handle is set in addition to type and number, so this case covers a request that has
    // both.
    if (c.withHandle) size.handle = reinterpret_cast<intptr_t>(Get1PseudoResource(kForm, c.id));
    DispatchEngineCallBack(-kSelResGetSize, &size);
    EXPECT_EQ(size.first, c.size) << c.id << " " << c.withHandle;
    EXPECT_EQ(size.error, c.error) << c.id << " " << c.withHandle;
  }

  // Through the dispatcher this request answers the attributes in third, where EngineResourceInfo
  // above answers the data size.
  EngineBlock info = Block(one, kForm, 7);
  DispatchEngineCallBack(-kSelResGetInfo, &info);
  EXPECT_EQ(info.error, 0);
  EXPECT_EQ(info.third, GetPseudoResourceAttributes(kForm, 7));
  EXPECT_EQ(info.third & attributes, attributes) << "the bits it was added with stay";
  // Asking directly about number 8 gives a negative value, as checked at the top of this test. The
  // selector turns that into 0.
  EngineBlock none = Block(one, kForm, 8);
  DispatchEngineCallBack(-kSelResGetInfo, &none);
  EXPECT_EQ(none.third, 0) << "a negative answer gives 0";

  // Releasing finds the resource by type and number when no handle is given, and a number that
  // does not exist is an error.
  EngineBlock byNumber = Block(one, kForm, 7);
  DispatchEngineCallBack(-kSelResReleaseLock, &byNumber);
  EXPECT_EQ(byNumber.error, 0);
  EngineBlock missingNumber = Block(one, kForm, 8);
  DispatchEngineCallBack(-kSelResReleaseLock, &missingNumber);
  EXPECT_EQ(missingNumber.error, kPseudoResNotFound);
  // The number in this block is 0, so only the handle can lead to the resource.
  EngineBlock byHandle = Block(one);
  byHandle.handle = reinterpret_cast<intptr_t>(Get1PseudoResource(kForm, 7));
  DispatchEngineCallBack(-kSelResReleaseLock, &byHandle);
  EXPECT_EQ(byHandle.error, 0);
  EngineBlock foreign = Block(one);
  foreign.handle = reinterpret_cast<intptr_t>(Data("not a resource"));
  DispatchEngineCallBack(-kSelResReleaseLock, &foreign);
  EXPECT_LT(foreign.error, 0) << "no file holds it";
  // This handle belongs to no file, and the failed release leaves it to the test to dispose.
  TbDisposeHandle(reinterpret_cast<TbHandle>(foreign.handle));
  EXPECT_EQ(CurPseudoResFile(), one);
}

TEST_F(ResourceSelectors, UseFileAnswersTheFileThatWasCurrent) {
  // The file number goes in through table and the previous current file comes back in the same
  // slot, so a caller can keep it and switch back later.
  EngineBlock block = Block(one);
  DispatchEngineCallBack(-kSelUseResFile, &block);
  EXPECT_EQ(block.error, 0);
  EXPECT_EQ(block.table, two);
  EXPECT_EQ(CurPseudoResFile(), one);
  EngineBlock load = Block(one);
  // The request is to turn loading off, and the answer is 1 all the same.
  load.flag = 0;
  DispatchEngineCallBack(-kSelResSetLoad, &load);
  EXPECT_EQ(load.flag, 1) << "on the client loading stays on";
}

TEST_F(ResourceSelectors, AStructureIsCreatedAndOpenedWithItsCompanion) {
  const std::string path = folder / "made.q9b";
  EngineBlock create;
  // The path goes in as a pointer to a zero-terminated string, so path has to outlive each call
  // that uses it. Two numbers come back: the structure file in table and its companion resource
  // file in field.
  create.handle = reinterpret_cast<intptr_t>(path.c_str());
  DispatchEngineCallBack(-kSelCreateStructure, &create);
  ASSERT_GT(create.table, 0) << create.error;
  ASSERT_GE(create.field, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "made.RSR"));
  // The two files are closed separately, the companion here and the structure through its
  // selector. Both have to be closed before the path is opened again below.
  TbCloseResFile(create.field);
  EngineBlock close = Block(create.table);
  DispatchEngineCallBack(-kSelCloseStructure, &close);
  EXPECT_EQ(close.error, 0);

  // The path exists now, so creating is refused and both numbers come back as -1.
  EngineBlock again;
  again.handle = reinterpret_cast<intptr_t>(path.c_str());
  DispatchEngineCallBack(-kSelCreateStructure, &again);
  EXPECT_EQ(again.table, -1) << "an existing path is left alone";
  EXPECT_EQ(again.field, -1);

  EngineBlock open;
  open.handle = reinterpret_cast<intptr_t>(path.c_str());
  DispatchEngineCallBack(-kSelOpenStructure, &open);
  ASSERT_GT(open.table, 0) << open.error;
  ASSERT_GE(open.field, 0);
  TbCloseResFile(open.field);
  ClosePseudoResFile(open.table, true);

  // Without the companion an ordinary open must fail as a whole. The count of 2 further down shows
  // that the structure opened on the way was closed again and only one and two remain.
  std::filesystem::remove(folder / "made.RSR");
  EngineBlock alone;
  alone.handle = reinterpret_cast<intptr_t>(path.c_str());
  DispatchEngineCallBack(-kSelOpenStructure, &alone);
  EXPECT_EQ(alone.table, -1) << "no companion: the structure is closed again";
  EXPECT_EQ(alone.field, -1);
  EXPECT_EQ(gAllPseudoResFiles->GetCount(), 2);

  EngineBlock bare;
  bare.handle = reinterpret_cast<intptr_t>(path.c_str());
  // This type in first asks for the structure without its companion, so the missing file is no
  // obstacle and field stays -1. The file stays open until TearDown.
  bare.first = intptr_t(TbFourCC("PRez"));
  DispatchEngineCallBack(-kSelOpenStructure, &bare);
  EXPECT_GT(bare.table, 0) << "the structure alone";
  EXPECT_EQ(bare.field, -1);
}

TEST_F(ResourceSelectors, TheCurrentStructureIsTheOneRecorded) {
  // No structure has been recorded yet, so the answer is 0 and not an error.
  EngineBlock none;
  DispatchEngineCallBack(-kSelCurrentStructure, &none);
  EXPECT_EQ(none.table, 0);
  // Recording the file also gives it the structure tag, which the last line of the test checks.
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(one));
  EngineBlock block;
  DispatchEngineCallBack(-kSelCurrentStructure, &block);
  EXPECT_EQ(block.table, one);
  EXPECT_EQ(block.field, 0);
  EXPECT_EQ(gPseudoResManager->FileOfRef(one)->GetTag(), kPseudoResTagStructure);
}

// The local folder is the documents folder and the structure's name less its ".Q.." ending.
TEST_F(ResourceSelectors, TheLocalFolderIsNamedAfterTheStructure) {
  VText documents;
  VFolder(SpecialFolder::kDocuments).GetPathText(documents);
  // Characters count from 1, so GetLength() is the position of the last one. The separator is
  // added only where it is not there yet, and an empty path stays empty.
  if (documents.GetLength() > 0 && documents.GetUniChar(documents.GetLength()) != kPathSeparator)
    documents.AppendUniChar(kPathSeparator);
  // The expected path is converted to the same counted form as the selector's answer, in the Mac
  // character set and with at most 255 characters, so that the bytes can be compared.
  unsigned char folder8[256];
  documents.ToPString(folder8, 255, kCharSetMac);
  const std::string base(reinterpret_cast<const char*>(folder8 + 1), folder8[0]);
  const std::string separator(1, char(kPathSeparator));

  TbFileSpec spec{};
  TbPathToFileSpec((folder / "plain.data").c_str(), &spec);
  const int16_t plain = CreatePseudoResFile(&spec, kStructureCreator, kPseudoResFileTypeStructure);
  TbPathToFileSpec((folder / "Sales.Q9S").c_str(), &spec);
  const int16_t upper = CreatePseudoResFile(&spec, kStructureCreator, kPseudoResFileTypeStructure);
  ASSERT_GT(plain, 0);
  ASSERT_GT(upper, 0);
  // "one.q9b" and "Sales.Q9S" lose their endings, so upper and lower case both count, while
  // "plain.data" keeps its whole name. Without a structure the answer is the documents folder
  // itself.
  const struct {
    int16_t structure;
    std::string path;
  } cases[] = {{0, base},
               {one, base + "one" + separator},
               {upper, base + "Sales" + separator},
               {plain, base + "plain.data" + separator}};
  for (const auto& c : cases) {
    SetStructurePseudoResFile(c.structure ? gPseudoResManager->FileOfRef(c.structure) : nullptr);
    EngineBlock block;
    DispatchEngineCallBack(-kSelGetDatabaseLocalFolderPath, &block);
    EXPECT_EQ(block.error, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.text + 1), block.text[0]), c.path) << c.structure;
  }
  SetStructurePseudoResFile(nullptr);
}

}  // namespace

namespace {

using RunDesignResourceSelectors = void (*)(EngineCallBackProc entry, int32_t* answers, int16_t file, uint32_t type);
// The plug-in fills this many answers. The texts and the expected values below are matched to them
// by position, so all three have to change together.
constexpr int kDesignAnswers = 17;

const char* const kDesignWhat[kDesignAnswers] = {
    "317's count", "417 with 312's handle", "318's number", "318's type", "318's name length",
    "318 by name after 319", "313 is 312's handle", "320 counts a type", "321 names the type",
    "324's first number", "324's size", "325's size", "417 by type and number", "311 by a name nobody bears",
    "312 after 311 by name", "317 on a file not open", "321 on a file not open"};

// A plug-in works on a structure's design resources through its entry, in a client and in the server.
TEST_F(ResourceSelectors, APluginReadsNamesListsAndRemovesDesignResources) {
  // The same requests have to give the same answers in both modes, so the expected values do not
  // depend on server.
  for (const bool server : {false, true}) {
    SCOPED_TRACE(server ? "in the server" : "in a client");
    SetProgramIsServer(server);
    UsePseudoResFile(one);
    // Resource 128 can be added again in the second round because the plug-in removes it by name
    // during the first. Its five bytes are the 5 expected from selector 417.
    ASSERT_TRUE(AddPseudoResource(Data("12345"), kForm, 128));
    // The literal is split because A is a hexadecimal digit: written in one piece, the escape
    // would take it in and the length byte would be wrong.
    ASSERT_TRUE(SetPseudoResourceName(kForm, 128, reinterpret_cast<const unsigned char*>("\x05" "Alpha")));
    // The plug-in is told to work on one while two is current, so the check at the end of the
    // round shows that the current file was put back.
    UsePseudoResFile(two);
    HMODULE plugin = LoadLibraryA(Q9_TEST_PLUGINS "FamiliesPlugin.so");
    ASSERT_NE(plugin, nullptr);
    auto run = reinterpret_cast<RunDesignResourceSelectors>(GetProcAddress(plugin, "RunDesignResourceSelectors"));
    ASSERT_NE(run, nullptr);
    int32_t answers[kDesignAnswers];
    // An answer the plug-in does not write keeps this value and fails its comparison.
    for (int32_t& a : answers) a = -12345;
    run(VEngine::GetCallBack(), answers, one, kForm);
    FreeLibrary(plugin);
    const int32_t expected[kDesignAnswers] = {1, 5, 128, 1, 5, 128, 1, 1, 1, 128, 2, 32, 5, kPseudoResNotFound,
                                              1, kPseudoResNoFile, 1};
    for (int i = 0; i < kDesignAnswers; ++i) EXPECT_EQ(answers[i], expected[i]) << kDesignWhat[i];
    EXPECT_EQ(CurPseudoResFile(), two) << "the current file is put back";
  }
  SetProgramIsServer(false);
}

using RunEnvironmentSelector = void (*)(EngineCallBackProc entry, int32_t* answers);

// A plug-in reads the program's environment: the structure file's name and folder once one is
// open, in a client and in the server; nothing of a structure without one.
TEST_F(ResourceSelectors, APluginReadsTheEnvironmentWithTheStructuresNameAndFolder) {
  HMODULE plugin = LoadLibraryA(Q9_TEST_PLUGINS "FamiliesPlugin.so");
  ASSERT_NE(plugin, nullptr);
  auto run = reinterpret_cast<RunEnvironmentSelector>(GetProcAddress(plugin, "RunEnvironmentSelector"));
  ASSERT_NE(run, nullptr);
  // This is a reference into the open file's own data, so file one has to stay open for as long as
  // the expected values are read from it.
  const TbFileSpec& spec = gPseudoResManager->FileOfRef(one)->GetSpec();
  constexpr int32_t kAlwaysSet = (1 << 30) | (1 << 26);
  for (const bool server : {false, true}) {
    for (const bool open : {false, true}) {
      SCOPED_TRACE(std::string(server ? "in the server" : "in a client") + (open ? ", a structure open" : ", none"));
      SetProgramIsServer(server);
      // Recording or clearing the structure is what makes the difference between the two inner
      // rounds. The file itself is open in both.
      SetStructurePseudoResFile(open ? gPseudoResManager->FileOfRef(one) : nullptr);
      int32_t answers[10];
      for (int32_t& a : answers) a = -12345;
      run(VEngine::GetCallBack(), answers);
      EXPECT_EQ(answers[0], 0);
      EXPECT_EQ(answers[1], kAlwaysSet) << "the interpreter runs every method: no compiled bit";
      EXPECT_EQ(answers[2], 0);
      EXPECT_EQ(answers[3], open ? 7 : 0) << "\"one.q9b\"";
      // With a structure, the name's length is 7 and its first character is o, for "one.q9b".
      // Without one, the name, the volume and the folder are all 0.
      EXPECT_EQ(answers[4], open ? 'o' : 0);
      EXPECT_EQ(answers[5], open ? spec.vRefNum : 0);
      EXPECT_EQ(answers[6], open ? spec.parID : 0);
      EXPECT_EQ(answers[7], 0x1700) << "the program's version";
      EXPECT_EQ(answers[8], 0) << "no resource file of the engine's";
      EXPECT_EQ(answers[9], 0);
    }
  }
  // The recorded structure and server mode outlast the fixture's files, so both are reset here for
  // the tests that follow.
  SetStructurePseudoResFile(nullptr);
  SetProgramIsServer(false);
  FreeLibrary(plugin);
}

}  // namespace
