// File names, the file-type table and the document choosers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "language/core/DocumentChoosers.h"
#include "language/core/FileNames.h"
#include "language/core/FileTypes.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFileTypes.h"
#include "platform/porting/TbMemory.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"

namespace {

// A Pascal string in a full 256-byte buffer, so a callee may lengthen the text in place up to 255
// characters. The constructor sets the length and the text; the bytes behind them stay unset.
struct P {
  unsigned char bytes[256];
  explicit P(const std::string& s) {
    bytes[0] = uint8_t(s.size());
    std::memcpy(bytes + 1, s.data(), s.size());
  }
  // Lets a P go straight into calls that take a Pascal string. A temporary such as P(name) lives
  // until the end of the whole call expression, long enough for the callee to read it.
  operator unsigned char*() { return bytes; }
  std::string str() const { return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]); }
};

std::string Safe(const std::string& name) {
  P out("");
  MakeSafeFileName(P(name), out);
  return out.str();
}

std::string Built(const std::string& name) {
  P out("");
  BuildFileName(P(name), out);
  return out.str();
}

std::string Stripped(const std::string& name) {
  P p(name);
  StripFileExtension(p);
  return p.str();
}

TEST(FileNames, SafeNamesStopAtThePointAndReplaceUnsafeCharacters) {
  // The space and the colon each become an underscore, and the point ends the name, so ".doc" is
  // dropped.
  EXPECT_EQ(Safe("my file:plan.doc"), "my_file_plan");
  // A point in first place does not end the name, or nothing would be left of it.
  EXPECT_EQ(Safe(".profile"), ".profile");
  EXPECT_EQ(Safe(".a b*c?d/e"), ".a_b_c_d");
  EXPECT_EQ(Safe(std::string(100, 'x')).size(), 79u);
  // Unlike the safe name, the built one keeps its extension, cut to three characters: ".text"
  // becomes ".tex".
  EXPECT_EQ(Built("my report.text"), "my_report.tex");
  EXPECT_EQ(Built("a:b"), "a_b");
}

TEST(FileNames, ExtensionsAreStrippedAmongTheLastFourCharacters) {
  EXPECT_EQ(Stripped("archive.tar.gz"), "archive.tar");
  // The point of ".bz2" is the fourth character from the end, the farthest place where it still
  // counts. In "notes.draft" below it is the sixth, so that name stays whole.
  EXPECT_EQ(Stripped("archive.tar.bz2"), "archive.tar");
  EXPECT_EQ(Stripped("README"), "README");
  EXPECT_EQ(Stripped("notes.draft"), "notes.draft");
  P name("letter.TXT");
  ReplaceFileExtension(name, "RSR");
  EXPECT_EQ(name.str(), "letter.RSR");
  P bare("letter");
  ReplaceFileExtension(bare, "RSR");
  EXPECT_EQ(bare.str(), "letter.RSR");
  // 252 characters and the four of ".RSR" would make 256, one more than a length byte can hold, so
  // the name comes back unchanged.
  P longName(std::string(252, 'n'));
  ReplaceFileExtension(longName, "RSR");
  EXPECT_EQ(longName.str(), std::string(252, 'n'));
}

TEST(FileNames, PathsSplitAtTheLastSeparator) {
  P folder(""), name("");
  SplitPath(P("/tmp/docs/report.txt"), folder, name);
  EXPECT_EQ(folder.str(), "/tmp/docs");
  EXPECT_EQ(name.str(), "report.txt");
  // A backslash separates as a slash does, and the separator itself goes into neither part. The
  // buffers are used again, so the last case also shows that a name without a folder empties the
  // old folder text.
  SplitPath(P("C:\\Base\\file"), folder, name);
  EXPECT_EQ(folder.str(), "C:\\Base");
  EXPECT_EQ(name.str(), "file");
  SplitPath(P("alone"), folder, name);
  EXPECT_EQ(folder.str(), "");
  EXPECT_EQ(name.str(), "alone");
}

