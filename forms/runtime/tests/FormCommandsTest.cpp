// The form-object and page commands run from the object methods of a form of a real structure
// file, in a language process: a button's method sets fonts, colours, formats, enterability and
// places of objects by name and by variable, asks their rectangle and title, moves the focus and
// the page; each change is checked on the objects of the form.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormListContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Array.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormStructure.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginWindows.h"
#include "language/commands/PointerValues.h"
#include "language/commands/tests/CommandNames.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbFiles.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// The numbers under which the form and the method are stored as resources, and the table the form
// is loaded for. Install and the two ways of running the form must agree on them.
constexpr int16_t kForm = 5, kTable = 1, kGoMethod = 201;
// Object kinds as FormBytes::Active stores them in a form entry.
constexpr uint8_t kEnterable = 0, kButton = 2;

// A test calls Install to store a method and a form, then ClickGo to run it in an ordinary form or
// RunInList to run it in a list form. Results are read from the form's objects or from process
// variables, which can only be done inside the check, while the process and the context still
// exist. A test may install and run more than once, and what it put into prepare applies to each
// later ClickGo.
class FormCommandsTest : public FormStructureFixture {
 protected:

  // A form of two pages: a name area, a city area and the button whose method is given (moved to
  // page 0 once loaded), a "Next" button on page 1 and a "Back" button on page 2.
  // With nameEvents the name area runs the method for those events too.
  void Install(const std::vector<std::string>& method, uint32_t events = 1u << kEventClicked,
               uint32_t nameEvents = 0) {
    std::vector<std::string> lines;
    // Methods are written with command names between percent signs, and those names have to be
    // replaced before the lines can be assembled. In the method texts 1=1 and 1=0 stand for true
    // and false, and 0-5 for a negative number.
    for (const std::string& l : method) lines.push_back(command_names::Commands(l));
    AddResource(TbFourCC("CCQ9"), kGoMethod, AssembleMethod(lines));
    FormBytes f;
    // The order of the first three objects matters, because ClickGo moves and names them by
    // position. Each page ends with its own End, and the events argument is a mask with one bit
    // for each event code.
    f.Head(2)
        .Active(kEnterable, 10, 10, 30, 150, "vName", "", nameEvents ? kGoMethod : 0, nameEvents)
        .Active(kEnterable, 40, 10, 60, 150, "vCity", "")
        .Active(kButton, 70, 10, 90, 90, "bGo", "Go", kGoMethod, events)
        .Active(kButton, 100, 10, 120, 90, "bNext", "Next")
        .End()
        .Active(kButton, 100, 10, 120, 90, "bBack", "Back")
        .End();
    AddResource(kFormResourceType, kForm, f.bytes);
  }
  // Gives -1 when the variable cannot be read or holds no number. A variable that a command set to
  // zero can thus be told from one it never touched.
  static double Number(const char* name) {
    LangValue value;
    unsigned char buffer[32];
    double number = -1;
    if (!ReadVariable(nullptr, kScopeProcess, P(name, buffer), value) || !LangValueNumber(value, &number)) return -1;
    return number;
  }
  static std::string Text(const char* name) { return ProcessText(name); }
  // Opens the form in a process, names its objects, clicks Go and hands the context to check.
  template <typename Check>
  void ClickGo(Check check, bool click = true, const char* typed = "") {
    // Both start at -1, so a process body that never ran, or that returned early without a form,
    // fails the checks at the end.
    int16_t error = -1;
    int16_t pending = -1;
    RunInProcess([&](LanguageTask*) {
      std::unique_ptr<FormRecord> form;
      error = LoadForm(kForm, kTable, &form);
      if (error != 0 || !form) return;
      // The stored form has no page 0 objects, so the first three objects of page 1 are moved
      // there to be shown on both pages. Each round takes the new front, which keeps the order
      // name, city, go and leaves "Next" as the first object of page 1.
      ObjectChain& first = form->pages[1];
      for (int i = 0; i < 3; ++i) {
        form->pages[0].push_back(std::move(first.front()));
        first.erase(first.begin());
      }
      // The chains have to be linked again after objects have changed pages, and prepare does the
      // same when it adds one.
      form->LinkChains();
      const char* names[] = {"name", "city", "go"};
      // The form bytes carry variables and titles but no object names, and the commands with a
      // star look objects up by name.
      for (size_t i = 0; i < 3; ++i) form->pages[0][i]->name = names[i];
      form->pages[1][0]->name = "next";
      form->pages[2][0]->name = "back";
      // This runs after the move and the naming, so a test can rely on name, city and go being the
      // first three on page 0, and what it adds comes after them.
      if (prepare) prepare(*form);
      VFormContext context;
      context.SetForm(std::move(form), formTable);
      context.OpenForm();
      // Typing comes before the click, while the name area still has the focus. The click on the
      // button then takes the focus away.
      for (const char* c = typed; *c; ++c) context.Key(uint8_t(*c), 0);
      // Click takes the vertical position first. The point 80, 20 lies inside the Go button, which
      // spans 70 to 90 down and 10 to 90 across.
      if (click) context.Click(80, 20, 1);
      // The error is copied before the check runs, so nothing the check does can change what the
      // method left behind.
      pending = PendingRuntimeError();
      check(context);
    });
    // The codes are examined outside the process body, and a load error ends here before the less
    // telling method error is reported.
    ASSERT_EQ(error, 0);
    EXPECT_EQ(pending, 0) << "the method stopped on an error";
  }

  // Changes the loaded form before it opens (objects added, settings the bytes do not hold).
  std::function<void(FormRecord&)> prepare;
  // The table the form is shown for.
  int16_t formTable = kTable;

  // A static text named "label" on page 0.
  static void AddLabel(FormRecord& form, const std::string& text) {
    auto label = std::make_unique<RuntimeObjectRecord>();
    label->type = kRecordText;
    label->eventWords[0] = 0;
    label->name = "label";
    label->text = text;
    // An ObjectRect is given as top, left, bottom, right, while the commands that place objects
    // take left before top.
    label->rect = ObjectRect{160, 10, 180, 90};
    form.pages[0].push_back(std::move(label));
    form.LinkChains();
  }

