// The settings of the file dialogs: their filter lists and patterns over the system's file-type map,
// the 'FGET' and 'FPUT' resources read back from a resource file, the types they register and
// remove, and the name the save dialog proposes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VMemResFile.h"
#include "toolbox/system/SystemFileDialogs.h"
#include "toolbox/system/VFileDialogFilter.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VStrInMem.h"

namespace {

VStr<255> Text(const char* text) {
  VStr<255> s;
  s.FromCString(text, kCharSetAnsi);
  return s;
}

class FileDialogSettings : public ::testing::Test {
 protected:
  // Each test has its own fixture object, so the file-type map starts afresh and types registered
  // in one test do not reach the next. The global points into that object and is cleared before
  // the object goes.
  void SetUp() override { gVSystem = &fSystem; }
  void TearDown() override { gVSystem = nullptr; }
  VSystem fSystem;
};

// Resource bytes in host order, as a resource file hands them out.
class ResourceBytes {
 public:
  ResourceBytes& Short(int16_t v) { return Raw(&v, 2); }
  ResourceBytes& Long(TbTypeCode v) { return Raw(&v, 4); }
  // The bits go in the second byte of a two-byte field. Written byte by byte, this order does not
  // depend on the host, unlike Short.
  ResourceBytes& Flags(uint8_t bits) {
    fBytes.push_back(0);
    fBytes.push_back(bits);
    return *this;
  }
  // A fixed field of 32 bytes: the length, the characters, then zeros. "Texts" gives 5, its five
  // letters and 26 zeros. Names must fit in 31 characters.
  ResourceBytes& Name(const char* name) {
    uint8_t field[32] = {};
    field[0] = uint8_t(std::strlen(name));
    std::memcpy(field + 1, name, field[0]);
    return Raw(field, 32);
  }
  const std::vector<uint8_t>& Bytes() const { return fBytes; }

