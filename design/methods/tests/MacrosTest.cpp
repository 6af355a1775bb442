// The macros files: the main file made from the program's text when missing, the further files of
// "Macros" after it, a reload when a file's date moves; the scan of a file (attributes, the text
// element's first and last line end, a macro left open); and the expansion of a macro's elements,
// with its method call run in a process of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "design/methods/DesignMethodsState.h"
#include "design/methods/ME_Macro.h"
#include "design/methods/MacroExpansion.h"
#include "design/methods/MacroFiles.h"
#include "design/methods/MacroTags.h"
#include "design/methods/VObjectsLists.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VText.h"

namespace fs = std::filesystem;

namespace {

// The macros are read from a data folder that belongs to the test. SetUp stores that folder's path
// here and installs TestFolder in the file services, so LoadMacros and ReloadMacrosIfChanged work
// on the files that Write puts there. The path is global because the service is a plain function
// pointer and can carry no state. ParseMacroFile and ExpandMacro are also called directly, with a
// text and a Document of fixed answers, without touching any file.
std::string gDataFolder;

// The data folder in the test's own folder; the others as without the shell.
VPath* TestFolder(int16_t kind, int16_t flag) {
  // Only the data folder is redirected. Other kinds go to the hook's standard function, not to
  // whatever was installed before the test.
  if (kind != kApplicationDataFolder) return ServiceHook<ApplicationFileServices>::kStandard.getApplicationFolder(kind, flag);
  VText text;
  text.FromCString(gDataFolder.c_str(), kCharSetUtf8);
  return new VFolder(text);
}

// The length is passed along with the pointer, so the conversion does not depend on a closing
// zero.
std::string Utf8(const VSharedUniString& s) { return TbUtf16ToUtf8(std::u16string(s.GetText(), size_t(s.GetLength()))); }

// The answers are fixed so that expansions can be written out in full. WholeText is 16 characters
// long, counting its carriage return, and the method "Whole" below tests for exactly that number;
// change one and the other must follow.
class Document : public MacroDocument {
 public:
  VSharedUniString MethodName() const override { return VSharedUniString("Tidy"); }
  VSharedUniString SelectedText() const override { return selection; }
  VSharedUniString WholeText() const override { return VSharedUniString("ALERT(\"x\")\rvA:=1"); }
  // Slots count from 0 here but from 1 in a macro's text, so slot="1" asks for this slot 0.
  VSharedUniString SlotText(int16_t slot) const override { return VSharedUniString(slot == 0 ? "slot zero" : "other"); }
  // This one can be changed by a test, which the last expansion uses to offer 40,000 characters.
  VSharedUniString selection{"sel"};
};

}  // namespace

class Macros : public TokeniserFixture {
 protected:
  void SetUp() override {
    // The base fixture comes first because the data folder is made inside its fFolder. The
    // services are saved before they are replaced, so that TearDown can put them back.
    TokeniserFixture::SetUp();
    gDataFolder = (fFolder / "data") + "/";
    fs::create_directories(gDataFolder);
    fSaved = Installed<ApplicationFileServices>();
    ApplicationFileServices services = fSaved;
    services.getApplicationFolder = TestFolder;
    InstallHook<ApplicationFileServices>(services);
  }

  void TearDown() override {
    // The loaded macros are global and would otherwise reach the next test. They go first, then
    // the services, and the base fixture last, in the reverse of the set-up.
    DeleteMacros();
    InstallHook<ApplicationFileServices>(fSaved);
    TokeniserFixture::TearDown();
  }

  static void Write(const fs::path& path, const std::string& text) {
    // The parent is made when needed, so the first write into "Macros" creates that folder. Binary
    // mode keeps carriage returns as given, and the temporary stream closes at the end of its
    // statement, so the file is complete when the caller goes on.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  static std::string Listed() {
    // Each macro is written as name/key with its flags after it, as in "Two/Two hidden". Without a
    // loaded array the result is empty and the loop is not entered.
    std::string out;
    const ME_MacroArray* macros = TheMacros();
    for (int32_t i = 0; macros && i < macros->GetCount(); ++i) {
      const ME_Macro* m = macros->MacroAt(i);
      if (!out.empty()) out += "; ";
      out += Utf8(m->name) + "/" + Utf8(m->key) + (m->hidden ? " hidden" : "") + (m->notInTypeAhead ? " not-typed" : "");
    }
    return out;
  }