  // A list form whose rows are none: what its methods set is kept in its settings.
  class NoRows : public VFormListContext {
   public:
    // The row operations are overridden only to make the class concrete: there are no rows to
    // count, load, change or delete, so a method can reach nothing but the form's settings.
    NoRows() : VFormListContext(nullptr) {}
    int32_t RowCount() const override { return 0; }
    bool ModifyRow(int32_t) override { return false; }
    bool AddRow() override { return false; }
    int32_t DeleteRows(const std::vector<int32_t>&) override { return 0; }
    bool LoadRow(int32_t) override { return false; }
  };
  // Runs Go's method in the list form; the error it stopped on (0 none).
  template <typename Check>
  int16_t RunInList(Check check) {
    int16_t pending = -1;
    RunInProcess([&](LanguageTask*) {
      std::unique_ptr<FormRecord> form;
      if (LoadForm(kForm, kTable, &form) != 0 || !form) return;
      // Here the objects stay on page 1 as stored, so the button is the third one there. It needs
      // a name for the lookup below.
      form->pages[1][2]->name = "go";
      NoRows rows;
      rows.SetForm(std::move(form), kTable);
      // The method is called directly, without opening the form or clicking.
      rows.FindFormObjectByName("go")->CallObjectMethod(kEventClicked);
      pending = PendingRuntimeError();
      // PendingRuntimeError gives a reference. The expected error is copied first and then
      // cleared, so that it does not stay pending while the check reads variables.
      PendingRuntimeError() = 0;
      check(rows.Settings());
    });
    return pending;
  }

};

TEST_F(FormCommandsTest, FontsSizesStylesAndColoursChangeTheObjectsByNameAndByVariable) {
  // The four commands mix the two ways of naming objects: a star followed by a name or pattern, or
  // a variable without a star. Each property is given to a different set of objects, so the checks
  // also show which objects were left alone.
  Install({"%SET OBJECT FONT SIZE%(*;\"@\";14)", "%SET OBJECT FONT STYLE%(vCity;3)",
           "%SET OBJECT FONT%(*;\"na@\";5)", "%SET OBJECT COLORS%(*;\"go\";10)"});
  ClickGo([](VFormContext& context) {
    for (const char* name : {"name", "city", "go"})
      EXPECT_EQ(context.FindFormObjectByName(name)->GetRecord()->size, 14) << name << ": \"@\" names every object";
    EXPECT_EQ(context.FindFormObjectByName("city")->GetRecord()->style, 3) << "the object showing vCity";
    EXPECT_EQ(context.FindFormObjectByName("name")->GetRecord()->style, 0);
    EXPECT_EQ(context.FindFormObjectByName("name")->GetRecord()->font, 5) << "\"na@\" names the name area";
    EXPECT_NE(context.FindFormObjectByName("city")->GetRecord()->font, 5);
    // Palette code 10: foreground 10 mod 8 = 2, background 10 / 8 = 1.
    EXPECT_EQ(context.FindFormObjectByName("go")->GetRecord()->foreColor, 2);
    EXPECT_EQ(context.FindFormObjectByName("go")->GetRecord()->backColor, 1);
  });
}

TEST_F(FormCommandsTest, FormatsEnterabilityEnabledStateAndPlacesChange) {
  // Without a trailing star, %MOVE OBJECT% adds offsets: Go at 70, 10, 90, 90 moved by 5 across
  // and -5 down becomes 65, 15, 85, 95. With the star the numbers are the new left, top, right and
  // bottom. The rectangle is asked for after both moves and must show the new places.
  Install({"%SET OBJECT FORMAT%(*;\"go\";\"Start\")", "%SET OBJECT ENTERABLE%(vCity;1=0)",
           "%DISABLE OBJECT%(*;\"name\")", "%MOVE OBJECT%(*;\"go\";5;0-5)",
           "%MOVE OBJECT%(*;\"city\";200;40;260;70;*)", "%GET OBJECT RECT%(*;\"@\";vL;vT;vR;vB)",
           "vTitle:=%GET OBJECT TITLE%(*;\"go\")", "%GET OBJECT RECT%(*;\"nothing\";vL2;vT2;vR2;vB2)"});
  ClickGo([](VFormContext& context) {
    EXPECT_EQ(context.FindFormObjectByName("go")->GetRecord()->format, "Start");
    EXPECT_FALSE(context.FindFormObjectByName("city")->CanTakeFocus(kFocusByTab)) << "not enterable";
    EXPECT_TRUE(context.FindFormObjectByName("name")->IsDisabled());
    EXPECT_EQ(context.FindFormObjectByName("go")->GetRecord()->rect, (ObjectRect{65, 15, 85, 95})) << "moved by offsets";
    EXPECT_EQ(context.FindFormObjectByName("city")->GetRecord()->rect, (ObjectRect{40, 200, 70, 260}))
        << "placed by absolute coordinates";
    EXPECT_EQ(Text("vTitle"), "Start");
    // The rectangle for "@" encloses all the matching objects: left and top 10 come from the name
    // area, right 260 from the moved city area and bottom 120 from the Next button.
    EXPECT_EQ(Number("vL"), 10);
    EXPECT_EQ(Number("vT"), 10);
    EXPECT_EQ(Number("vR"), 260);
    EXPECT_EQ(Number("vB"), 120) << "\"@\" takes in the current page's button too";
    EXPECT_EQ(Number("vR2"), 0) << "no object: a zero rectangle";
  });
}