TEST(FileTypes, TheTableEndsWithItsTerminatorAndTakesATypeOnce) {
  AddFileType(TbFourCC("TEXT"), P("TXT"), P("Text documents"));
  // The size taken here is compared after the second call: the same size means that no entry was
  // added, and the lookup below shows that the first extension was kept too.
  int32_t before = TbGetHandleSize(GetFileTypeTable());
  AddFileType(TbFourCC("TEXT"), P("XXX"), P("Other"));
  EXPECT_EQ(TbGetHandleSize(GetFileTypeTable()), before);
  char extension[4];
  P description("");
  ASSERT_TRUE(FindFileType(TbFourCC("TEXT"), extension, description));
  EXPECT_STREQ(extension, "TXT");
  EXPECT_EQ(description.str(), "Text documents");
  const TbFileTypeEntry* table = TbGetFileTypeTable();
  ASSERT_NE(table, nullptr);
  // An entry takes 40 bytes, so the size of the handle gives the count, terminator included. The
  // extension is compared over exactly three characters, without relying on a zero byte behind it.
  int32_t n = before / 40;
  EXPECT_EQ(table[n - 1].type, 0u);
  EXPECT_EQ(std::string(table[n - 1].extension, 3), "???");
  EXPECT_FALSE(FindFileType(TbFourCC("ABCD"), extension, nullptr));
  // A type that is not in the table still gets an extension, its first three characters in
  // capitals: "abcd" gives "ABC".
  FileTypeNames(TbFourCC("abcd"), extension, description);
  EXPECT_STREQ(extension, "ABC");
}

FileDialogRequest gSeen;
std::string gAnswer;
// Stands in for both the save and the open dialog. It keeps the last request for the test to look
// at and answers with gAnswer, where an empty text plays the user's cancel.
TbOSErr Scripted(const FileDialogRequest& request, FileDialogAnswer* answer) {
  gSeen = request;
  answer->path = gAnswer;
  return gAnswer.empty() ? kFileDialogCancelled : 0;
}

class DocumentChoosers : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    fSavedSystem = gVSystem;
    gVSystem = &fSystem;  // the file-type map the dialogs list extensions from
    AddFileType(TbFourCC("TEXT"), P("TXT"), P("Text documents"));
    InstallHook<FileDialogServices>(FileDialogServices{.runSaveDialog = Scripted, .runOpenDialog = Scripted});
    gSeen = FileDialogRequest{};
  }
  // Takes the scripted dialogs out again and puts the saved system back before fSystem is
  // destroyed with the fixture, so gVSystem never points at a dead object.
  void TearDown() override {
    InstallHook<FileDialogServices>(FileDialogServices{});
    gVSystem = fSavedSystem;
    LanguageFixture::TearDown();
  }
  VSystem* fSavedSystem = nullptr;
  VSystem fSystem;
  TempFolder fFiles;
};

TEST_F(DocumentChoosers, AGivenPathTakesTheTypesExtensionWhenItHasNone) {
  P path(fFiles / "report");
  DocumentRecord record;
  // A path that is given is completed without asking. The result says that no such file exists
  // yet, which is no refusal when saving: the record is still marked as chosen.
  EXPECT_EQ(ChooseDocumentToSave(path, P(""), false, TbFourCC("TEXT"), false, &record, false, nullptr), kTbFnfErr);
  EXPECT_EQ(path.str(), fFiles / "report.TXT");
  EXPECT_EQ(record.chosen, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record.spec.name + 1), record.spec.name[0]), "report.TXT");
  // With type 0 and an extension already there, the path stays as it is, small letters included.
  // The record may be null.
  P lower(fFiles / "report.txt");
  ChooseDocumentToSave(lower, P(""), false, 0, false, nullptr, false, nullptr);
  EXPECT_EQ(lower.str(), fFiles / "report.txt");
}

