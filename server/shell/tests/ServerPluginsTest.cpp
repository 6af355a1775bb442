// The server's plug-in loading with real libraries (the two built beside these tests) and real
// resource files in a program folder of the test's own.
#include <gtest/gtest.h>

#include "app/shell/AppShellState.h"
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginMenuLists.h"
#include "language/core/ApplicationServices.h"
#include "language/core/FileTypes.h"
#include "language/core/MethodLookup.h"
#include "language/core/PluginServices.h"
#include "platform/porting/TbFileTypes.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/ServerPlugins.h"
#include "app/shell/PluginLoading.h"
#include "server/shell/tests/PluginFiles.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProgramKind.h"

namespace fs = std::filesystem;

namespace {

// Number 3000 lies below 15000, so this plug-in is known by its number, not its name. The order of
// the commands matters to the tests: command 1 is called with 41, and command 2 is the one whose
// menu item is checked.
const Plugin kSample{Q9_TEST_PLUGIN, 3000, "Sample", {"AddOne(&L):L", "_Refresh", "Sum(&R;&I;&Q):R"}};

// Each test puts plug-in files under a temporary program folder, loads them, and reads back the
// tables of plug-ins and commands. The members are public because the case functions of one test
// reach them through a reference to this class, which protected access would refuse from the
// derived test class.
class ServerPluginsTest : public ServerShellFixture {
 public:
  void SetUp() override {
    ServerShellFixture::SetUp();
    CurrentAppShellState().builtInPluginsLeftOut = true;  // the folders' plug-ins alone
    // The loader takes its program folder from this variable, so it has to be set before a test
    // loads anything.
    setenv("Q9_APPLICATION_FOLDER", program.Path().c_str(), 1);
    SetProgramIsServer(true);
    fs::create_directories(Plugins());
    // The structure is named in a folder apart from the program's, since the WinQ9X folder is
    // skipped when the two are the same. Just the path is set here; no file is created.
    TbPathToFileSpec((elsewhere / "Base.Q9B").c_str(), &gDatabase.structureSpec);
  }
  // The base fixture closes the database first, while its plug-ins are still in the table; the
  // unloading follows, and the program kind and the folder variable go last.
  void TearDown() override {
    ServerShellFixture::TearDown();
    UnloadPlugins();
    gDatabase.structureSpec = TbFileSpec{};
    SetProgramIsServer(false);
    unsetenv("Q9_APPLICATION_FOLDER");
  }

  std::string Plugins() const { return program / "Plugins"; }

  // Static, so that functions without a captured test object can call it.
  static void WriteResources(const std::string& path, const Plugin& p) { WritePluginResources(path, p); }
  void PutFile(const std::string& folder, const std::string& name, const Plugin& p) const {
    PutPluginFile(folder, name, p);
  }

  // The name is a Pascal string: byte 0 holds the length and the text starts at byte 1, with no
  // terminator to rely on.
  static std::string Name(const PluginEntry* e) { return std::string(reinterpret_cast<const char*>(e->name + 1), e->name[0]); }