TEST_F(FormCommandsTest, TitlesChangeAndABevelButtonKeepsItsOtherParts) {
  // The format of a bevel button is a list parted by semicolons with the title first. A plain
  // button's whole format is its title, and a static text keeps its title in text, so the one
  // command has to write to three different places.
  prepare = [](FormRecord& form) {
    auto bevel = std::make_unique<RuntimeObjectRecord>();
    bevel->type = kRecordActive;
    bevel->kind = kActiveBevelButton;
    bevel->name = bevel->variable = "bevel";
    bevel->format = "Old;?12;;1;1";
    bevel->rect = ObjectRect{130, 10, 150, 90};
    form.pages[0].push_back(std::move(bevel));
    AddLabel(form, "Before");
  };
  // The title for "nothing" matches no object. ClickGo checks that no error is pending, so this
  // also shows that a name without an object is passed over quietly.
  Install({"%SET OBJECT TITLE%(*;\"go\";\"Begin\")", "%SET OBJECT TITLE%(*;\"bevel\";\"New title\")",
           "%SET OBJECT TITLE%(*;\"label\";\"After\")", "%SET OBJECT TITLE%(*;\"nothing\";\"x\")",
           "vTitle:=%GET OBJECT TITLE%(*;\"go\")"});
  ClickGo([](VFormContext& context) {
    EXPECT_EQ(context.FindFormObjectByName("go")->GetRecord()->format, "Begin");
    EXPECT_EQ(context.FindFormObjectByName("bevel")->GetRecord()->format, "New title;?12;;1;1")
        << "the pictures and the pop-up part stay";
    EXPECT_EQ(context.FindFormObjectByName("label")->GetRecord()->text, "After");
    EXPECT_EQ(Text("vTitle"), "Begin");
  });
}

// Only enterable and display-only variables turn over; twice is back as before.
TEST_F(FormCommandsTest, TogglingTheStateTurnsOverTheVariablesShownDisabled) {
  Install({"%TOGGLE OBJECT STATE%(*;\"name\")", "%TOGGLE OBJECT STATE%(vCity)", "%TOGGLE OBJECT STATE%(vCity)",
           "%TOGGLE OBJECT STATE%(*;\"go\")"});
  ClickGo([](VFormContext& context) {
    EXPECT_TRUE(context.FindFormObjectByName("name")->IsDisabled());
    EXPECT_FALSE(context.FindFormObjectByName("city")->IsDisabled()) << "toggled twice";
    EXPECT_FALSE(context.FindFormObjectByName("go")->IsDisabled()) << "a button keeps its state";
  });
}

TEST_F(FormCommandsTest, TheTimerIsSetForTheFormTheMethodRunsIn) {
  Install({"%SET FORM TIMER%(30)"});
  ClickGo([](VFormContext& context) { EXPECT_EQ(context.GetFormTimer(), 30); });
}

// A button measures its title in its font; a text wraps at the maximum width, which also bounds
// the width; nothing is stored for an object the form does not have.
TEST_F(FormCommandsTest, TheBestSizeMeasuresTitlesAndWrapsTexts) {
  prepare = [](FormRecord& form) {
    AddLabel(form, "one two three four");
  };
  // The optional last argument is the maximum width. At 5 it is less than the title needs, so the
  // width is cut to 5. The label fits on one line in 400 pixels but not in 40, where it must be at
  // least twice as high.
  Install({"%GET OBJECT BEST SIZE%(*;\"go\";vW;vH)", "%GET OBJECT BEST SIZE%(*;\"go\";vW2;vH2;5)",
           "%GET OBJECT BEST SIZE%(*;\"label\";vW3;vH3;400)", "%GET OBJECT BEST SIZE%(*;\"label\";vW4;vH4;40)",
           "vW5:=7", "%GET OBJECT BEST SIZE%(*;\"nothing\";vW5;vH5)"});
  ClickGo([](VFormContext&) {
    EXPECT_GT(Number("vW"), 8) << "\"Go\" in 12 points";
    EXPECT_LT(Number("vW"), 40);
    EXPECT_GT(Number("vH"), 8);
    EXPECT_EQ(Number("vW2"), 5) << "no wider than the maximum";
    EXPECT_GT(Number("vW3"), Number("vW4")) << "one line against several";
    EXPECT_LE(Number("vW4"), 40);
    EXPECT_GE(Number("vH4"), 2 * Number("vH3"));
    EXPECT_EQ(Number("vW5"), 7) << "no object: the variables keep their values";
  });
}

TEST_F(FormCommandsTest, AListFormKeepsTheValuesAndGroupsItsMethodsGive) {
  // Each command is given fewer or other arguments than the next, so the defaults show: group one
  // has no second value and keeps 0, and a first argument of 1=0 marks a group as hidden.
  Install({"%SET LIST VALUES%(\"total\";3;4)", "%SET LIST GROUP ONE%(1=0;7)", "%SET LIST GROUP TWO%(1=1;8;9)",
           "vPage:=%PRINTED PAGE NUMBER%"});
  EXPECT_EQ(RunInList([](VFormListContext::DisplaySettings& s) {
              // The name is stored with its length in the first byte, so the text starts at index
              // 1.
              EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.name + 1), s.name[0]), "total");
              EXPECT_EQ(s.first, -3) << "a name's values are kept negated";
              EXPECT_EQ(s.second, -4);
              EXPECT_TRUE(s.groups[0].hidden);
              EXPECT_EQ(s.groups[0].first, 7);
              EXPECT_EQ(s.groups[0].second, 0) << "not given";
              EXPECT_FALSE(s.groups[1].hidden);
              EXPECT_EQ(s.groups[1].first, 8);
              EXPECT_EQ(s.groups[1].second, 9);
              // One update is counted for each of the three commands that changed the settings.
              EXPECT_EQ(s.updates, 3u);
              EXPECT_EQ(Number("vPage"), 0) << "no page is printed";
            }),
            0);
}

