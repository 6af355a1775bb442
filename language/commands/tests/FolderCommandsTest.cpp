// The folder commands in a method of a language process over real folders in the test's folder:
// names with spaces, dot files, case twins and symbolic links, one of them pointing out of a folder
// that is deleted with its contents.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "platform/porting/TbErrors.h"

namespace {

namespace fs = std::filesystem;

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

// Runs either list command through the same method, since both take a folder and a text array, and
// gives the names in a form that one string comparison can check.
class FolderCommandsTest : public CommandFixture {
 protected:
  // The elements of a text array of the method, sorted, joined by "|".
  std::string Listed(const std::string& command, const fs::path& folder) {
    // The method puts a bar after each name, the last included, so two names arrive as "b|a|".
    // Names in these tests must not contain a bar themselves.
    Outcome o = RunLines({"%DECLARE TEXT ARRAY%(names;0)", command + "(" + Quoted(folder) + ";names)", "listed:=OK",
                          "n:=%ARRAY SIZE%(names)", "all:=\"\"", "For($i;1;n)", "all:=all+names{$i}+\"|\"",
                          "End for"},
                         {"listed", "all"});
    EXPECT_EQ(o.values["listed"], "1") << command;
    std::string all = o.values["all"];
    std::vector<std::string> parts;
    // Each round takes the text up to the next bar. For "b|a|" the bars are at 1 and 3, giving "b"
    // and "a"; the search from 4 finds none and ends the loop, so no empty part follows the last
    // name.
    for (size_t start = 0, bar; (bar = all.find('|', start)) != std::string::npos; start = bar + 1)
      parts.push_back(all.substr(start, bar - start));
    // A folder's entries come in no promised order. Sorting goes by byte value: a dot comes before
    // capitals, and capitals before small letters.
    std::sort(parts.begin(), parts.end());
    std::string joined;
    for (const std::string& p : parts) joined += (joined.empty() ? "" : "|") + p;
    return joined;
  }
};

// A link is listed by what it points to: the one to a folder among the folders, the one to a file
// among the documents. The two files named A.txt and a.txt need a file system that distinguishes
// case.
TEST_F(FolderCommandsTest, ListingsSeparateFoldersFromDocumentsAndKeepDotFiles) {
  const fs::path root = fFolder / "list me";
  fs::create_directories(root / "sub folder");
  fs::create_directories(root / ".config");
  Write(root / "A.txt", "1");
  Write(root / "a.txt", "2");
  Write(root / ".profile", "3");
  fs::create_symlink(root / "sub folder", root / "folder link");
  fs::create_symlink(root / "A.txt", root / "file link");
  EXPECT_EQ(Listed("%FOLDER LIST%", root), ".config|folder link|sub folder");
  EXPECT_EQ(Listed("%DOCUMENT LIST%", root), ".profile|A.txt|a.txt|file link");
  Outcome o = RunLines({"%DECLARE TEXT ARRAY%(names;0)", "%DOCUMENT LIST%(" + Quoted(fFolder / "missing") + ";names)"},
                       {});
  EXPECT_EQ(o.error, kTbFnfErr);
}

// The path test answers 1 for a document, 0 for a folder and -43 when nothing is there.
TEST_F(FolderCommandsTest, TestingAndCreatingPaths) {
  Write(fFolder / "doc with spaces.txt", "x");
  struct Case {
    std::string path;
    std::string result;
  } const kCases[] = {
      {fFolder / "doc with spaces.txt", "1"},
      {fFolder.Path(), "0"},
      {fFolder / "no such thing", "-43"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(RunLines({"r:=%TEST PATH NAME%(" + Quoted(c.path) + ")"}, {"r"}).values["r"], c.result) << c.path;
  // OK is saved between the two creations, so it speaks for the first, while the error left at the
  // end is that of the second.
  Outcome o = RunLines({"%CREATE FOLDER%(" + Quoted(fFolder / "new folder") + ")", "made:=OK",
                        "%CREATE FOLDER%(" + Quoted(fFolder / "new folder") + ")"},
                       {"made"});
  EXPECT_EQ(o.values["made"], "1");
  EXPECT_EQ(o.error, kTbDupFNErr) << "a second creation of the same name fails";
  EXPECT_TRUE(fs::is_directory(fFolder / "new folder"));
}

// A folder is made in the folder that holds the path's last item: a case twin is a new name, a
// missing folder on the way is told apart from a name already taken, and a final separator is none.
TEST_F(FolderCommandsTest, CreatingAFolderSplitsThePathIntoFolderAndName) {
  // Only the small-letter folder exists beforehand. "Twin" must then be created beside it, whereas
  // "twin" itself is taken.
  fs::create_directories(fFolder / "twin");
  struct Case {
    std::string path;
    int16_t error;
  } const kCases[] = {
      {fFolder / "Twin", 0},
      {fFolder / "twin", kTbDupFNErr},
      {fFolder / "trailing/", 0},
      {fFolder / "no folder/inner", kTbDirNFErr},
  };
  for (const Case& c : kCases) {
    // Each path gets a method run of its own, so the error compared belongs to that path alone.
    Outcome o = RunLines({"%CREATE FOLDER%(" + Quoted(c.path) + ")", "made:=OK"}, {"made"});
    EXPECT_EQ(o.error, c.error) << c.path;
    if (c.error == 0) {
      EXPECT_EQ(o.values["made"], "1") << c.path;
    }
  }
  EXPECT_TRUE(fs::is_directory(fFolder / "Twin"));
  EXPECT_TRUE(fs::is_directory(fFolder / "trailing"));
  // The missing parent is reported and not created along the way.
  EXPECT_FALSE(fs::exists(fFolder / "no folder"));
}

// Giving a document the extension of its type never replaces a document of the new name.
TEST_F(FolderCommandsTest, SettingTheTypeKeepsADocumentOfTheNewName) {
  // The extension is made of the first three characters of the type, so "ABCD" turns notes.txt
  // into notes.ABC, a name that is already in use here.
  Write(fFolder / "notes.txt", "mine");
  Write(fFolder / "notes.ABC", "theirs");
  Outcome o = RunLines({"%SET DOCUMENT TYPE%(" + Quoted(fFolder / "notes.txt") + ";\"ABCD\")"}, {});
  EXPECT_EQ(o.error, kTbDupFNErr);
  EXPECT_EQ(Contents(fFolder / "notes.txt"), "mine");
  EXPECT_EQ(Contents(fFolder / "notes.ABC"), "theirs");
}

// The links sit at different depths, one to a folder two levels down and one to a file at the top.
// Deleting has to remove the links themselves; descending through the folder link would empty the
// outside folder.
TEST_F(FolderCommandsTest, DeletingAFolderNeverFollowsALinkOutOfIt) {
  const fs::path outside = fFolder / "outside";
  fs::create_directories(outside / "inner");
  Write(outside / "precious.txt", "keep");
  const fs::path doomed = fFolder / "doomed folder";
  fs::create_directories(doomed / "deep" / ".dot folder");
  Write(doomed / "deep" / ".dot folder" / "f", "x");
  fs::create_directory_symlink(outside, doomed / "deep" / "escape");
  fs::create_symlink(outside / "precious.txt", doomed / "file escape");
  fs::create_directory_symlink(outside, fFolder / "link to outside");
  // The order of the cases matters: the second deletes the folder and the third asks for the same
  // path again, which must now be reported as not found.
  struct Case {
    std::string path;
    std::string ok;
    int16_t error;
  } const kCases[] = {
      {fFolder / "link to outside", "0", kTbFBsyErr},  // a link is no folder to delete
      {doomed.string(), "1", 0},
      {doomed.string(), "0", kTbFnfErr},
  };
  for (const Case& c : kCases) {
    // OK starts at 7, a value that no case expects, so the 0 or 1 read afterwards was set by the
    // command.
    Outcome o = RunLines({"OK:=7", "%DELETE FOLDER%(" + Quoted(c.path) + ")"}, {"OK"});
    EXPECT_EQ(o.values["OK"], c.ok) << c.path;
    EXPECT_EQ(o.error, c.error) << c.path;
  }
  // The status is taken without following links, so even a link left dangling at this path would
  // count as still existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(doomed)));
  EXPECT_EQ(Contents(outside / "precious.txt"), "keep");
  EXPECT_TRUE(fs::is_directory(outside / "inner"));
}

TEST_F(FolderCommandsTest, MovingAndCopyingDocuments) {
  Write(fFolder / "source file.txt", "contents");
  Write(fFolder / "taken.txt", "old");
  // Without the star an existing destination is refused with the same error code that a missing
  // folder gives in the listing test, and its contents stay.
  Outcome o = RunLines({"%COPY DOCUMENT%(" + Quoted(fFolder / "source file.txt") + ";" + Quoted(fFolder / "taken.txt") +
                            ")"},
                       {});
  EXPECT_EQ(o.error, kTbFnfErr) << "an existing destination stops the copy without the star";
  EXPECT_EQ(Contents(fFolder / "taken.txt"), "old");
  // The star permits replacing the destination. The move comes second because it takes the source
  // away, which the copy still needs.
  o = RunLines({"%COPY DOCUMENT%(" + Quoted(fFolder / "source file.txt") + ";" + Quoted(fFolder / "taken.txt") + ";*)",
                "copied:=OK", "%MOVE DOCUMENT%(" + Quoted(fFolder / "source file.txt") + ";" +
                    Quoted(fFolder / "moved file.txt") + ")",
                "moved:=OK"},
               {"copied", "moved"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["copied"], "1");
  EXPECT_EQ(o.values["moved"], "1");
  EXPECT_EQ(Contents(fFolder / "taken.txt"), "contents");
  EXPECT_EQ(Contents(fFolder / "moved file.txt"), "contents");
  EXPECT_FALSE(fs::exists(fFolder / "source file.txt"));
}

TEST_F(FolderCommandsTest, SizeAndPositionOfAnOpenDocument) {
  const fs::path doc = fFolder / "sized.txt";
  Write(doc, std::string(100, 'x'));
  // The document of 100 bytes is cut to 40. A position of -100 stops at 0; -10 with mode 2 counts
  // from the end, 40 - 10 = 30; 5 with mode 3 counts from the current position, 30 + 5 = 35.
  // Appending opens at the end, 40. The steps build on each other and cannot be reordered.
  Outcome o = RunLines({"ref:=%OPEN DOCUMENT%(" + Quoted(doc) + ";0)", "byPath:=%GET DOCUMENT SIZE%(" + Quoted(doc) + ")",
                        "%SET DOCUMENT SIZE%(ref;40)", "byRef:=%GET DOCUMENT SIZE%(ref)",
                        "%SET DOCUMENT POSITION%(ref;-100)", "start:=%GET DOCUMENT POSITION%(ref)",
                        "%SET DOCUMENT POSITION%(ref;-10;2)", "fromEnd:=%GET DOCUMENT POSITION%(ref)",
                        "%SET DOCUMENT POSITION%(ref;5;3)", "fromMark:=%GET DOCUMENT POSITION%(ref)",
                        "%CLOSE DOCUMENT%(ref)", "tail:=%APPEND DOCUMENT%(" + Quoted(doc) + ")",
                        "atEnd:=%GET DOCUMENT POSITION%(tail)", "%CLOSE DOCUMENT%(tail)"},
                       {"byPath", "byRef", "start", "fromEnd", "fromMark", "atEnd"});
  EXPECT_EQ(o.error, 0);
  const std::pair<const char*, const char*> kExpected[] = {{"byPath", "100"}, {"byRef", "40"},    {"start", "0"},
                                                           {"fromEnd", "30"}, {"fromMark", "35"}, {"atEnd", "40"}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;
  // The size on disk confirms that the cut reached the file and that opening it for appending
  // added nothing.
  EXPECT_EQ(fs::file_size(doc), 40u);
}

TEST_F(FolderCommandsTest, DocumentTypesComeFromTheExtension) {
  Write(fFolder / "data.txt", "d");
  // The names asked about belong to no file the test creates, so the type comes from the name
  // alone. The mapping for "htm" also answers for "html"; an unmapped "qwerty" yields its first
  // four letters in capitals, and a name without extension an empty type.
  Outcome o = RunLines({"%MAP FILE TYPE%(\"HTMt\";\"htm\")", "html:=%GET DOCUMENT TYPE%(\"report.html\")",
                        "none:=%GET DOCUMENT TYPE%(\"readme\")", "own:=%GET DOCUMENT TYPE%(\"x.qwerty\")",
                        "creator:=%GET DOCUMENT CREATOR%(\"x.qwerty\")",
                        "%SET DOCUMENT TYPE%(" + Quoted(fFolder / "data.txt") + ";\"WXYZ\")", "renamed:=OK"},
                       {"html", "none", "own", "creator", "renamed"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["html"], "HTMt");
  EXPECT_EQ(o.values["none"], "");
  EXPECT_EQ(o.values["own"], "QWER");
  EXPECT_EQ(o.values["creator"], "");
  EXPECT_EQ(o.values["renamed"], "1");
  // Three of the type's four characters become the extension, so WXYZ renames data.txt to
  // data.WXY.
  EXPECT_TRUE(fs::exists(fFolder / "data.WXY"));
}

TEST_F(FolderCommandsTest, PropertiesReadAndSet) {
  const fs::path doc = fFolder / ".a dot file";
  Write(doc, "p");
  // The settings are locked, hidden, then date and time of creation and of modification. Hidden is
  // given as false on purpose: the name's leading dot decides, and it reads back as true. The last
  // call passes only the lock and takes it off again, after the properties were read.
  Outcome o = RunLines({"%SET DOCUMENT PROPERTIES%(" + Quoted(doc) + ";(1=1);(1=0);!1/2/2003!;?04:05:06?;!1/2/2003!;?04:05:06?)",
                        "set:=OK",
                        "%GET DOCUMENT PROPERTIES%(" + Quoted(doc) + ";locked;hidden;cd;ct;md;mt)", "got:=OK",
                        "%SET DOCUMENT PROPERTIES%(" + Quoted(doc) + ";(1=0))"},
                       {"set", "got", "locked", "hidden", "md", "mt"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["set"], "1");
  EXPECT_EQ(o.values["got"], "1");
  EXPECT_EQ(o.values["locked"], "true");
  EXPECT_EQ(o.values["hidden"], "true") << "a dot file is hidden";
  EXPECT_EQ(o.values["md"], "1/2/2003");
  // A time comes back as seconds since midnight: 4 * 3600 + 5 * 60 + 6 = 14706.
  EXPECT_EQ(o.values["mt"], "14706");
  struct stat item {};
  ASSERT_EQ(::stat(doc.c_str(), &item), 0);
  // The lock shows in the file as the owner's write permission, which must be back after the final
  // call.
  EXPECT_NE(item.st_mode & S_IWUSR, 0u) << "unlocked again";
}

TEST_F(FolderCommandsTest, DiskSpaceOfTheVolume) {
  // The volume is asked for by a folder inside it, and the list of volumes consists of the root
  // alone.
  Outcome o = RunLines({"%VOLUME ATTRIBUTES%(" + Quoted(fFolder.Path()) + ";total;used;free)", "ok:=OK",
                        "%DECLARE TEXT ARRAY%(v;0)", "%VOLUME LIST%(v)", "count:=%ARRAY SIZE%(v)", "first:=v{1}"},
                       {"ok", "total", "free", "count", "first"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["ok"], "1");
  EXPECT_GT(std::stod(o.values["total"]), 0);
  EXPECT_EQ(o.values["count"], "1");
  EXPECT_EQ(o.values["first"], "/");
}

}  // namespace