  // Both folders are members, so they outlive TearDown and the plug-ins are unloaded before these
  // objects are destroyed.
  TempFolder program, elsewhere;
};

// Follows one plug-in the whole way: its resource file on disk, its table entry, its commands as
// the language sees them, its file type, and finally calls into the library itself.
TEST_F(ServerPluginsTest, APluginFileIsBoundItsCommandsRegisteredAndItsEntryCalled) {
  PutFile(Plugins(), "Sample", kSample);
  std::ifstream in(Plugins() + "/Sample.RSR", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The length 10 is given because the text holds zero bytes, which would end a plain C string at
  // once. The last two bytes are the number: 0x0BB8 is 3000, where a little-endian file would hold
  // B8 0B.
  EXPECT_NE(bytes.find(std::string("\0\1\0\0\0\0\0\0\x0B\xB8", 10)), std::string::npos)
      << "the 'QBNX' data is big-endian in the file";
  ASSERT_TRUE(LoadServerPlugins());
  ASSERT_EQ(PluginTableCount(), 1) << "the second scan of the same folder is of the other group: skipped silently";
  const PluginEntry* e = PluginTableAt(1);
  EXPECT_EQ(Name(e), "Sample");
  EXPECT_EQ(e->number, 3000);
  EXPECT_EQ(e->folderKind, 5);
  EXPECT_EQ(e->commandList, 3000);
  EXPECT_NE(e->resFile, -1);

  ASSERT_EQ(PluginCommandCount(), 3);
  const PluginServices& services = Installed<PluginServices>();
  ASSERT_EQ(services.routineCount(), 3);
  const PluginRoutines routines = services.pluginAt(1);
  EXPECT_EQ(routines.number, 3000);
  EXPECT_EQ(routines.firstRoutine, 1);
  EXPECT_EQ(routines.routineCount, 3);
  // Routines are counted from 1, as plug-ins are, and the name comes without its parameter list:
  // "AddOne(&L):L" gives "AddOne", one parameter and a result, the letter L becoming kind 2 in
  // both places.
  const PluginRoutineEntry* add = services.routineAt(1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(add->name + 1), add->name[0]), "AddOne");
  EXPECT_EQ(add->paramCount, 1);
  EXPECT_EQ(add->paramKinds[0], 2);
  EXPECT_EQ(add->resultKind, 2);
  // Command 2 is "_Refresh", the sample's first command with a menu item.
  EXPECT_EQ(PluginCommandAt(2)->menuItem, 1);
  // The two results differ in form: the extension is a C string of three characters and its zero,
  // the description a Pascal string that may take up to 255 characters after its length byte.
  char extension[4] = {0};
  unsigned char description[256] = {0};
  ASSERT_TRUE(FindFileType(TbFourCC("SMPL"), extension, description)) << "the plug-in's file types are the program's";
  EXPECT_STREQ(extension, "smp");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(description + 1), description[0]), "Sample files");

  int32_t argument = 41, result = 0;
  // Arguments go in as an array of pointers, one for each parameter, and the result comes back
  // through its own pointer. Command 1 adds one, so 41 gives 42.
  void* blocks[] = {&argument};
  services.callPluginEntry(1, blocks, 1, &result);
  EXPECT_EQ(result, 42);
  CallPlugins(kPluginsDatabaseOpened);
  EXPECT_EQ(*PluginDataWord(1), 101) << "one command call and the initialisation";
  // The number of the running plug-in must be back at 0 once the calls have returned.
  EXPECT_EQ(CurrentPlugInNumber, 0);
}

// Inside a bundle the library carries the bundle's name without its extension. The first load
// finds resources beside the bundle; the second adds a file inside, and the name in the table
// tells which of the two was read.
TEST_F(ServerPluginsTest, ABundleTakesItsLibraryInsideAndItsResourcesBesideWhenItHasNone) {
  const std::string windows = Plugins() + "/Bundle.Q9X/Contents/Windows";
  fs::create_directories(windows);
  fs::copy_file(Q9_TEST_PLUGIN, windows + "/Bundle");
  WriteResources(Plugins() + "/Bundle.RSR", kSample);
  ASSERT_TRUE(LoadServerPlugins());
  ASSERT_EQ(PluginTableCount(), 1);
  EXPECT_EQ(Name(PluginTableAt(1)), "Sample");

  UnloadPlugins();
  // The file beside the bundle is still there, so both could serve now. This one has another name
  // than the bundle and a lower-case extension, and is found all the same; the library is the one
  // copied in above.
  WriteResources(windows + "/Inner.rsr", Plugin{"", 3001, "Inner", {"Ping"}});
  ASSERT_TRUE(LoadServerPlugins());
  ASSERT_EQ(PluginTableCount(), 1) << "a resource file inside the bundle comes first";
  EXPECT_EQ(Name(PluginTableAt(1)), "Inner");
}