// Values without a name are kept as given, or negated by a star; one outside 0 to 32000 is error 48
// and changes nothing; a print break outside printing is error -4.
TEST_F(FormCommandsTest, ListValuesOutOfRangeAndABreakOutsidePrintingAreErrors) {
  // The first two calls leave values that the third must replace: the star gives -5 and -6, and
  // the name "a" gives -1 and -2. The third, without either, clears the name and stores 5 and 6.
  // The last call is out of range at 40000 and stops the method with error 48.
  Install({"%SET LIST VALUES%(5;6;*)", "%SET LIST VALUES%(\"a\";1;2)", "%SET LIST VALUES%(5;6)",
           "%SET LIST GROUP ONE%(1=1;40000)"});
  EXPECT_EQ(RunInList([](VFormListContext::DisplaySettings& s) {
              EXPECT_EQ(s.name[0], 0) << "no name";
              EXPECT_EQ(s.first, 5);
              EXPECT_EQ(s.second, 6);
              // Three calls were accepted. The refused one is not counted, so a rejected value
              // leaves no trace in the settings.
              EXPECT_EQ(s.updates, 3u);
              EXPECT_FALSE(s.groups[0].hidden) << "the refused group is unchanged";
            }),
            48);
  // The starred call is run alone, because in the method above its result is overwritten.
  Install({"%SET LIST VALUES%(5;6;*)"});
  RunInList([](VFormListContext::DisplaySettings& s) { EXPECT_EQ(s.first, -5); });
  Install({"%REQUEST PRINT BREAK%"});
  EXPECT_EQ(RunInList([](VFormListContext::DisplaySettings& s) { EXPECT_FALSE(s.breakRequested); }), -4);
}

TEST_F(FormCommandsTest, AnAreaMadeNotEnterableIsMadeEnterableAgainByTrue) {
  // The name area is only switched off, which shows that the first command works by itself and
  // that the city area was really switched on again.
  Install({"%SET OBJECT ENTERABLE%(vCity;1=0)", "%SET OBJECT ENTERABLE%(vCity;1=1)",
           "%SET OBJECT ENTERABLE%(vName;1=0)"});
  ClickGo([](VFormContext& context) {
    EXPECT_TRUE(context.FindFormObjectByName("city")->CanTakeFocus(kFocusByTab)) << "enterable again";
    EXPECT_FALSE(context.FindFormObjectByName("name")->CanTakeFocus(kFocusByTab));
  });
}

// The object-property commands of a method change the objects its form shows, by name and by
// variable: hidden and shown again (a plug-in area as a plain area), their alignment (which a static
// text keeps and draws by, and which an unknown value leaves), an area's entry filter and choice list.
TEST_F(FormCommandsTest, ObjectPropertiesHideShowAlignAndSetFiltersAndChoiceLists) {
  prepare = [](FormRecord& form) {
    AddLabel(form, "Total");
    form.pages[0].push_back(ActiveRecord(kActivePluginArea, ObjectRect{190, 10, 230, 150}, "vArea", "area", "Dial"));
    form.LinkChains();
  };
  // The alignment given by a method is not the number kept in the record: 3 is stored as 11, 4 as
  // 9 and 2 as 8. The value 7 has no counterpart, so after it the button must still hold 8. Asking
  // for the alignment turns the stored number back, and 11 is answered as 3.
  Install({"%SET OBJECT VISIBLE%(*;\"name\";1=0)", "%SET OBJECT VISIBLE%(*;\"area\";1=0)",
           "%SET OBJECT VISIBLE%(vCity;1=0)", "%SET OBJECT VISIBLE%(vCity;1=1)",
           "%SET OBJECT ALIGNMENT%(*;\"label\";3)", "%SET OBJECT ALIGNMENT%(vCity;4)",
           "%SET OBJECT ALIGNMENT%(*;\"go\";2)", "%SET OBJECT ALIGNMENT%(*;\"go\";7)",
           "vAlign:=%GET OBJECT ALIGNMENT%(*;\"label\")",
           "%SET OBJECT ENTRY FILTER%(vName;\"&9\")", "%SET OBJECT ENTRY FILTER%(*;\"label\";\"&9\")",
           "%SET OBJECT CHOICE LIST%(*;\"name\";\"12\")", "%SET OBJECT CHOICE LIST%(vCity;\"12\")",
           "%SET OBJECT CHOICE LIST%(vCity;\"\")"});
  ClickGo([](VFormContext& context) {
    auto record = [&](const char* name) { return context.FindFormObjectByName(name)->GetRecord(); };
    EXPECT_TRUE(record("name")->IsHidden());
    EXPECT_TRUE(record("area")->IsHidden()) << "a plug-in area is hidden as any object";
    EXPECT_FALSE(record("city")->IsHidden()) << "hidden, then shown again";
    EXPECT_FALSE(record("go")->IsHidden());
    EXPECT_EQ(record("label")->alignment, 11) << "3: centred";
    EXPECT_EQ(record("city")->alignment, 9) << "4: right";
    EXPECT_EQ(record("go")->alignment, 8) << "2: left, and 7 changed nothing after it";
    EXPECT_EQ(Number("vAlign"), 3) << "asked back as it was set";
    // The name area starts without entry settings, and setting a filter has to create them. The
    // filter text itself is kept beside them in entryFormat, and the choice list given as the text
    // "12" becomes the number 12.
    ASSERT_TRUE(record("name")->entry.has_value()) << "the entry settings made for the filter";
    EXPECT_EQ(record("name")->entryFormat, "&9");
    EXPECT_EQ(record("name")->entry->ChoiceList(), 12);
    EXPECT_FALSE(record("label")->entry.has_value()) << "a static text takes no filter";
    ASSERT_TRUE(record("city")->entry.has_value());
    EXPECT_EQ(record("city")->entry->ChoiceList(), kNoEntryList) << "an empty text names no list";
    EXPECT_FALSE(record("city")->entry->choiceListInUse);
  });
}

