// The structure window's Command-9: the folder chosen in the system's folder dialog on the headless
// screen, the menus, each table's forms with their methods and the project methods written into
// resource files there and read back; the file names made from table names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "design/structure/DesignExport.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/tests/StructureFixture.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/ModalDialogScreen.h"
#include "tests/StoredTableForms.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/FileBrowserDialog.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"

namespace {

namespace fs = std::filesystem;

// Gives the folder dialog service the program's own browser, which the test can drive with
// injected keys.
TbOSErr Folder(const FileDialogRequest& r, FileDialogAnswer* a) { return BrowseForFile(FileBrowserKind::kFolder, r, a); }

std::vector<uint8_t> Bytes(TbHandle h) {
  if (!h || !*h) return {};
  const auto* p = reinterpret_cast<const uint8_t*>(*h);
  return std::vector<uint8_t>(p, p + TbGetHandleSize(h));
}

// A resource file read back: each resource's data and name by type and number.
class ReadBack {
 public:
  explicit ReadBack(const fs::path& path) {
    TbFileSpec spec{};
    TbPathToFileSpec(path.c_str(), &spec);
    // Remembers the current resource file, because reading back means making another one current.
    fPrevious = TbCurResFile();
    fFile = TbOpenResFileSpec(&spec, 1);
    // TbGet1Resource searches the current file alone, so without this switch the reads would look
    // in the wrong file.
    if (fFile > 0) TbUseResFile(fFile);
  }
  ~ReadBack() {
    if (fFile > 0) TbCloseResFile(fFile);
    // Restored after closing, so the structure's own resource lookups work again once the block
    // ends.
    TbUseResFile(fPrevious);
  }
  bool Open() const { return fFile > 0; }
  bool Has(TbTypeCode type, int16_t id) { return TbGet1Resource(type, id) != nullptr; }
  // Returns a copy of the bytes, which stays valid after the file is closed. A missing resource
  // gives an empty vector.
  std::vector<uint8_t> Data(TbTypeCode type, int16_t id) { return Bytes(TbGet1Resource(type, id)); }
  std::string Name(TbTypeCode type, int16_t id) {
    TbHandle h = TbGet1Resource(type, id);
    unsigned char name[256] = {0};
    int16_t number = 0;
    TbTypeCode kind = 0;
    // Skipped for a missing resource, whose name then reads as empty.
    if (h) TbGetResInfo(h, &number, &kind, name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
  }

 private:
  int16_t fPrevious = -1, fFile = -1;
};

// Positions count from 1; 0 is returned for an unknown name, which the test's check for a number
// above 0 catches.
int16_t MethodNumberOf(const std::string& name) {
  for (int16_t position = 1; position <= ProjectMethodCount(); ++position) {
    const ProjectMethodEntry entry = ProjectMethodAt(position);
    if (std::string(reinterpret_cast<const char*>(entry.name + 1), entry.name[0]) == name) return entry.number;
  }
  return 0;
}

class DesignExport : public StructureFixture {
 protected:
  void SetUp() override {
    StructureFixture::SetUp();
    ClearModalDialogScreen();
    // Points at a member of the fixture, so TearDown must reset it before the fixture is
    // destroyed.
    gVSystem = &fSystem;
    // Only the folder dialog is provided, as the export asks for nothing else.
    InstallHook<FileDialogServices>({.runSaveDialog = nullptr, .runOpenDialog = nullptr, .runFolderDialog = Folder});
    // Input left over from an earlier test would otherwise be read by the folder dialog as part of
    // the path.
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    // The window is closed first, while the services and the system object it was used with are
    // still in place.
    CloseStructureWindow();
    InstallHook<FileDialogServices>(FileDialogServices{});
    gVSystem = nullptr;
    DisplayClearInput();
    ClearModalDialogScreen();
    StructureFixture::TearDown();
  }
  VSystem fSystem;
};

TEST_F(DesignExport, ATablesNameBecomesAFileNameOfItsOwn) {
  struct Case {
    const char* name;
    // The cases share one list of taken names, so their order matters: "a/b" becomes "a_b", which
    // forces the later "a_b" to "a_b 2". The names ".", ".." and the empty one fall back to
    // "Table" and are numbered in turn.
    const char* file;
  } kCases[] = {
      {"Clients", "Clients"},     {"a/b", "a_b"},    {"a_b", "a_b 2"},  {".", "Table"},
      {"..", "Table 2"},          {"", "Table 3"},   {"MENUQ9", "MENUQ9 2"}, {"Caf\x8E", "Caf\xC3\xA9"},
      {"Clients", "Clients 2"},
  };
  // These two are the export's own files, taken from the start so that no table's file can replace
  // them.
  std::vector<std::string> taken = {"MENUQ9", "ProjectMethods"};
  for (const Case& c : kCases) EXPECT_EQ(ExportFileName(c.name, taken), c.file) << c.name;
  std::vector<std::string> fresh;
  // Forty accented letters take 80 bytes in UTF-8, over the bound of 63. At two bytes each, an odd
  // length would mean that one had been split.
  const std::string longName = ExportFileName(std::string(40, '\x8E'), fresh);
  EXPECT_LE(longName.size(), 63u) << "bounded";
  EXPECT_EQ(longName.size() % 2, 0u) << "cut between characters";
}

TEST_F(DesignExport, CommandNineWritesTheMenusFormsAndMethodsIntoTheFolderChosen) {
  const int16_t clients = Table("Clients", 20, 20);
  // Named like the menus' file on purpose, so its forms must end up in "MENUQ9 2".
  const int16_t menus = Table("MENUQ9", 300, 20);
  ASSERT_GT(clients, 0);
  ASSERT_GT(menus, 0);
  // Two forms of the first table, one unused; a menu of number 9 before one of number 5.
  for (const char* name : {"Input method", "Alpha", "unused@"}) {
    int16_t number = NewProjectMethodNamed(name, false);
    ASSERT_GT(number, 0) << name;
    const int16_t rect[4] = {0, 0, 0, 0};
    // Saved without any code, which is enough to give each method a stored resource to compare
    // later.
    ASSERT_TRUE(SaveMethodCode(&number, nullptr, 0, rect)) << name;
  }
  const int16_t inputMethod = MethodNumberOf("Input method");
  ASSERT_GT(inputMethod, 0);
  int16_t listNumber = 0;
  std::memcpy(&listNumber, *GetTableDescriptor(clients) + kDescriptorFieldListNumber, 2);
  TableFormEntry input = FormEntry("Input", 77);
  // Ties the method to the form, so the export has to write it beside the form as well.
  input.methodNumber = inputMethod;
  ASSERT_TRUE(StoreTableFormList(listNumber, {input, FormEntry("unused@", 78)}));
  // The form list was stored after the descriptor was set up, so the descriptor is handed the new
  // list here.
  SetDescriptorFieldList(GetTableDescriptor(clients), GetPseudoResource(kTableFormListType, listNumber, false));
  // A form as forms are: the program's own style-sheet editor's.
  const std::vector<uint8_t> form = Bytes(TbGetResource(TbFourCC("FOQ9"), 1232));
  ASSERT_FALSE(form.empty());
  ASSERT_TRUE(StoreForm(77, form));
  // The unused form has valid data too, so its absence from the export must come from its name.
  ASSERT_TRUE(StoreForm(78, form));
  const std::vector<uint8_t> menu9 = {0, 0, 4, 'E', 'd', 'i', 't'}, menu5 = {0, 0, 4, 'F', 'i', 'l', 'e'};
  // Stored with 9 before 5, so the check below can tell ordering by number from ordering by
  // creation.
  ASSERT_TRUE(WriteNewPseudoResource(menu9.data(), int32_t(menu9.size()), TbFourCC("MENQ"), 9, 0));
  ASSERT_TRUE(WriteNewPseudoResource(menu5.data(), int32_t(menu5.size()), TbFourCC("MENQ"), 5, 0));
  // Only menu 5 gets a name, to show that the name travels with the data to the new number.
  SetPseudoResourceName(TbFourCC("MENQ"), 5, P(Pascal("File")));

  static const unsigned char kTitle[] = "\x09" "Structure";
  ASSERT_TRUE(OpenStructureWindow(TbRect{60, 20, 560, 820}, kTitle));
  TempFolder out;
  // The folder typed into the folder dialog as a user does; then Command-9 in the window.
  for (char k : out.Path() + "\r") DisplayInjectKeyDown(uint8_t(k), 0);
  TbEventRecord command{};
  command.what = kTbKeyDown;
  command.message = '9';
  command.modifiers = kTbCmdKey;
  // The dialog and the whole export run inside this call, so the files can be examined as soon as
  // it returns.
  ASSERT_TRUE(StructureWindowEvent(command));

  for (const char* name : {"MENUQ9", "Clients", "MENUQ9 2", "ProjectMethods"})
    EXPECT_TRUE(fs::exists(out / name)) << name;
  for (const auto& entry : fs::directory_iterator(out.Path()))
    EXPECT_NE(entry.path().filename().string().front(), '.') << "no file left under its writing name";
  {
    // Each file is read in a block of its own, so it is closed and the previous one is current
    // again before the next is opened.
    ReadBack file(out / "MENUQ9");
    ASSERT_TRUE(file.Open());
    // Menu 5 becomes 128 and menu 9 becomes 129.
    EXPECT_EQ(file.Data(TbFourCC("MENQ"), 128), menu5) << "renumbered from 128 in their order";
    EXPECT_EQ(file.Name(TbFourCC("MENQ"), 128), "File");
    EXPECT_EQ(file.Data(TbFourCC("MENQ"), 129), menu9);
  }
  {
    ReadBack file(out / "Clients");
    ASSERT_TRUE(file.Open());
    // Form 77 is renumbered to 27000, and its method is found under that same number, which keeps
    // the pair together.
    EXPECT_EQ(file.Data(TbFourCC("FOQ9"), 27000), form);
    EXPECT_EQ(file.Name(TbFourCC("FOQ9"), 27000), "Input");
    EXPECT_EQ(file.Data(TbFourCC("CCQ9"), 27000), Bytes(GetPseudoResource(TbFourCC("CCQ9"), inputMethod, true)))
        << "the form's method with it";
    EXPECT_FALSE(file.Has(TbFourCC("FOQ9"), 27001)) << "the unused form is left out";
  }
  {
    ReadBack file(out / "ProjectMethods");
    ASSERT_TRUE(file.Open());
    const std::vector<uint8_t> list = file.Data(kMethodListType, 0);
    // The list must consist of whole entries, which the loop below relies on when it steps through
    // by kMethodEntrySize.
    ASSERT_EQ(list.size() % kMethodEntrySize, 0u);
    std::vector<std::string> names;
    for (size_t at = 0; at < list.size(); at += kMethodEntrySize) {
      // An entry starts with the name's length byte and text; the method's new number is the word
      // at byte 32.
      names.emplace_back(reinterpret_cast<const char*>(&list[at + 1]), list[at]);
      int16_t number = 0;
      std::memcpy(&number, &list[at + 32], 2);
      // The exported number differs from the structure's, so the original is looked up by name and
      // the two methods' bytes are compared.
      EXPECT_EQ(file.Data(TbFourCC("CCQ9"), number),
                Bytes(GetPseudoResource(TbFourCC("CCQ9"), MethodNumberOf(names.back()), true)))
          << names.back();
      EXPECT_GE(number, 27000);
    }
    // The unused method must be left out and "Alpha", which belongs to no form, must be listed
    // exactly once.
    EXPECT_EQ(std::count(names.begin(), names.end(), "unused@"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Alpha"), 1);
  }
}

}  // namespace