// What counts as the same plug-in depends on the number: below 15000 the number decides, so two
// names with 3000 clash; from 15000 on the name decides, so two plug-ins may share 15001.
TEST_F(ServerPluginsTest, ThePluginMetTwiceInTheSameGroupIsRefusedAndStopsTheLoading) {
  PutFile(Plugins(), "First", kSample);
  PutFile(Plugins(), "Second", Plugin{Q9_TEST_PLUGIN, 3000, "Other name, same number", {"Ping"}});
  // The clash is reported by the scan's result, but the plug-in met first stays in the table,
  // hence the count of 1 after a failure.
  EXPECT_FALSE(ScanPluginFolder(5));
  EXPECT_EQ(PluginTableCount(), 1);
  EXPECT_FALSE(LoadServerPlugins()) << "the server stops on it";

  UnloadPlugins();
  fs::remove_all(Plugins());
  // The folder was just removed with its files; PutFile makes it again.
  PutFile(Plugins(), "First", Plugin{Q9_TEST_PLUGIN, 15001, "Named A", {"Ping"}});
  PutFile(Plugins(), "Second", Plugin{Q9_TEST_PLUGIN, 15001, "Named B", {"Pong"}});
  EXPECT_TRUE(LoadServerPlugins()) << "from 15000 on a plug-in is known by its name";
  EXPECT_EQ(PluginTableCount(), 2);
  // Each of the two plug-ins has one command, so command 2 must belong to plug-in 2.
  EXPECT_EQ(PluginCommandAt(2)->routine.plugin, 2);
}

// Each case leaves something in the folder that must not become a plug-in. Unlike a duplicate,
// such a file is passed over: the loading still succeeds, with no entry, no command and no change
// of the current resource file.
TEST_F(ServerPluginsTest, OnlyWhatLiesInThePluginFolderIsLoaded) {
  struct Case {
    const char* what;
    // A plain function pointer, so the cases capture nothing and get the test as an argument.
    void (*put)(const ServerPluginsTest& t);
  };
  const Case kCases[] = {
      {"a library linked from outside the folder",
       [](const ServerPluginsTest& t) {
         // The resource file is a real one inside the folder, so the link to the library is the
         // sole reason to pass it over. The next case turns this round, with a real library and
         // linked resources.
         fs::copy_file(Q9_TEST_PLUGIN, t.elsewhere / "Outside.Q9X");
         fs::create_symlink(t.elsewhere / "Outside.Q9X", t.Plugins() + "/Linked.Q9X");
         WriteResources(t.Plugins() + "/Linked.RSR", kSample);
       }},
      {"a resource file linked from outside the folder",
       [](const ServerPluginsTest& t) {
         fs::copy_file(Q9_TEST_PLUGIN, t.Plugins() + "/Linked.Q9X");
         WriteResources(t.elsewhere / "Outside.RSR", kSample);
         fs::create_symlink(t.elsewhere / "Outside.RSR", t.Plugins() + "/Linked.RSR");
       }},
      {"a library without its entry", [](const ServerPluginsTest& t) {
         // The library and its resources are both present here, so the plug-in gets as far as the
         // binding of its entry before it is dropped.
         t.PutFile(t.Plugins(), "Unbound", Plugin{Q9_TEST_PLUGIN_UNBOUND, 3000, "Unbound", {"Ping"}});
       }},
      {"a file of another type", [](const ServerPluginsTest& t) {
         fs::copy_file(Q9_TEST_PLUGIN, t.Plugins() + "/Sample.txt");
         WriteResources(t.Plugins() + "/Sample.RSR", kSample);
       }},
      {"a plug-in without its resource file", [](const ServerPluginsTest& t) {
         fs::copy_file(Q9_TEST_PLUGIN, t.Plugins() + "/Alone.Q9X");
       }},
  };
  for (const Case& c : kCases) {
    // Both folders are emptied for each case, or the files of the case before would be loaded or
    // would stand in the way of the copies.
    fs::remove_all(Plugins());
    fs::create_directories(Plugins());
    fs::remove_all(elsewhere.Path());
    fs::create_directories(elsewhere.Path());
    // A plug-in may be dropped after its resource file was opened, so the file current before the
    // loading must be current again afterwards.
    const int16_t current = TbCurResFile();
    c.put(*this);
    EXPECT_TRUE(LoadServerPlugins()) << c.what;
    EXPECT_EQ(PluginTableCount(), 0) << c.what;
    EXPECT_EQ(PluginCommandCount(), 0) << c.what;
    EXPECT_EQ(TbCurResFile(), current) << c.what;
    UnloadPlugins();
  }
}

// The same plug-in is loaded twice from WinQ9X with nothing changed but the structure's path:
// first in another folder, where it is found with folder kind 0, then in the program's folder,
// where it is not.
TEST_F(ServerPluginsTest, TheWindowsFormFolderIsSkippedWhenTheStructureLiesInTheProgramsFolder) {
  PutFile(program / "WinQ9X", "Sample", kSample);
  ASSERT_TRUE(LoadServerPlugins());
  ASSERT_EQ(PluginTableCount(), 1);
  EXPECT_EQ(PluginTableAt(1)->folderKind, 0);

  UnloadPlugins();
  TbPathToFileSpec((program / "Base.Q9B").c_str(), &gDatabase.structureSpec);
  ASSERT_TRUE(LoadServerPlugins());
  EXPECT_EQ(PluginTableCount(), 0);
}