// A live plug-in area that a method hides is told of no page (0), and shown again, of the page the
// form shows, so that a view of its own goes and comes with it.
TEST_F(FormCommandsTest, ALivePluginAreaHiddenByAMethodIsToldOfNoPageAndShownOfThePageShown) {
  using AreaEventsProc = int32_t (*)(int16_t* kinds, TbPoint* points, uint32_t* messages);
  constexpr int16_t kPageNotice = 71;
  // The library is loaded twice. This handle is the test's own and keeps AreaEvents callable,
  // while the one stored in the plug-in entry is given up when the plug-ins are unloaded.
  HMODULE library = LoadLibraryA(Q9_TEST_PLUGINS "FormAreaPlugin.so");
  ASSERT_NE(library, nullptr);
  auto events = reinterpret_cast<AreaEventsProc>(GetProcAddress(library, "AreaEvents"));
  PluginEntry e{};
  e.resFile = -1;
  e.active = 1;
  e.number = 15002;
  e.library = LoadLibraryA(Q9_TEST_PLUGINS "FormAreaPlugin.so");  // released by the unloading
  e.entry = GetProcAddress(library, "Q9Pack");
  // The command name is stored with its length in front, 5 for "%Dial". The form record below
  // names the same area as "Dial", without the percent sign.
  ASSERT_TRUE(AddPluginCommand(20000, AddPluginEntry(e), 1, reinterpret_cast<const unsigned char*>("\x05%Dial")));
  // Collects, in order, the messages of the page notices alone. The area is told of other events
  // as well, and their number is of no interest here.
  auto pagesTold = [&] {
    int16_t kinds[64];
    TbPoint points[64];
    uint32_t messages[64];
    std::vector<uint32_t> pages;
    for (int32_t i = 0, n = events(kinds, points, messages); i < n; ++i)
      if (kinds[i] == kPageNotice) pages.push_back(messages[i]);
    return pages;
  };
  // The result is dropped on purpose: the list compared below has to begin with the opening of
  // this test's form.
  pagesTold();
  prepare = [](FormRecord& form) {
    form.pages[0].push_back(ActiveRecord(kActivePluginArea, ObjectRect{190, 10, 230, 150}, "vArea", "area", "Dial"));
    form.LinkChains();
  };
  Install({"%SET OBJECT VISIBLE%(*;\"area\";1=0)", "%SET OBJECT VISIBLE%(*;\"area\";1=1)"});
  ClickGo([&](VFormContext& context) {
    auto* area = dynamic_cast<VFormObject_Plugin*>(context.FindFormObjectByName("area"));
    // A failed assertion leaves only this check, not the test, so the plug-ins are still unloaded
    // afterwards.
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->IsActive()) << "the plug-in started the area";
    EXPECT_FALSE(area->GetRecord()->IsHidden());
    EXPECT_EQ(pagesTold(), (std::vector<uint32_t>{1, 0, 1})) << "opened on page 1, hidden, shown again";
    context.CloseForm();
  });
  // The order matters: the plug-ins go first together with their library handle, then the windows,
  // and the test's own handle last, so the library's code stays loaded until nothing needs it.
  UnloadPlugins();
  ResetPluginWindows();
  FreeLibrary(library);
}

TEST_F(FormCommandsTest, PagesChangeOnceTheMethodHasRunAndTheFocusMoves) {
  // Three steps forward are asked for in a form of two pages, starting on page 1. The requests are
  // gathered while the method runs and carried out after it, so both readings of the page give 1.
  Install({"vBefore:=%CURRENT FORM PAGE%", "%NEXT FORM PAGE%", "%NEXT FORM PAGE%", "%NEXT FORM PAGE%",
           "vDuring:=%CURRENT FORM PAGE%", "%FOCUS OBJECT%(vCity)"});
  ClickGo([](VFormContext& context) {
    EXPECT_EQ(Number("vBefore"), 1);
    EXPECT_EQ(Number("vDuring"), 1) << "the page changes after the method";
    EXPECT_EQ(context.GetCurrentPage(), 2) << "next stops at the last page";
    // A lookup by name covers page 0 and the page shown. On page 2 "back" is therefore found,
    // while "next", which is on page 1, is not.
    EXPECT_NE(context.FindFormObjectByName("back"), nullptr);
    EXPECT_EQ(context.FindFormObjectByName("next"), nullptr);
    ASSERT_NE(context.GetFocusObject(), nullptr);
    EXPECT_EQ(context.GetFocusObject()->GetRecord()->name, "city");
  });
}

TEST_F(FormCommandsTest, GoToPageIsBoundedByThePageCountAndPreviousStopsAtTheFirst) {
  // Page 9 is beyond the last page and -3 is before the first. Neither may leave the form outside
  // its range, and after the last request it must show page 1.
  Install({"%GOTO FORM PAGE%(9)", "%PREVIOUS FORM PAGE%", "%PREVIOUS FORM PAGE%", "%PREVIOUS FORM PAGE%",
           "vMinus:=0-3", "%GOTO FORM PAGE%(vMinus)"});
  ClickGo([](VFormContext& context) { EXPECT_EQ(context.GetCurrentPage(), 1); });
}

TEST_F(FormCommandsTest, APageAskedForWhileTheFormLoadsIsShownOnceItIsOpen) {
  // The method is bound to the load event alone and no click is made, so the change of page can
  // only come from the request made during loading.
  Install({"%NEXT FORM PAGE%"}, 1u << kEventLoad);
  ClickGo([](VFormContext& context) { EXPECT_EQ(context.GetCurrentPage(), 2); }, false);
}