 private:
  ResourceBytes& Raw(const void* p, size_t n) {
    fBytes.insert(fBytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    return *this;
  }
  std::vector<uint8_t> fBytes;
};

TEST_F(FileDialogSettings, PatternsComeFromTheMapsExtensions) {
  VGetFileDialogFilter settings;
  auto* texts = new VFileFilter("Texts", TbFourCC("TEXT"));
  texts->AppendType(TbFourCC("HTML"), 0);
  settings.AppendFilter(texts);
  settings.AppendFilter(new VFileFilter("Every file", TbFourCC("????")));
  settings.AppendFilter(new VFileFilter("Unknown"));  // no types
  auto* mixed = new VFileFilter("Mixed", TbFourCC("????"));
  mixed->AppendType(TbFourCC("JPEG"), 0);
  settings.AppendFilter(mixed);
  EXPECT_EQ(settings.GetPatterns(1, true), "*.TXT;*.HTM");
  EXPECT_EQ(settings.GetPatterns(1, false), "*.TXT");
  EXPECT_EQ(settings.GetPatterns(2, true), "*.*");
  EXPECT_EQ(settings.GetPatterns(3, true), "*.*");
  EXPECT_EQ(settings.GetPatterns(4, true), "*.JPG") << "any type among others adds nothing";
  // Each filter gives its description and its patterns, each ended by a NUL. The explicit length
  // is needed because a plain C string would stop at the first NUL; 20 + 12 + 17 + 3 = 52 ends
  // just before the last one.
  const std::string open("Texts (*.TXT;*.HTM)\0*.TXT;*.HTM\0Every file (*.*)\0*.*\0", 52);
  EXPECT_EQ(settings.GetFilterText(true).substr(0, open.size()), open);
  EXPECT_EQ(settings.GetFilterText(false).substr(0, 22), std::string("Texts (*.TXT)\0*.TXT\0", 20) + "Ev");
  EXPECT_EQ(settings.GetFilterText(true).back(), '\0');

  // The request holds the same filters in split form, counted from 0: the first extension without
  // its "*.", further ones in moreExtensions, and *.* as the allFiles flag.
  const FileDialogRequest request = settings.MakeRequest(true);
  ASSERT_EQ(request.filters.size(), 4u);
  EXPECT_EQ(request.filters[0].description, "Texts (*.TXT;*.HTM)");
  EXPECT_EQ(request.filters[0].extension, "TXT");
  EXPECT_EQ(request.filters[0].moreExtensions, std::vector<std::string>{"HTM"});
  EXPECT_TRUE(request.filters[1].allFiles);
  EXPECT_EQ(request.filters[3].extension, "JPG");
}

TEST_F(FileDialogSettings, TheCurrentFilterIsTheChosenElseTheDefault) {
  VPutFileDialogFilter settings;
  settings.AppendFilter(new VFileFilter("Texts", TbFourCC("TEXT"), TbFourCC("ttxt")));
  settings.AppendFilter(new VFileFilter("Pictures", TbFourCC("PICT"), TbFourCC("ogle")));
  // Nothing is chosen and no default is set, so the first filter counts as current.
  EXPECT_EQ(settings.GetCurrentType(), TbFourCC("TEXT"));
  EXPECT_EQ(settings.GetCurrentCreator(), TbFourCC("ttxt"));
  settings.SetDefaultFilter(2);
  EXPECT_EQ(settings.GetCurrentMainType(), TbFourCC("PICT"));
  // A choice outranks the default: the default is still 2, yet filter 1 is current.
  settings.SetChosenFilter(1);
  EXPECT_EQ(settings.GetCurrentType(), TbFourCC("TEXT"));
  // Accepted types are a list of their own; standing in the current filter does not make a type
  // accepted. The all-types flag overrides that list, even for a code no filter has.
  EXPECT_FALSE(settings.AcceptsType(TbFourCC("TEXT")));
  settings.AddAcceptedType(TbFourCC("TEXT"));
  EXPECT_TRUE(settings.AcceptsType(TbFourCC("TEXT")));
  settings.SetAllTypes(true);
  EXPECT_TRUE(settings.AcceptsType(TbFourCC("ZZZZ")));
  EXPECT_EQ(settings.GetFilter(3), nullptr);
  EXPECT_EQ(settings.GetFilter(0), nullptr);
}

TEST_F(FileDialogSettings, AnOpenResourceGivesFlagsFiltersAndRegistersUnknownTypes) {
  // The layout is flags, two position values, the title, the default filter and the filter count.
  // Each filter then has a name, a main type, a type count and that many types.
  ResourceBytes fget;
  fget.Flags(0x02 | 0x10 | 0x80).Short(-1).Short(-1).Name("Open a document").Short(9).Short(3);
  fget.Name("Texts").Long(TbFourCC("TEXT")).Short(2).Long(TbFourCC("TEXT")).Long(TbFourCC("ZQZQ"));
  fget.Name("Pictures").Long(TbFourCC("grip")).Short(1).Long(TbFourCC("PICT"));
  fget.Name("Cut").Long(TbFourCC("TEXT")).Short(500).Long(TbFourCC("HTML"));  // more types than bytes
  // The nested scopes fix the order of destruction: the settings go first, so the removal of their
  // types can be checked, then the file, and last the handle block the file works on.
  TbHandle block = TbNewHandle(0);
  {
    VMemResFile file(block, true);
    file.AddResourceData(kFileDialogOpenResource, 200, nullptr, fget.Bytes().data(), int32_t(fget.Bytes().size()));
    // The code must be unknown beforehand, or the checks after loading and after destruction would
    // prove nothing.
    ASSERT_FALSE(fSystem.IsKnownFileType(TbFourCC("ZQZQ")));
    {
      VGetFileDialogFilter settings(file, 200);
      EXPECT_TRUE(settings.GetAllTypes());
      EXPECT_TRUE(settings.GetNoShortcutResolution());
      EXPECT_TRUE(settings.GetMultipleChoice());
      EXPECT_EQ(settings.GetDefaultFilter(), 1) << "9 is out of range";
      ASSERT_EQ(settings.CountFilters(), 3);
      EXPECT_EQ(settings.GetFilter(1)->CountTypes(), 2);
      EXPECT_TRUE(fSystem.IsKnownFileType(TbFourCC("ZQZQ"))) << "registered while the settings live";
      EXPECT_EQ(settings.GetFilter(2)->CountTypes(), 0) << "the picture formats add nothing";
      EXPECT_EQ(settings.GetPatterns(2, true), "*.*");
      // The filter claims 500 types but the data ends after one, so reading has to stop at the end
      // of the bytes.
      EXPECT_EQ(settings.GetFilter(3)->CountTypes(), 1);
      VStr<255> title;
      title.AssignString(settings.GetTitle());
      EXPECT_EQ(title.CompareCString("Open a document", kCharSetAnsi), 0);
    }
    EXPECT_FALSE(fSystem.IsKnownFileType(TbFourCC("ZQZQ"))) << "removed with them";
    // An id that the file lacks leaves the settings empty.
    VGetFileDialogFilter missing(file, 201);
    EXPECT_EQ(missing.CountFilters(), 0);
  }
  TbDisposeHandle(block);
}

TEST_F(FileDialogSettings, ASaveResourceGivesEachFilterItsTypeAndCreator) {
  // The header is laid out as in the open resource, but each filter has a name and exactly three
  // codes: main type, type and creator. A main type of 0 is replaced by the type, so "Texts"
  // reports TEXT for both.
  ResourceBytes fput;
  fput.Flags(0x04).Short(10).Short(20).Name("Save as").Short(2).Short(2);
  fput.Name("Texts").Long(0).Long(TbFourCC("TEXT")).Long(TbFourCC("ttxt"));
  fput.Name("Pages").Long(TbFourCC("WEBP")).Long(TbFourCC("HTML")).Long(TbFourCC("MOSS"));
  TbHandle block = TbNewHandle(0);
  {
    VMemResFile file(block, true);
    file.AddResourceData(kFileDialogSaveResource, 300, nullptr, fput.Bytes().data(), int32_t(fput.Bytes().size()));
    VPutFileDialogFilter settings(file, 300);
    EXPECT_FALSE(settings.GetAllTypes());
    EXPECT_TRUE(settings.GetNinthFlag());
    EXPECT_EQ(settings.GetPositionH(), 10);
    EXPECT_EQ(settings.GetDefaultFilter(), 2);
    EXPECT_EQ(settings.GetCurrentMainType(), TbFourCC("WEBP"));
    EXPECT_EQ(settings.GetCurrentType(), TbFourCC("HTML"));
    EXPECT_EQ(settings.GetCurrentCreator(), TbFourCC("MOSS"));
    EXPECT_EQ(settings.GetFilter(1)->GetMainType(), TbFourCC("TEXT"));
  }
  TbDisposeHandle(block);
}

TEST_F(FileDialogSettings, ArraysGiveOneFilterPerNameByMode) {
  VArrayString names;
  for (const char* n : {"Texts", "Tables", "Any"}) names.AppendString(Text(n), false);
  VArrayLong extensions;
  // A leading dot, a trailing space and letter case do not matter: ".txt" finds the known TEXT
  // type. "csv " matches none, so one type is registered for it, which makes the count before + 1
  // until the settings are destroyed.
  for (TbTypeCode c : {TbFourCC(".txt"), TbFourCC("csv "), TbFourCC("????")}) extensions.AppendLong(int32_t(c), false);
  const int32_t before = fSystem.CountFileTypes();
  {
    VGetFileDialogFilter settings(names, extensions, kFilterCodesAreExtensions);
    ASSERT_EQ(settings.CountFilters(), 3);
    EXPECT_EQ(settings.GetFilter(1)->GetMainType(), TbFourCC("TEXT"));
    EXPECT_EQ(settings.GetPatterns(2, true), "*.CSV") << "a new type for the extension";
    EXPECT_EQ(settings.GetPatterns(3, true), "*.*");
    EXPECT_EQ(fSystem.CountFileTypes(), before + 1);
  }
  EXPECT_EQ(fSystem.CountFileTypes(), before);

  VArrayLong types;
  for (TbTypeCode c : {TbFourCC("PICT"), TbFourCC("NOPE"), TbFourCC("????")}) types.AppendLong(int32_t(c), false);
  // Here the codes are taken as types, known or not, and the last argument gives the creator.
  VPutFileDialogFilter asGiven(names, types, kFilterCodesAsGiven, TbFourCC("crea"));
  EXPECT_FALSE(fSystem.IsKnownFileType(TbFourCC("NOPE"))) << "mode 2 registers nothing";
  asGiven.SetDefaultFilter(2);
  EXPECT_EQ(asGiven.GetCurrentType(), TbFourCC("NOPE"));
  EXPECT_EQ(asGiven.GetCurrentCreator(), TbFourCC("crea"));
}

TEST_F(FileDialogSettings, TheSaveDialogProposesTheNameWithTheDefaultFiltersExtension) {
  VPutFileDialogFilter settings;
  settings.AppendFilter(new VFileFilter("Texts", TbFourCC("TEXT")));
  // The extension is added unless the name already ends in it, whatever the case. "a.b" gets one
  // because b is not the filter's extension, and an empty name becomes a star.
  struct Case { const char* name; const char* proposed; } const kCases[] = {
      {"report", "report.TXT"}, {"report.txt", "report.txt"}, {"", "*.TXT"}, {"a.b", "a.b.TXT"}};
  for (const Case& c : kCases) EXPECT_EQ(SaveDialogProposedName(Text(c.name), settings), c.proposed) << c.name;
  VPutFileDialogFilter none;
  EXPECT_EQ(SaveDialogProposedName(Text("report"), none), "report.*");
}

// The dialog as the user answers it: what it was asked, and the path, filter and button chosen.
struct DialogAnswer {
  std::string path;
  int16_t filter = 0;
  bool extra = false;
  std::vector<std::string> more;
};
// The hooks are plain functions, so the scripted answer and the recorded request are globals. A
// test must fill in the answer before it opens a dialog.
DialogAnswer gDialogAnswer;
FileDialogRequest gAsked;
// Plays all three dialogs: it records the request, then returns the scripted answer. An empty path
// stands for the user cancelling.
TbOSErr Answer(const FileDialogRequest& request, FileDialogAnswer* answer) {
  gAsked = request;
  *answer = FileDialogAnswer{.path = gDialogAnswer.path, .extraChosen = gDialogAnswer.extra,
                             .chosenFilter = gDialogAnswer.filter, .morePaths = gDialogAnswer.more};
  return gDialogAnswer.path.empty() ? kFileDialogCancelled : 0;
}

class RequestDialogs : public FileDialogSettings {
 protected:
  void SetUp() override {
    FileDialogSettings::SetUp();
    InstallHook<FileDialogServices>({.runSaveDialog = Answer, .runOpenDialog = Answer, .runFolderDialog = Answer});
  }
  void TearDown() override {
    // Empty services are put back so that later tests do not run into these hooks; the base class
    // is torn down last, in reverse of SetUp.
    InstallHook<FileDialogServices>(FileDialogServices{});
    FileDialogSettings::TearDown();
  }
};

TEST_F(RequestDialogs, ARequestIsShownAsTheSystemDialogsSettings) {
  enum Kind { kOpen, kSave, kFolder };
  // Opening lists both extensions, saving only the first. A save under filter 1 turns /data/report
  // into /data/report.QZT, while filter 2 takes any file and leaves report.txt alone. The extra
  // button yields the cancelled result and an empty path even though the dialog gave one, so
  // callers must look at extraChosen. The folder dialog gets no filters at all.
  struct Case {
    Kind kind;
    const char* proposed;
    DialogAnswer user;
    const char* shownFilter;  // the first filter as the dialog lists it
    const char* shownName;
    TbOSErr result;
    const char* path;
  } const kCases[] = {
      {kOpen, "", {"/data/a.qzc", 1}, "Tables (*.QZT;*.QZC)", "", 0, "/data/a.qzc"},
      {kSave, "report", {"/data/report", 1}, "Tables (*.QZT)", "report.QZT", 0, "/data/report.QZT"},
      {kSave, "report", {"/data/report.txt", 2}, "Tables (*.QZT)", "report.QZT", 0, "/data/report.txt"},
      {kOpen, "", {"", 0}, "Tables (*.QZT;*.QZC)", "", kFileDialogCancelled, ""},
      {kOpen, "", {"/data/a.qzt", 1, true}, "Tables (*.QZT;*.QZC)", "", kFileDialogCancelled, ""},
      {kFolder, "", {"/data/sub/", 0}, nullptr, "", 0, "/data/sub/"},
  };
  // QZT and QZC need types of their own while a dialog is up. The count is compared after each
  // case, so cancelled dialogs must remove them as well.
  const int32_t before = fSystem.CountFileTypes();
  for (const Case& c : kCases) {
    FileDialogRequest request;
    request.filters = {{"Tables", "QZT", 0, false, {"QZC"}}, {"Every file", "", 0, true}};
    request.proposedName = c.proposed;
    request.initialFolder = "/data";
    request.prompt = "Pick one";
    gDialogAnswer = c.user;
    FileDialogAnswer answer;
    const TbOSErr result = c.kind == kOpen   ? VSystem::SelectFileToOpen(request, &answer)
                           : c.kind == kSave ? VSystem::SelectFileToSave(request, &answer)
                                             : VSystem::SelectFolder(request, &answer);
    const std::string what = std::string(c.proposed) + " -> " + c.user.path;
    EXPECT_EQ(result, c.result) << what;
    EXPECT_EQ(answer.path, c.path) << what;
    EXPECT_EQ(answer.extraChosen, c.user.extra) << what;
    EXPECT_EQ(gAsked.prompt, "Pick one");
    EXPECT_EQ(gAsked.initialFolder, "/data");
    EXPECT_EQ(gAsked.proposedName, c.shownName) << what;
    if (c.shownFilter) {
      ASSERT_EQ(gAsked.filters.size(), 2u);
      EXPECT_EQ(gAsked.filters[0].description, c.shownFilter);
      EXPECT_TRUE(gAsked.filters[1].allFiles);
    } else {
      EXPECT_TRUE(gAsked.filters.empty());
    }
    EXPECT_EQ(fSystem.CountFileTypes(), before) << "the types made for the dialog leave with it";
  }
}

TEST_F(RequestDialogs, SeveralFilesChosenFillTheListWhenTheSettingsAllowThem) {
  // The scripted dialog returns three paths in both rounds, so with multiple choice off it is the
  // calling code that has to drop the last two.
  gDialogAnswer = {"/data/a.txt", 1, false, {"/data/b.txt", "/data/c"}};
  for (const bool several : {true, false}) {
    VGetFileDialogFilter settings;
    settings.AppendFilter(new VFileFilter("Texts", TbFourCC("TEXT")));
    settings.SetMultipleChoice(several);
    // The list includes the first file too. It and the returned pointer are owned separately, so
    // they have to be two objects for the same path.
    std::vector<std::unique_ptr<VFile>> files;
    std::unique_ptr<VFile> first(ShowOpenFileDialog(settings, &files));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gAsked.severalFiles, several);
    EXPECT_EQ(first->GetNativePath(), "/data/a.txt");
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file->GetNativePath());
    if (several) {
      EXPECT_EQ(paths, (std::vector<std::string>{"/data/a.txt", "/data/b.txt", "/data/c"}));
    } else {
      EXPECT_EQ(paths, std::vector<std::string>{"/data/a.txt"});
    }
  }
}

}  // namespace