// Were the entry left in the table, the next loading would meet number 3000 again in the same
// group and fail as on a duplicate.
TEST_F(ServerPluginsTest, UnloadingEmptiesTheTablesSoThatTheNextOpeningLoadsThemAgain) {
  PutFile(Plugins(), "Sample", kSample);
  ASSERT_TRUE(LoadServerPlugins());
  ASSERT_EQ(PluginTableCount(), 1);
  UnloadPlugins();
  EXPECT_EQ(PluginTableCount(), 0);
  EXPECT_EQ(PluginCommandCount(), 0);
  ASSERT_TRUE(LoadServerPlugins()) << "no duplicate of the plug-in of the last opening";
  EXPECT_EQ(PluginTableCount(), 1);
}

// The group is kept in the structure as a 'grac' resource whose id is the plug-in's number, 3000.
// The opening copies it into the table entry, and a checked call then asks whether the user
// belongs to that group.
TEST_F(ServerPluginsTest, APluginKeptToAGroupOfTheStructureAnswersOnlyItsMembers) {
  MakeDatabase();
  const TbFileSpec structure = SpecOf("Base.Q9B");
  const int16_t ref = OpenPseudoResFile(&structure, false);
  ASSERT_NE(ref, 0);
  UsePseudoResFile(ref);
  const int32_t group = 7;
  ASSERT_TRUE(WriteNewPseudoResource(&group, 4, TbFourCC("grac"), 3000, 0));
  // The file is closed with its changes before the database is opened, as the opening reads the
  // resource from the structure.
  ClosePseudoResFile(ref, true);
  PutFile(Plugins(), "Sample", kSample);
  ASSERT_EQ(OpenDatabase(structure), 0) << "the opening loads the plug-ins";
  ASSERT_EQ(PluginTableCount(), 1);
  EXPECT_EQ(PluginTableAt(1)->group, 7);

  const ApplicationServices saved = Installed<ApplicationServices>();
  // The whole set of services is copied and one answer replaced, since installing puts in the set
  // as a unit.
  ApplicationServices members = saved;
  for (const bool member : {false, true}) {
    members.isUserInGroup = member ? [](int16_t group) { return group == 7; } : [](int16_t) { return false; };
    InstallHook<ApplicationServices>(members);
    int32_t argument = 1, result = 0;
    void* blocks[] = {&argument};
    // A refused call returns false and leaves the result at 0; a member's call runs AddOne on 1
    // and gives 2.
    EXPECT_EQ(CallPluginEntry(1, 1, blocks, &result, true), member);
    EXPECT_EQ(result, member ? 2 : 0);
  }
  // No ASSERT stands between the replacement and this line, so the real services are put back even
  // when a check above fails.
  InstallHook<ApplicationServices>(saved);
}