TEST_F(FormCommandsTest, TheFormsObjectsAreListedWithTheirPagesAndTheTypedTextIsRead) {
  // With two arrays, the first call lists the objects of all pages along with their page numbers.
  // The star in the second limits the list to what is shown at that moment, so "back" on page 2 is
  // missing from it.
  Install({"%LIST FORM OBJECTS%(aNames;aPages)", "%LIST FORM OBJECTS%(aShown;*)", "%REDRAW OBJECT%(vCity)"});
  ClickGo([](VFormContext&) {
    LangValue names, pages, shown;
    unsigned char p[32];
    ASSERT_TRUE(ReadVariable(nullptr, kScopeProcess, P("aNames", p), names));
    ASSERT_TRUE(ReadVariable(nullptr, kScopeProcess, P("aPages", p), pages));
    ASSERT_TRUE(ReadVariable(nullptr, kScopeProcess, P("aShown", p), shown));
    std::string all, onPages, now;
    // Elements are numbered from 1 to count. The commas keep names that run together from looking
    // like one.
    for (int32_t i = 1; i <= names.array.count; ++i) all += ArrayElementText(names, i) + ",";
    for (int32_t i = 1; i <= pages.array.count; ++i) onPages += ArrayElementText(pages, i) + ",";
    for (int32_t i = 1; i <= shown.array.count; ++i) now += ArrayElementText(shown, i) + ",";
    EXPECT_EQ(all, "name,city,go,next,back,");
    EXPECT_EQ(onPages, "0,0,0,1,2,");
    EXPECT_EQ(now, "name,city,go,next,") << "page 0 and the current page";
  });
}

TEST_F(FormCommandsTest, TheTextBeingTypedIsReadFromTheFocusedArea) {
  // The same method runs for both objects. In the first run it reads "Ab" during typing, then runs
  // again for the click and overwrites the variable with an empty text. The second run makes no
  // click, so the text read at the last key remains.
  Install({"vTyped:=%GET ENTERED TEXT%"}, 1u << kEventClicked, 1u << kEventAfterKeystroke);
  ClickGo([](VFormContext&) { EXPECT_EQ(Text("vTyped"), "") << "the button has the focus now"; }, true, "Ab");
  ClickGo([](VFormContext&) { EXPECT_EQ(Text("vTyped"), "Ab") << "read after the second key"; }, false, "Ab");
}

TEST_F(FormCommandsTest, RGBColoursGoToTheObjectsAndAreDrawnBeforeTheirColourNumbers) {
  // The colours are plain numbers with red in the high byte: 16711680 is 0xFF0000, 255 is 0x0000FF
  // and 65280 is 0x00FF00. The optional third colour is the alternate background.
  Install({"%SET OBJECT RGB COLORS%(*;\"go\";16711680;255)", "%SET OBJECT RGB COLORS%(vCity;65280;0-1;128)"});
  ClickGo([](VFormContext& context) {
    const RuntimeObjectRecord& go = *context.FindFormObjectByName("go")->GetRecord();
    EXPECT_EQ(go.foreRGB, 0xFF0000);
    EXPECT_EQ(go.backRGB, 0x0000FF);
    EXPECT_EQ(go.altBackRGB, 0x0000FF) << "the alternate background defaults to the background";
    COLORREF color = 0;
    ASSERT_TRUE(RecordForeRGB(go, &color));
    // A COLORREF keeps red in its low byte, so the stored 0xFF0000 has to be turned round before
    // drawing, and this comparison would fail if it were passed on unchanged.
    EXPECT_EQ(color, RGB(255, 0, 0));
    ASSERT_TRUE(RecordBackRGB(go, &color));
    EXPECT_EQ(color, RGB(0, 0, 255));
    const RuntimeObjectRecord& city = *context.FindFormObjectByName("city")->GetRecord();
    EXPECT_EQ(city.foreRGB, 0x00FF00);
    EXPECT_EQ(city.altBackRGB, 128);
    // The return value tells the caller whether to use the colour at all. On false the object's
    // colour number is what remains to draw with.
    EXPECT_FALSE(RecordBackRGB(city, &color)) << "a negative colour is none";
    EXPECT_EQ(context.FindFormObjectByName("name")->GetRecord()->foreRGB, -1) << "not named";
  });
}

TEST_F(FormCommandsTest, TheAlignmentOfTheLastMatchingObjectIsAnswered) {
  prepare = [](FormRecord& form) {
    form.pages[0][0]->alignment = 11;  // name: right
    form.pages[0][1]->alignment = 9;   // city: centre
    form.pages[0][2]->alignment = 8;   // go: left
  };
  // OK is copied straight after the first question and again after the last, since each question
  // may set it anew. It is 1 when an object was found and 0 for "nothing", whose alignment is
  // answered as 0.
  Install({"vName:=%GET OBJECT ALIGNMENT%(*;\"name\")", "vOK1:=OK", "vCity:=%GET OBJECT ALIGNMENT%(vCity)",
           "vGo:=%GET OBJECT ALIGNMENT%(*;\"go\")", "vNext:=%GET OBJECT ALIGNMENT%(*;\"next\")",
           "vAll:=%GET OBJECT ALIGNMENT%(*;\"@\")", "vNone:=%GET OBJECT ALIGNMENT%(*;\"nothing\")", "vOK2:=OK"});
  ClickGo([](VFormContext&) {
    EXPECT_EQ(Number("vName"), 3);
    EXPECT_EQ(Number("vOK1"), 1);
    EXPECT_EQ(Number("vCity"), 4);
    EXPECT_EQ(Number("vGo"), 2);
    EXPECT_EQ(Number("vNext"), 1) << "alignment 0 is the default";
    // The pattern matches name, city, go and next, in that order. The last has the stored
    // alignment 0, answered as 1, which differs from the answers of the other three.
    EXPECT_EQ(Number("vAll"), 1) << "the last object found wins: next";
    EXPECT_EQ(Number("vNone"), 0);
    EXPECT_EQ(Number("vOK2"), 0);
  });
}

// An array area "list" over aList on page 0, five lines high.
void AddListArea(FormRecord& form) {
  auto area = std::make_unique<RuntimeObjectRecord>();
  area->type = kRecordActive;
  area->kind = kActiveScrollArea;
  // The area is 80 pixels high, and with lines of 16 pixels that makes the five lines shown.
  area->rect = ObjectRect{130, 10, 210, 150};
  area->variable = "aList";
  area->name = "list";
  form.pages[0].push_back(std::move(area));
  form.LinkChains();
}