  static std::string Parsed(const std::string& file) {
    // A local array takes the macros, so the loaded ones and their generation are not touched.
    ME_MacroArray macros;
    const std::u16string text = TbUtf8ToUtf16(file);
    ParseMacroFile(text, macros);
    std::string out;
    for (int32_t i = 0; i < macros.GetCount(); ++i) {
      if (!out.empty()) out += "; ";
      out += Utf8(macros.MacroAt(i)->name) + "=[" + Utf8(macros.MacroAt(i)->text) + "]";
    }
    return out;
  }

  ApplicationFileServices fSaved{};
};

TEST_F(Macros, TheMainFileIsMadeFromTheProgramsTextWithWindowsLineEnds) {
  // The data folder is still empty here, and that is what makes LoadMacros write the main file.
  LoadMacros();
  const fs::path main = fs::path(gDataFolder) / "Macros.xml";
  ASSERT_TRUE(fs::exists(main));
  // The file is read in binary because a text stream on Windows would turn the CR LF pairs into
  // single line feeds and hide what is being checked.
  std::ifstream in(main, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("<macros>\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("\r<"), std::string::npos) << "every carriage return has its line feed";
  ASSERT_NE(TheMacros(), nullptr);
  EXPECT_NE(Listed().find("If block/ifb"), std::string::npos) << Listed();
  EXPECT_NE(Listed().find("Comment out the selection/Comment out the selection not-typed"), std::string::npos)
      << "a macro of the selection is never typed ahead: " << Listed();
}

TEST_F(Macros, FurtherFilesFollowTheMainFileAndADateChangeReloadsThem) {
  // The files are written out of order to pin the reading order: the main file, then a before b.
  // "a.XML" shows that the extension's case does not matter and "c.txt" that another extension is
  // left out. The name One is used twice and both are kept.
  Write(fs::path(gDataFolder) / "Macros.xml", "<macro name=\"One\"><text>1</text></macro>");
  Write(fs::path(gDataFolder) / "Macros" / "b.xml", "<macro name=\"One\"><text>again</text></macro>");
  Write(fs::path(gDataFolder) / "Macros" / "a.XML", "<macro name=\"Two\" in_menu=\"false\"><text>2</text></macro>");
  Write(fs::path(gDataFolder) / "Macros" / "c.txt", "<macro name=\"Never\"><text>3</text></macro>");
  LoadMacros();
  EXPECT_EQ(Listed(), "One/One; Two/Two hidden; One/One");
  // The generation is the sign of a reload: it must stand still while no file changes and grow
  // once one does.
  const uint32_t generation = MacrosGeneration();
  ReloadMacrosIfChanged();
  EXPECT_EQ(MacrosGeneration(), generation) << "no file changed";
  Write(fs::path(gDataFolder) / "Macros" / "b.xml", "<macro name=\"Three\"><text>3</text></macro>");
  const fs::path b = fs::path(gDataFolder) / "Macros" / "b.xml";
  // Two writes close together can get the same file time, so the date is moved on by 5 seconds to
  // make the change certain to be seen.
  fs::last_write_time(b, fs::last_write_time(b) + std::chrono::seconds(5));
  ReloadMacrosIfChanged();
  EXPECT_EQ(Listed(), "One/One; Two/Two hidden; Three/Three");
  EXPECT_GT(MacrosGeneration(), generation);
  // Two is hidden by in_menu="false", so the visible names are One and Three, and Three moves up
  // to index 1.
  ASSERT_EQ(VisibleMacroNames().size(), 2u);
  EXPECT_EQ(Utf8(VisibleMacroNames()[1]), "Three");
}

TEST_F(Macros, AFileIsScannedByHand) {
  struct Case {
    const char* file;
    const char* expected;
    const char* why;
  };
  // In the first case only the outer line ends go; the one between the two lines stays in the
  // text. In the second, B has its text closed but not its macro, so A alone is kept.
  const Case kCases[] = {
      {"<macro name=\"A\"><text>\rline 1\rline 2\r</text></macro>", "A=[line 1\rline 2]",
       "one line end after the opening tag and one before the closing tag go"},
      {"<macro name=\"A\"><text>x</text></macro><macro name=\"B\"><text>y</text>", "A=[x]",
       "a macro left open ends the file's reading"},
      {"<macro name=\"\"><text>x</text></macro><macro name=\"C\"><text></text></macro>", "",
       "no name or no text: skipped"},
      {"<macros><macro   name=\"Sp\"  ><text>t</text></macro></macros>", "Sp=[t]",
       "a longer element name is not taken; attributes trimmed"},
      {"<macro name=\"Two\rlines\"><text>t</text></macro>", "Twolines=[t]", "a name loses its line ends"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Parsed(c.file), c.expected) << c.why;
}

TEST_F(Macros, ElementsAreReplacedWhenExpanded) {
  Document document;
  struct Case {
    const char* text;
    const char* expected;
  };
  // The caret element is left in the result, unlike the others, so whoever inserts the text can
  // still find the place.
  const Case kCases[] = {
      {"<selection/>", "sel"},
      {"a<selection/>b<selection/>", "aselbsel"},
      {"` <method_name/><caret/>", "` Tidy<caret/>"},
      {"<clipboard slot=\"1\"/>", "slot zero"},
      {"<clipboard slot=\"2\"/>", "other"},
  };
  // It starts as true so that the first case shows ExpandMacro clearing it, and not just leaving
  // it alone.
  bool replace = true;
  for (const Case& c : kCases) {
    EXPECT_EQ(Utf8(ExpandMacro(VSharedUniString(c.text), document.selection, document, true, &replace)), c.expected)
        << c.text;
    EXPECT_FALSE(replace);
  }
  // The present date and time cannot be written down as an expected text, so only two things are
  // checked: no element is left, and the time has its colon.
  const std::string dated = Utf8(ExpandMacro(VSharedUniString("<date format=\"3\"/>|<time/>"), document.selection,
                                              document, true, &replace));
  EXPECT_EQ(dated.find('<'), std::string::npos) << dated;
  EXPECT_NE(dated.find(':'), std::string::npos) << "the time of day: " << dated;
}

TEST_F(Macros, AMethodCallDecidesWhatIsInserted) {
  // The methods talk to the expansion through process variables: _textSel, _selLen, _methodLen and
  // _blobSel come in, _textReplace and _action go out. Action 1 puts the text in the macro's
  // place, and 3 also reports that the whole method is to be replaced. A method that sets neither
  // gives an empty result, in which even the a and b around the call are gone.
  TokenisedMethod(1, "Wrap", {"_textReplace:=\"[\"+_textSel+\"]\"", "_action:=1"});
  TokenisedMethod(2, "Whole", {"_textReplace:=\"whole\"", "If (_methodLen=16)", "_textReplace:=_textReplace+\" 16\"",
                               "End if", "_action:=3"});
  TokenisedMethod(3, "Nothing", {"vIgnored:=1"});
  // The action is set before the last line because that line is meant to fail on _textSel. What
  // _textReplace held until then, "40000 blob", is the result.
  TokenisedMethod(4, "Big", {"_textReplace:=\"\"", "If (_selLen=40000)", "_textReplace:=\"40000\"", "End if",
                             "If (BLOB SIZE(_blobSel)=40000)", "_textReplace:=_textReplace+\" blob\"", "End if",
                             "_action:=1", "_textReplace:=_textReplace+_textSel"});
  // The name list is loaded after the methods are stored, since a macro calls them by name.
  LoadMethodNameList();
  Document document;
  struct Case {
    const char* text;
    const char* expected;
    bool replacesMethod;
  };
  // The last case has no closing tag, so nothing is called and the text comes back unchanged.
  const Case kCases[] = {
      {"a<METHOD>Wrap</METHOD>b", "a[sel]b", false},
      {"a<METHOD>Whole</METHOD>b", "awhole 16b", true},
      {"a<METHOD>Nothing</METHOD>b", "", false},
      {"a<METHOD>Wrap", "a<METHOD>Wrap", false},
  };
  for (const Case& c : kCases) {
    std::string expanded;
    bool replace = false;
    // The expansion starts from inside a process here, which the element test above does without
    // because it calls no method. The result is copied out to a string that outlives the process.
    RunInProcess([&](LanguageTask*) {
      expanded = Utf8(ExpandMacro(VSharedUniString(c.text), document.selection, document, false, &replace));
    });
    EXPECT_EQ(expanded, c.expected) << c.text;
    EXPECT_EQ(replace, c.replacesMethod) << c.text;
  }
  document.selection = VSharedUniString(std::u16string(40000, u'x').c_str());
  std::string big;
  bool replace = false;
  RunInProcess([&](LanguageTask*) {
    big = Utf8(ExpandMacro(VSharedUniString("<METHOD>Big</METHOD>"), document.selection, document, false, &replace));
  });
  EXPECT_EQ(big, "40000 blob") << "no text variable past 32000 characters (the last line fails), the blob holds them all";
}

// The design windows' list of the macros: the visible ones in their order, each inserting its number;
// a changed macros file read again gives the list shown anew.
TEST_F(Macros, TheMacrosListHoldsTheVisibleMacrosAndFollowsTheFilesReadAgain) {
  LoadMacros();
  RenewObjectsLists();
  // The list is shared and counted out to its users: this call is paired with ReleaseMacros at the
  // end, and the list is used only between the two.
  HierList* list = ObjectsLists().AcquireMacros();
  const std::vector<VSharedUniString> visible = VisibleMacroNames();
  ASSERT_FALSE(visible.empty());
  int32_t n = 0;
  // Items are handles, so each one is followed through its pointer to reach the next.
  for (HierItem item = list->firstItem; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
    const HierListItem* p = reinterpret_cast<HierListItem*>(*item);
    // This guards the index in the next comparison: a list longer than the visible names stops the
    // test instead of reading past the vector.
    ASSERT_LT(size_t(n), visible.size());
    // An item keeps its text as a Pascal string in the Macintosh set, so the macro's name is
    // converted to that set before the two are compared.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p->text + 1), p->text[0]),
              TbUtf8ToMacRomanApproximately(Utf8(visible[size_t(n)])));
    // The count goes up before the number is compared, because the items are numbered from 1: the
    // first one inserts "Macro:1".
    ++n;
    EXPECT_EQ(p->icon, kIconListMacro);
    EXPECT_EQ(p->itemNumber, n);
    EXPECT_EQ(TbUtf16ToUtf8(ObjectItemInsertion(item)), "Macro:" + std::to_string(n));
  }
  EXPECT_EQ(size_t(n), visible.size()) << "the hidden ones left out";
  Write(fs::path(gDataFolder) / "Macros.xml",
        "<macros><macro name=\"Only one\"><text>vA:=1</text></macro></macros>");
  // The date is put 5 seconds past the present so that it differs from that of the file LoadMacros
  // made a moment ago.
  fs::last_write_time(fs::path(gDataFolder) / "Macros.xml", fs::file_time_type::clock::now() + std::chrono::seconds(5));
  ReloadMacrosIfChanged();
  // The pointer acquired before the reload is used again on purpose: the list is filled anew in
  // place, so an open window that holds it sees the new macros.
  ASSERT_NE(list->firstItem, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reinterpret_cast<HierListItem*>(*list->firstItem)->text + 1), 8), "Only one");
  EXPECT_EQ(reinterpret_cast<HierListItem*>(*list->firstItem)->next, nullptr);
  ObjectsLists().ReleaseMacros();
  // The lists live in global state, so they are dropped here and the next test starts without
  // them.
  TheDesignMethodsState().objectsLists.reset();
}