// The structure's list gives the plug-ins an order of their own, apart from the table's. For each
// name in it the opening notes the resource file of the loaded plug-in, or -1 when none is loaded.
TEST_F(ServerPluginsTest, TheStructuresPluginListTakesTheFilesOfThePluginsItNamesAtTheOpening) {
  MakeDatabase();
  const TbFileSpec structure = SpecOf("Base.Q9B");
  const int16_t ref = OpenPseudoResFile(&structure, false);
  ASSERT_NE(ref, 0);
  UsePseudoResFile(ref);
  // Three records announced, two held: the count is bounded by what the resource holds.
  std::string list(4 + 2 * 64, '\0');
  const int16_t announced = 3;
  std::memcpy(list.data(), &announced, 2);
  for (const auto& [at, name] : {std::pair{4, std::string("named b")}, std::pair{68, std::string("Absent")}}) {
    list[size_t(at)] = char(name.size());
    // As many bytes are replaced as are put in, so the list keeps its size and the second record
    // stays at 68.
    list.replace(size_t(at + 1), name.size(), name);
    list[size_t(at + 62)] = 5;
  }
  ASSERT_TRUE(WriteNewPseudoResource(list.data(), int32_t(list.size()), TbFourCC("CPEL"), 0, 0));
  ClosePseudoResFile(ref, true);
  PutFile(Plugins(), "First", Plugin{Q9_TEST_PLUGIN, 15001, "Named A", {"Ping"}});
  PutFile(Plugins(), "Second", Plugin{Q9_TEST_PLUGIN, 15001, "Named B", {"Pong"}});
  ASSERT_EQ(OpenDatabase(structure), 0);
  ASSERT_EQ(PluginTableCount(), 2);
  // The order in which the folder is read is not assumed. In the Pascal string "Named B" the
  // letter that differs is at index 7, after the length byte and "Named ".
  const int16_t second = PluginTableAt(1)->name[7] == 'B' ? 1 : 2;
  ASSERT_EQ(Installed<PluginServices>().moduleCount(), 2);
  // The list is counted from 0, the table from 1. The list says "named b" and the plug-in "Named
  // B".
  EXPECT_EQ(PluginModuleId(0), PluginTableAt(second)->resFile) << "names compare as the language's names do";
  EXPECT_EQ(PluginModuleId(1), -1) << "a plug-in of the list that is not loaded";
  EXPECT_EQ(PluginModuleId(2), -1);
  // Both plug-ins have the id 15001, so the resource file is what tells them apart; a file of -1
  // matches neither.
  EXPECT_EQ(FindPluginByIdAndFile(15001, PluginModuleId(0)), second);
  EXPECT_EQ(FindPluginByIdAndFile(15001, -1), 0);
  EXPECT_EQ(FindPluginById(15001), 2) << "the last of that id";
  EXPECT_EQ(FindPluginById(15002), 0);
}

TEST_F(ServerPluginsTest, APluginOfAnIdLoadedFromALowerFolderKindIsAlreadyLoaded) {
  PutFile(Plugins(), "Sample", kSample);
  ASSERT_TRUE(LoadServerPlugins());
  ASSERT_EQ(PluginTableAt(1)->folderKind, 5);
  struct Case { int16_t id, kind; bool loaded; };
  // The sample is loaded from kind 5. Asked from kind 6 it is already there, as 5 is lower; asked
  // from 5 or 0 it is not. The last two ids are not in the table.
  const Case kCases[] = {{3000, 6, true}, {3000, 5, false}, {3000, 0, false}, {3001, 6, false}, {15001, 9, false}};
  for (const Case& c : kCases) EXPECT_EQ(IsPluginAlreadyLoaded(c.id, c.kind), c.loaded) << c.id << " from kind " << c.kind;
}

// The theme bytes go with the commands in order: 1, 0, 1 puts Add and Sum in the first theme and
// Cut in none. The two further bytes name the second theme but have no command.
TEST_F(ServerPluginsTest, ThemesGroupAPluginsCommandsAndItsCommandsLeaveTheUnthemedList) {
  PutFile(Plugins(), "First", Plugin{Q9_TEST_PLUGIN, 3000, "Plain", {"Ping", "Pong"}});
  PutFile(Plugins(), "Second", Plugin{Q9_TEST_PLUGIN, 3001, "Themed", {"Add(&L):L", "Cut(&T):T", "Sum(&R):R"},
                                      {"Numbers", "Texts"}, std::string("\1\0\1\2\2", 5)});
  ASSERT_TRUE(LoadServerPlugins());
  ASSERT_EQ(PluginTableCount(), 2);
  const int16_t themed = PluginTableAt(1)->number == 3001 ? 1 : 2;
  // There are two entries, so 3 minus the index of one gives the other.
  EXPECT_EQ(PluginTableAt(int16_t(3 - themed))->themeCount, 0);
  const PluginEntry* e = PluginTableAt(themed);
  ASSERT_EQ(e->themeCount, 2);
  // The themes are a handle to an array of handles; each holds a 16-bit count followed by that
  // many 16-bit command numbers.
  auto theme = [e](int t) {
    TbHandle h = reinterpret_cast<TbHandle*>(*e->themes)[t];
    int16_t count = 0;
    std::memcpy(&count, *h, 2);
    std::vector<int16_t> commands(static_cast<size_t>(count));
    if (count > 0) std::memcpy(commands.data(), *h + 2, size_t(count) * 2);
    return commands;
  };
  // This is the number of commands before the plug-in's own, so its first command is one higher.
  const int16_t first = e->firstCommand;
  EXPECT_EQ(theme(0), (std::vector<int16_t>{int16_t(first + 1), int16_t(first + 3)}));
  EXPECT_EQ(theme(1), (std::vector<int16_t>{})) << "the bytes past the plug-in's commands are not read";
  BuildPluginMenuLists(0);
  const std::vector<int16_t> unthemed = CurrentPluginMenuLists().unthemedCommands;
  const int16_t plainFirst = PluginTableAt(int16_t(3 - themed))->firstCommand;
  // Cut belongs to no theme and still does not appear: a plug-in with themes keeps its commands
  // out of this list altogether.
  EXPECT_EQ(unthemed, (std::vector<int16_t>{int16_t(plainFirst + 1), int16_t(plainFirst + 2)}));
  ClearPluginMenuLists();
}

}  // namespace