TEST_F(FormCommandsTest, AnArrayAreaScrollsToTheItemAskedForAndItemZeroDoesNothing) {
  prepare = AddListArea;
  // GetFirstLine counts from 0 while items count from 1, so item 25 at the top gives 24.
  Install({"%DECLARE LONG ARRAY%(aList;40)", "%SCROLL OBJECT TO ITEM%(*;\"list\";25)",
           "%SCROLL OBJECT TO ITEM%(aList;0)"});
  ClickGo([](VFormContext& context) {
    auto* area = dynamic_cast<VFormObject_Array*>(context.FindFormObjectByName("list"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetFirstLine(), 24) << "item 25 is the first line shown; item 0 left it there";
  });
  Install({"%DECLARE LONG ARRAY%(aList;40)", "aList:=3", "%SCROLL OBJECT TO ITEM%(*;\"list\";30)",
           "%SCROLL OBJECT TO ITEM%(aList;31)", "%SCROLL OBJECT TO ITEM%(aList;*)"});
  ClickGo([](VFormContext& context) {
    auto* area = dynamic_cast<VFormObject_Array*>(context.FindFormObjectByName("list"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetFirstLine(), 2) << "31 was shown already; the star places the current element 3 first";
  });
}

TEST_F(FormCommandsTest, AnArrayAreaShowsAVerticalScrollBarWhoseArrowsAndTrackScroll) {
  prepare = AddListArea;
  // The two flags are for the horizontal bar and the vertical bar, in that order.
  Install({"%DECLARE LONG ARRAY%(aList;40)", "%SHOW OBJECT SCROLL BARS%(*;\"list\";1=1;1=1)"});
  ClickGo([](VFormContext& context) {
    auto* area = dynamic_cast<VFormObject_Array*>(context.FindFormObjectByName("list"));
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->HasVerticalBar()) << "the horizontal one is not an array's";
    EXPECT_EQ(area->BarRect(), (ObjectRect{130, 134, 210, 150})) << "along the right side";
    // Lines of 16 pixels: five shown; a 48-pixel track between the arrows, its 8-pixel thumb
    // moving down it as the first line goes from 0 to 35.
    struct Press {
      int16_t v;
      int32_t firstLine;
    } const presses[] = {
        {205, 1},  // the down arrow: a line
        {205, 2},  // the thumb now at 148 to 156
        {180, 7},  // the track below the thumb: the lines shown
        {133, 6},  // the up arrow; the thumb at 152 to 160
        {148, 1},  // the track above the thumb
        {133, 0},
        {133, 0},  // at the top already
    };
    // The presses build on each other. With the first line at 2 the thumb stands at 146 + 2 * 40 /
    // 35 = 148, so 180 is below it and scrolls by the five lines shown, to 7. After the up arrow
    // has made it 6, the thumb starts at 152, so 148 is above it and the list goes back five lines
    // to 1.
    for (const Press& p : presses) {
      context.Click(p.v, 140, 1);
      EXPECT_EQ(area->GetFirstLine(), p.firstLine) << "after a press at " << p.v;
    }
    LangValue array;
    ASSERT_TRUE(area->GetValue(array));
    EXPECT_EQ(array.array.current, 0) << "the bar chooses nothing";
    // The list is at its first line again, so the press at 135 falls in the line from 130 to 146,
    // which is element 1.
    context.Click(135, 60, 1);
    ASSERT_TRUE(area->GetValue(array));
    EXPECT_EQ(array.array.current, 1) << "a press beside the bar chooses its line";
  });
  // The second call takes the vertical bar away again, so the strip at the right side belongs to
  // the lines once more.
  Install({"%DECLARE LONG ARRAY%(aList;40)", "%SHOW OBJECT SCROLL BARS%(aList;1=1;1=1)",
           "%SHOW OBJECT SCROLL BARS%(aList;1=1;1=0)"});
  ClickGo([](VFormContext& context) {
    auto* area = dynamic_cast<VFormObject_Array*>(context.FindFormObjectByName("list"));
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->HasVerticalBar());
    // The same point was the down arrow in the run above. Now it is (205 - 130) / 16 = 4 whole
    // lines down, which is the fifth line.
    context.Click(205, 140, 1);
    EXPECT_EQ(area->GetFirstLine(), 0);
    LangValue array;
    ASSERT_TRUE(area->GetValue(array));
    EXPECT_EQ(array.array.current, 5) << "without a bar the press chooses a line";
  });
}

TEST_F(FormCommandsTest, TheFormKeepsOneCharacterAMethodSets) {
  // Each reading goes into its own variable, so the state before, after and once cleared can all
  // be checked when the method has finished.
  Install({"vBefore:=%GET FORM CHARACTER%", "%SET FORM CHARACTER%(\"xyz\")", "vAfter:=%GET FORM CHARACTER%",
           "%SET FORM CHARACTER%(\"\")", "vCleared:=%GET FORM CHARACTER%"});
  ClickGo([](VFormContext&) {
    EXPECT_EQ(Text("vBefore"), "");
    EXPECT_EQ(Text("vAfter"), "x") << "the first character";
    EXPECT_EQ(Text("vCleared"), "") << "an empty text sets none";
  });
}