TEST_F(DocumentChoosers, AnEmptyPathAsksTheUserAndACancelLeavesItEmpty) {
  gAnswer = fFiles / "chosen.TXT";
  P path("");
  DocumentRecord record;
  int16_t code = 0;
  EXPECT_EQ(ChooseDocumentToSave(path, P("proposal"), false, TbFourCC("TEXT"), false, &record, false, &code), 0);
  EXPECT_EQ(path.str(), gAnswer);
  EXPECT_EQ(record.chosen, 1);
  ASSERT_EQ(gSeen.filters.size(), 1u);
  EXPECT_EQ(gSeen.filters[0].extension, "TXT");
  EXPECT_EQ(gSeen.filters[0].description, "Text documents (*.TXT)");
  // The proposed name gets the type's extension before the dialog sees it.
  EXPECT_EQ(gSeen.proposedName, "proposal.TXT");
  gAnswer.clear();
  // The third argument makes the dialog appear although a path is given. The old path still serves
  // to open the dialog in its folder, and the cancel then clears both the path and the chosen
  // mark.
  P forced(fFiles / "old.TXT");
  EXPECT_EQ(ChooseDocumentToSave(forced, P(""), true, TbFourCC("TEXT"), false, &record, false, &code),
            kFileDialogCancelled);
  EXPECT_EQ(forced.str(), "");
  EXPECT_EQ(record.chosen, 0);
  EXPECT_EQ(gSeen.initialFolder, fFiles.Path());
}

TEST_F(DocumentChoosers, OpeningBuildsTheFiltersOfTheType) {
  gAnswer.clear();
  P path("");
  // The script cancels, so path stays empty and each later call asks again. This type was never
  // added, so its filter takes the first three characters as the extension.
  ChooseDocumentToOpen(path, TbFourCC("ABCD"), false, nullptr, P(""), false);
  ASSERT_EQ(gSeen.filters.size(), 1u);
  EXPECT_EQ(gSeen.filters[0].extension, "ABC");
  ChooseDocumentToOpen(path, TbFourCC("$$$$"), false, nullptr, P(""), false);
  EXPECT_EQ(gSeen.filters.size(), 2u);
  ChooseDocumentToOpen(path, TbFourCC("RECH"), false, nullptr, P(""), false);
  ASSERT_EQ(gSeen.filters.size(), 2u);
  EXPECT_TRUE(gSeen.filters[1].allFiles);
  EXPECT_EQ(gSeen.filters[1].description, "Custom (*.*)");
  // Type 0 names no extension, so the one filter left accepts all files.
  ChooseDocumentToOpen(path, 0, false, nullptr, P(""), false);
  ASSERT_EQ(gSeen.filters.size(), 1u);
  EXPECT_TRUE(gSeen.filters[0].allFiles);
}

TEST_F(DocumentChoosers, OpeningAMissingPathAppendsTheExtensionAndDocumentTakesThePath) {
  std::string seen;
  // The file is never created; the name without an extension is what makes the chooser append one.
  std::string file = fFiles / "letter";
  RunInProcess([&](LanguageTask*) {
    P path(file);
    DocumentRecord record;
    EXPECT_EQ(ChooseDocumentToOpen(path, TbFourCC("ABCD"), true, &record, P(""), false), 0);
    EXPECT_EQ(record.chosen, 1);
    seen = Read("DOCUMENT");
  });
  EXPECT_EQ(seen, file + ".ABC");
}

TEST_F(DocumentChoosers, WithoutTheDisplayTheDialogsAnswerCancelled) {
  // Replaces the scripts installed by SetUp with empty services, so there is no dialog left to
  // call.
  InstallHook<FileDialogServices>(FileDialogServices{});
  P path("");
  EXPECT_EQ(ChooseDocumentToOpen(path, TbFourCC("TEXT"), false, nullptr, P(""), false), kFileDialogCancelled);
  EXPECT_EQ(path.str(), "");
}

}  // namespace
