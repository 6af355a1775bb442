// The XML settings document: paths, values of each kind, arrays, records and lists of records,
// comments, parse errors, and the file bound to it (loaded whole, replaced whole).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/shell/VXmlComplexNode.h"
#include "app/shell/VXmlPrefs.h"
#include "app/shell/VXmlPrefsFile.h"
#include "platform/porting/TbMemory.h"
#include "tests/StringTestUtil.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

// Reads and writes XML settings by path, first in a document held in memory and then in one bound
// to a file. Short helpers turn literals into VText, and values, whole documents and files back
// into std::string, so the tests compare plain strings. The memory tests parse or build a tree,
// change it by path and look at the result by path or in the serialized text. The file tests work
// in a temporary folder and compare what Load and Save answer with what is on disk.
VText T(const char* text) {
  VText t;
  t.FromCString(text, 0);
  return t;
}

// Each UTF-16 unit is cut to one char, so this serves ASCII text only. The found flag tells a
// missing element from one whose text is empty, as both give an empty string.
std::string TextAt(const VXmlPrefs& prefs, const char* path, bool* found = nullptr) {
  VText text;
  const bool got = prefs.GetText(path, text);
  if (found) *found = got;
  std::string out;
  for (char16_t c : U(text)) out += char(c);
  return out;
}

// Serializes anew on each call, so the text has the latest changes, and copies the bytes by the
// handle's size, not up to a zero byte.
std::string Serialized(VXmlPrefs& prefs) {
  EXPECT_TRUE(prefs.Serialize(false, nullptr));
  TbHandle h = prefs.GetSerialized();
  return h ? std::string(*h, size_t(TbGetHandleSize(h))) : std::string();
}

// Binary mode keeps the line ends and the byte-order mark as they are on disk, which the saving
// test looks for.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A record of two fields, "Name" and "Size".
class Sample : public VXmlComplexNode {
 public:
  Sample() : VXmlComplexNode("Sample", 2) {}
  // The list reader is handed one Sample as a pattern and gets its records from here, which is why
  // the test may cast the elements back to Sample.
  VXmlComplexNode* NewInstance() const override { return new Sample; }
  bool GetFieldName(int16_t field, VString& name) const override {
    if (field < 1 || field > 2) return false;
    name.FromCString(field == 1 ? "Name" : "Size", 0);
    return true;
  }
  bool GetFieldValue(int16_t field, VString& value) const override {
    value.AssignString(field == 1 ? name : size);
    return field >= 1 && field <= 2;
  }
  void SetFieldValue(int16_t field, const VString& value) override { (field == 1 ? name : size).AssignString(value); }
  VText name, size;
};

TEST(VXmlPrefs, PathsNameTheRootThenChildElementsTheFirstOrTheNth) {
  VXmlPrefs prefs;
  ASSERT_TRUE(prefs.ParseText("<Root><A><B>first</B></A><!-- c --><A>text<B>second</B></A></Root>"));
  struct Case {
    const char* path;
    bool found;
    const char* text;
  };
  // Root/A means the first A, whose first child is an element, so it is found with empty text.
  // A[2] begins with text and gives that alone, without the text of the B inside it. The comment
  // between the two does not count towards the index, and names match by case, so Root/a is
  // missing.
  const Case kCases[] = {
      {"Root/A/B", true, "first"},   {"/Root/A/B", true, "first"}, {"Root/A[2]/B", true, "second"},
      {"Root/A[3]/B", false, ""},    {"Other/A/B", false, ""},     {"Root/a/B", false, ""},
      {"Root/A", true, ""},          {"Root/A[2]", true, "text"},
  };
  for (const Case& c : kCases) {
    bool found = false;
    EXPECT_EQ(TextAt(prefs, c.path, &found), c.text) << c.path;
    EXPECT_EQ(found, c.found) << c.path;
  }
}

TEST(VXmlPrefs, WritingIntoAnEmptyTreeMakesThePathAndNothingElse) {
  VXmlPrefs prefs;
  ASSERT_TRUE(prefs.SetText("/Root/List/Item3", T("three")));
  EXPECT_EQ(Serialized(prefs).find("<Root><List><Item3>three</Item3></List></Root>") != std::string::npos, true)
      << Serialized(prefs);
  // The first write made Root the root. A document has just one, so a path that starts with
  // another name has nowhere to go.
  EXPECT_FALSE(prefs.SetText("/Other/X", T("x"))) << "a root of another name is not written";
  EXPECT_EQ(TextAt(prefs, "/Root/List/Item3"), "three");
}