TEST_F(FormCommandsTest, TheEntrySelectionIsReadAndSetAndTypingReplacesIt) {
  // At each key in the name area the selection is read, then the first character is selected, which
  // the next key replaces.
  Install({"%GET ENTRY SELECTION%(vStart;vEnd)", "%SET ENTRY SELECTION%(1;2)"}, 1u << kEventClicked,
          1u << kEventAfterKeystroke);
  ClickGo([](VFormContext& context) {
    auto* name = dynamic_cast<VFormObject_Control*>(context.FindFormObjectByName("name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->EnteredText(), "d") << "each key replaced the character typed before it, selected";
    EXPECT_EQ(Number("vStart"), 2) << "after the last key the caret stood after d";
    EXPECT_EQ(Number("vEnd"), 2);
    int32_t start = 0, end = 0;
    // The method's positions count from 1 and the object's from 0, so the selection set as 1;2 is
    // found here as 0 to 1.
    ASSERT_TRUE(name->GetEntrySelection(&start, &end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
  }, false, "Abcd");
}

TEST_F(FormCommandsTest, ANamedAreaTakesTheFocusBeforeItsSelectionIsSetAndNoAreaReadsMinusOneAndTwo) {
  // Both limits are out of range, -4 and 40000. In an empty text the only position is 1, so both
  // end up there. The star and name are needed because the clicked button holds the focus when the
  // method starts.
  Install({"%GET ENTRY SELECTION%(vStart;vEnd)", "%SET ENTRY SELECTION%(*;\"city\";0-4;40000)",
           "%GET ENTRY SELECTION%(*;\"city\";vStart2;vEnd2)"});
  ClickGo([](VFormContext& context) {
    EXPECT_EQ(Number("vStart"), -1) << "the clicked button has no entry area";
    EXPECT_EQ(Number("vEnd"), -2);
    ASSERT_NE(context.GetFocusObject(), nullptr);
    EXPECT_EQ(context.GetFocusObject()->GetRecord()->name, "city");
    EXPECT_EQ(Number("vStart2"), 1) << "kept within the empty text";
    EXPECT_EQ(Number("vEnd2"), 1);
  });
}

// The pointer record a variable holds; a nil table pointer when it holds none.
PointerRecord PointerIn(const char* name) {
  LangValue value;
  unsigned char buffer[32];
  // A failed read leaves this record, a table pointer to table 0. No test expects table 0, so a
  // missing variable cannot pass for a right answer.
  PointerRecord record = TablePointerRecord(0, 0, 0);
  if (ReadVariable(nullptr, kScopeProcess, P(name, buffer), value)) PointerRecordOf(value, record);
  return record;
}

TEST_F(FormCommandsTest, TheFocusMovesToAnItemOfAnObjectAndIsAskedForWithItsVariable) {
  // The item belongs to the focus, not to the object: it is set together with the focus, answered
  // with the focused variable, and is -1 when the focus was given without one.
  Install({"vBefore:=%GET FOCUS ITEM%", "%FOCUS OBJECT ITEM%(vCity;3)", "vItem:=%GET FOCUS ITEM%(vSet)",
           "%GET FOCUS OBJECT%(vPointer;vFocusItem;vElement)"});
  ClickGo([](VFormContext& context) {
    EXPECT_EQ(Number("vBefore"), -1) << "the clicked button has the focus with no item";
    EXPECT_EQ(Number("vItem"), 3);
    EXPECT_EQ(Number("vSet"), -1) << "a variable given is set to -1";
    EXPECT_EQ(Number("vFocusItem"), 3);
    EXPECT_EQ(Number("vElement"), 0);
    const PointerRecord pointer = PointerIn("vPointer");
    EXPECT_EQ(pointer.kind, 1) << "a variable pointer";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pointer.name + 1), pointer.name[0]), "vCity");
    EXPECT_EQ(pointer.scope, kScopeProcess);
    ASSERT_NE(context.GetFocusObject(), nullptr);
    EXPECT_EQ(context.GetFocusObject()->GetRecord()->name, "city");
    EXPECT_EQ(context.GetFocusItem(), 3);
    // Moving the focus without naming an item must drop the 3 left from before.
    context.SetFocusObject(context.FindFormObjectByName("name"), kFocusByTab);
    EXPECT_EQ(context.GetFocusItem(), -1) << "the item goes when the focus moves on";
  });
}

TEST_F(FormCommandsTest, TheFormsTableAndTheMethodsTableArePointedTo) {
  // The default table is asked for before and after the method chooses table 2, so the starting
  // value can be told from the chosen one. Kind 0 with field 0 points to a whole table.
  Install({"vForm:=%CURRENT FORM TABLE%", "vNone:=%CURRENT DEFAULT TABLE%", "%DEFAULT TABLE%([2])",
           "vDefault:=%CURRENT DEFAULT TABLE%"});
  ClickGo([](VFormContext&) {
    const PointerRecord form = PointerIn("vForm");
    EXPECT_EQ(form.kind, 0);
    EXPECT_EQ(form.field.table, kTable);
    EXPECT_EQ(form.field.field, 0);
    const PointerRecord before = PointerIn("vNone");
    EXPECT_EQ(before.kind, 0) << "a form's method runs with the form's table";
    EXPECT_EQ(before.field.table, kTable);
    const PointerRecord chosen = PointerIn("vDefault");
    EXPECT_EQ(chosen.kind, 0);
    EXPECT_EQ(chosen.field.table, 2);
  });
}

// Shown for another table, the form's methods take that table as their default.
TEST_F(FormCommandsTest, AFormsMethodsRunWithTheFormsOwnTable) {
  // The form is still loaded as one of table 1 and only shown for table 3, so an answer of 1 would
  // mean that the method took the table of the resource.
  formTable = 3;
  Install({"vDefault:=%CURRENT DEFAULT TABLE%"});
  ClickGo([](VFormContext& context) {
    ASSERT_EQ(context.GetTable(), 3);
    const PointerRecord pointer = PointerIn("vDefault");
    EXPECT_EQ(pointer.kind, 0) << "a table pointer";
    EXPECT_EQ(pointer.field.table, 3);
  });
}

// The wildcard may stand at any place and may also stand for no characters, so "a@c" matches "ac".
// Without one the whole name has to match: "bt" does not find "btOK", and an empty pattern matches
// only an empty name.
TEST(ObjectNames, TheWildcardStandsForAnyCharactersAndLettersMatchWithoutCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } const cases[] = {{"@", "anything", true}, {"bt@", "btOK", true},   {"BT@", "btOK", true},
                     {"@ok", "btOK", true},   {"b@k", "btOK", true},   {"bt", "btOK", false},
                     {"ok@", "btOK", false},  {"", "", true},          {"", "x", false},
                     {"@x@", "abc", false},   {"a@c", "ac", true}};
  for (const Case& c : cases)
    EXPECT_EQ(ObjectNameMatches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

}  // namespace