namespace {

// The built-ins come before the folders' plug-ins: the chart with its area from the program's list
// 14500, the OLE tools with the commands of the program's list 14950, then the quick report, whose commands are the language's own and whose entry makes its
// package.
TEST_F(ServerPluginsTest, TheBuiltInPluginsAreRegisteredFirstInTheirOrderWithTheirCommands) {
  // Undoes the fixture's setting, before the loading that reads it.
  CurrentAppShellState().builtInPluginsLeftOut = false;
  PutFile(Plugins(), "Sample", kSample);
  ASSERT_TRUE(LoadServerPlugins());
  ASSERT_EQ(PluginTableCount(), 4);
  struct Case {
    const char* name;
    int16_t number;
    bool entry;
  };
  const Case kCases[] = {{"Q9 Chart", 14500, true}, {"Ole Tools", 14950, true}, {"Q9 Quick Report", 14900, true}};
  for (int16_t i = 1; i <= 3; ++i) {
    const PluginEntry* e = PluginTableAt(i);
    EXPECT_EQ(Name(e), kCases[i - 1].name);
    EXPECT_EQ(e->number, kCases[i - 1].number);
    EXPECT_EQ(e->commandList, kCases[i - 1].number);
    // A built-in has neither a resource file nor a library, yet its entry can be called like that
    // of the others.
    EXPECT_EQ(e->resFile, -1);
    EXPECT_EQ(e->folderKind, 0);
    EXPECT_EQ(e->library, nullptr);
    EXPECT_EQ(e->entry != nullptr, kCases[i - 1].entry) << e->number;
  }
  EXPECT_EQ(Name(PluginTableAt(4)), "Sample") << "the folders' plug-ins follow";
  // Eight built-in routines come first, so the sample's three are numbers 9 to 11.
  EXPECT_EQ(PluginTableAt(4)->firstCommand, 8);
  const PluginServices& services = Installed<PluginServices>();
  ASSERT_EQ(services.routineCount(), 11);
  const PluginRoutineEntry* reportArea = services.routineAt(8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reportArea->name + 1), reportArea->name[0]), "%QuickReport")
      << "the quick report declares its area";
  const PluginRoutineEntry* chartArea = services.routineAt(1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chartArea->name + 1), chartArea->name[0]), "%Q9 Chart");
  const PluginRoutineEntry* area = services.routineAt(2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(area->name + 1), area->name[0]), "%_OLE Tools");
  const PluginRoutineEntry* insert = services.routineAt(3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(insert->name + 1), insert->name[0]), "OLE INSERT FILE");
  EXPECT_EQ(insert->paramCount, 2);
  EXPECT_EQ(insert->paramKinds[0], 2);
  EXPECT_EQ(insert->paramKinds[1], 4);
  EXPECT_EQ(insert->resultKind, 2);
  // The result starts at 5, a value the command would have to overwrite if it did anything.
  int32_t unknownArea = 77, result = 5;
  // A Pascal string of five characters; the escape ends before the x, which is no hexadecimal
  // digit.
  unsigned char name[] = "\x05x.txt";
  void* blocks[] = {&unknownArea, name};
  services.callPluginEntry(3, blocks, 2, &result);
  EXPECT_EQ(result, 5) << "a command for an area it does not hold does nothing";

  UnloadPlugins();
  ASSERT_TRUE(LoadServerPlugins());
  EXPECT_EQ(PluginTableCount(), 4) << "registered again at the next opening, once";
}

}  // namespace