TEST(VXmlPrefs, SetTextTakesThePlaceOfTheFirstChild) {
  VXmlPrefs prefs;
  ASSERT_TRUE(prefs.ParseText("<Root><V>old</V><W><X>child</X><Y/></W></Root>"));
  ASSERT_TRUE(prefs.SetText("Root/V", T("new")));
  // W has two element children; the first, X, gives way to the text and Y stays behind it.
  ASSERT_TRUE(prefs.SetText("Root/W", T("replaces X")));
  EXPECT_EQ(TextAt(prefs, "Root/V"), "new");
  EXPECT_EQ(TextAt(prefs, "Root/W"), "replaces X");
  bool found = true;
  TextAt(prefs, "Root/W/X", &found);
  EXPECT_FALSE(found) << "the element child was replaced";
  EXPECT_EQ(TextAt(prefs, "Root/W/Y", &found), "");
  EXPECT_TRUE(found);
}

TEST(VXmlPrefs, BooleansAreTrueAndFalseReadInAnyCase) {
  VXmlPrefs prefs;
  ASSERT_TRUE(prefs.ParseText("<R><a>TRUE</a><b>false</b><c>yes</c></R>"));
  struct Case {
    const char* path;
    bool answer, value;
  };
  const Case kCases[] = {{"R/a", true, true}, {"R/b", true, false}, {"R/c", false, false}, {"R/d", false, false}};
  for (const Case& c : kCases) {
    // Starts as the opposite of the expected value, which shows that the call writes it even when
    // it answers false, as for "yes" and the missing element.
    bool value = !c.value;
    EXPECT_EQ(prefs.GetBoolean(c.path, value), c.answer) << c.path;
    EXPECT_EQ(value, c.value) << c.path;
  }
  ASSERT_TRUE(prefs.SetBoolean("R/e", true));
  EXPECT_EQ(TextAt(prefs, "R/e"), "True");
  ASSERT_TRUE(prefs.SetLong("R/n", -42));
  int32_t n = 0;
  EXPECT_TRUE(prefs.GetLong("R/n", n));
  EXPECT_EQ(n, -42);
  EXPECT_FALSE(prefs.GetLong("R/missing", n));
  // The failed read has replaced the -42 from before, so a default put in the variable beforehand
  // does not survive.
  EXPECT_EQ(n, 0);
}

TEST(VXmlPrefs, ArraysKeepTheirCountAndAShorterOneReadsAsItsOwnCount) {
  VXmlPrefs prefs;
  VArrayString three;
  for (const char* s : {"one", "two", "three"}) three.AppendString(T(s), false);
  ASSERT_TRUE(prefs.SetStringArray(T("Prefs/Names"), three));
  EXPECT_NE(Serialized(prefs).find("<ItemsCount>3</ItemsCount><Item1>one</Item1><Item2>two</Item2>"), std::string::npos);
  VArrayString back;
  ASSERT_TRUE(prefs.GetStringArray(T("Prefs/Names"), back));
  ASSERT_EQ(back.GetCount(), 3);
  VText element;
  back.GetString(element, nullptr, 3);
  EXPECT_EQ(U(element), u"three");
  VArrayString one;
  // One item is written where three were before. The count read back is the new one, and the array
  // that held three ends with one.
  one.AppendString(T("only"), false);
  ASSERT_TRUE(prefs.SetStringArray(T("Prefs/Names"), one));
  ASSERT_TRUE(prefs.GetStringArray(T("Prefs/Names"), back));
  EXPECT_EQ(back.GetCount(), 1);
  VArrayLong numbers;
  numbers.AppendLong(7, false);
  numbers.AppendLong(-9, false);
  ASSERT_TRUE(prefs.SetLongArray(T("Prefs/Numbers"), numbers));
  VArrayLong read;
  ASSERT_TRUE(prefs.GetLongArray(T("Prefs/Numbers"), read));
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.GetLong(2), -9);
  // The count promises three items but Item2 is missing: Item1 is read, the reading stops there,
  // and Item3 is not taken.
  ASSERT_TRUE(prefs.ParseText("<Prefs><Gap><ItemsCount>3</ItemsCount><Item1>a</Item1><Item3>c</Item3></Gap></Prefs>"));
  EXPECT_FALSE(prefs.GetStringArray(T("Prefs/Gap"), back)) << "a missing item ends the reading";
  EXPECT_EQ(back.GetCount(), 1) << "the items before it stay";
}

TEST(VXmlPrefs, RecordsAndListsOfRecords) {
  VXmlPrefs prefs;
  VXmlComplexList list;
  for (const char* name : {"alpha", "beta"}) {
    auto* s = new Sample;
    s->name = T(name);
    // The empty size of beta shows that an empty field still gets its element in the text, with
    // separate opening and closing tags.
    s->size = T(name[0] == 'a' ? "1" : "");
    list.Add(s);
  }
  ASSERT_TRUE(prefs.WriteComplexList(T("Root/Samples"), list));
  EXPECT_NE(Serialized(prefs).find("<Sample><Name>beta</Name><Size></Size></Sample>"), std::string::npos) << Serialized(prefs);
  VXmlComplexList back;
  ASSERT_TRUE(prefs.ReadComplexList(T("Root/Samples"), T("Sample"), Sample(), back));
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(U(static_cast<Sample*>(back.GetNth(2))->name), u"beta");
  VXmlComplexList none;
  EXPECT_FALSE(prefs.ReadComplexList(T("Root/Other"), T("Sample"), Sample(), none));
  EXPECT_EQ(none.GetCount(), 0);
}

TEST(VXmlPrefs, ACommentIsTheFirstChildAndReplacesTheOldOnes) {
  VXmlPrefs prefs;
  ASSERT_TRUE(prefs.ParseText("<R><!--old--><V>1</V></R>"));
  // The old comment goes instead of standing beside the new one, so repeated calls do not pile
  // comments up.
  ASSERT_TRUE(prefs.SetComment(T("R"), T("new")));
  EXPECT_NE(Serialized(prefs).find("<R><!--new--><V>1</V></R>"), std::string::npos) << Serialized(prefs);
}

TEST(VXmlPrefs, AParseErrorAnswersFalseWithTheParsersMessageAndItsPlace) {
  VXmlPrefs prefs;
  EXPECT_FALSE(prefs.ParseText("<Root><Open></Root>"));
  ASSERT_NE(prefs.GetLastError(), nullptr);
  // The input is a single line, so the line number is known; the column is left to the parser.
  EXPECT_NE(std::string(prefs.GetLastError()).find("[line: 1, column: "), std::string::npos) << prefs.GetLastError();
  EXPECT_TRUE(prefs.ParseText("")) << "no data is an empty tree";
  EXPECT_EQ(prefs.GetDocument(), nullptr);
}

class VXmlPrefsFileTest : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(VXmlPrefsFileTest, AMissingFileLoadsAsAnEmptyTreeAndAnEmptyTreeSavesAnEmptyFile) {
  const std::string path = folder / "Settings.xml";
  VFile file(path.c_str(), kCharSetUtf8, 0, 0, 0);
  VXmlPrefsFile prefs(&file, nullptr);
  EXPECT_TRUE(prefs.Load());
  EXPECT_EQ(prefs.GetDocument(), nullptr);
  EXPECT_TRUE(prefs.Save());
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  // A missing file is a fresh start, but an existing one of zero bytes reaches the parser and
  // fails, unlike the empty string given to ParseText. A second object reads what the first has
  // just saved.
  VXmlPrefsFile empty(&file, nullptr);
  EXPECT_FALSE(empty.Load()) << "an empty file does not parse";
  EXPECT_NE(empty.GetLastError(), nullptr);
}

TEST_F(VXmlPrefsFileTest, SavingReplacesTheWholeFileAndKeepsItsPermissions) {
  const std::string path = folder / "Settings.xml";
  {
    std::ofstream out(path);
    out << "<Prefs><Old>1</Old></Prefs>";
  }
  // New files do not usually get this mode, so finding it after the save shows that it was carried
  // over to the replacement.
  chmod(path.c_str(), 0640);
  VFile file(path.c_str(), kCharSetUtf8, 0, 0, 0);
  VXmlPrefsFile prefs(&file, nullptr);
  ASSERT_TRUE(prefs.Load());
  EXPECT_EQ(TextAt(prefs, "Prefs/Old"), "1");
  ASSERT_TRUE(prefs.SetText("Prefs/New", T("2")));
  ASSERT_TRUE(prefs.Save());
  const std::string text = FileText(path);
  EXPECT_NE(text.find("<New>2</New>"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n"), std::string::npos) << "lines end with CR LF";
  // Searching backwards from position 0 can match only at the very start of the text.
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "the text starts with the byte-order mark";
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
  EXPECT_FALSE(std::filesystem::exists(path + ".new")) << "nothing is left beside it";
  VXmlPrefsFile again(&file, nullptr);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(TextAt(again, "Prefs/New"), "2");
}

TEST_F(VXmlPrefsFileTest, ASaveThatCannotWriteLeavesTheOldFile) {
  const std::string path = folder / "Settings.xml";
  {
    std::ofstream out(path);
    out << "<Prefs><Old>1</Old></Prefs>";
  }
  // A directory of that name blocks the new file even for a user whom permissions would not stop,
  // so the save has to fail with the old file still in place.
  std::filesystem::create_directory(path + ".new");  // where the new text would go
  VFile file(path.c_str(), kCharSetUtf8, 0, 0, 0);
  VXmlPrefsFile prefs(&file, nullptr);
  ASSERT_TRUE(prefs.Load());
  ASSERT_TRUE(prefs.SetText("Prefs/Old", T("changed")));
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(FileText(path), "<Prefs><Old>1</Old></Prefs>");
}

}  // namespace
