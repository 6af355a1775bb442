// The form-object and page commands run from the object methods of a form of a real structure
// file, in a language process: a button's method sets fonts, colours, formats, enterability and
// places of objects by name and by variable, asks their rectangle and title, moves the focus and
// the page; each change is checked on the objects of the form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormStructure.h"
#include "language/commands/tests/CommandNames.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbFiles.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kForm = 5, kTable = 1, kGoMethod = 201;
constexpr uint8_t kEnterable = 0, kButton = 2;

class FormCommandsTest : public FormStructureFixture {
 protected:

  // A form of two pages: a name area, a city area and the button whose method is given (moved to
  // page 0 once loaded), a "Next" button on page 1 and a "Back" button on page 2.
  // With nameEvents the name area runs the method for those events too.
  void Install(const std::vector<std::string>& method, uint32_t events = 1u << kEventClicked,
               uint32_t nameEvents = 0) {
    std::vector<std::string> lines;
    for (const std::string& l : method) lines.push_back(command_names::Commands(l));
    AddResource(TbFourCC("CCQ9"), kGoMethod, AssembleMethod(lines));
    FormBytes f;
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
  static double Number(const char* name) {
    LangValue value;
    unsigned char buffer[32];
    double number = -1;
    if (!ReadVariable(nullptr, kScopeProcess, P(name, buffer), value) || !LangValueNumber(value, &number)) return -1;
    return number;
  }
  static std::string Text(const char* name) {
    LangValue value;
    unsigned char buffer[32];
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    if (!ReadVariable(nullptr, kScopeProcess, P(name, buffer), value) || !LangValueText(value, &chars, &length))
      return "(none)";
    return std::string(reinterpret_cast<const char*>(chars), size_t(length));
  }
  // Opens the form in a process, names its objects, clicks Go and hands the context to check.
  template <typename Check>
  void ClickGo(Check check, bool click = true, const char* typed = "") {
    int16_t error = -1;
    int16_t pending = -1;
    RunInProcess([&](LanguageTask*) {
      std::unique_ptr<FormRecord> form;
      error = LoadForm(kForm, kTable, &form);
      if (error != 0 || !form) return;
      ObjectChain& first = form->pages[1];
      for (int i = 0; i < 3; ++i) {
        form->pages[0].push_back(std::move(first.front()));
        first.erase(first.begin());
      }
      form->LinkChains();
      const char* names[] = {"name", "city", "go"};
      for (size_t i = 0; i < 3; ++i) form->pages[0][i]->name = names[i];
      form->pages[1][0]->name = "next";
      form->pages[2][0]->name = "back";
      VFormContext context;
      context.SetForm(std::move(form), kTable);
      context.OpenForm();
      for (const char* c = typed; *c; ++c) context.Key(uint8_t(*c), 0);
      if (click) context.Click(80, 20, 1);
      pending = PendingRuntimeError();
      check(context);
    });
    ASSERT_EQ(error, 0);
    EXPECT_EQ(pending, 0) << "the method stopped on an error";
  }

};

TEST_F(FormCommandsTest, FontsSizesStylesAndColoursChangeTheObjectsByNameAndByVariable) {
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
    EXPECT_EQ(Number("vL"), 10);
    EXPECT_EQ(Number("vT"), 10);
    EXPECT_EQ(Number("vR"), 260);
    EXPECT_EQ(Number("vB"), 120) << "\"@\" takes in the current page's button too";
    EXPECT_EQ(Number("vR2"), 0) << "no object: a zero rectangle";
  });
}

TEST_F(FormCommandsTest, PagesChangeOnceTheMethodHasRunAndTheFocusMoves) {
  Install({"vBefore:=%CURRENT FORM PAGE%", "%NEXT FORM PAGE%", "%NEXT FORM PAGE%", "%NEXT FORM PAGE%",
           "vDuring:=%CURRENT FORM PAGE%", "%FOCUS OBJECT%(vCity)"});
  ClickGo([](VFormContext& context) {
    EXPECT_EQ(Number("vBefore"), 1);
    EXPECT_EQ(Number("vDuring"), 1) << "the page changes after the method";
    EXPECT_EQ(context.GetCurrentPage(), 2) << "next stops at the last page";
    EXPECT_NE(context.FindFormObjectByName("back"), nullptr);
    EXPECT_EQ(context.FindFormObjectByName("next"), nullptr);
    ASSERT_NE(context.GetFocusObject(), nullptr);
    EXPECT_EQ(context.GetFocusObject()->GetRecord()->name, "city");
  });
}

TEST_F(FormCommandsTest, GoToPageIsBoundedByThePageCountAndPreviousStopsAtTheFirst) {
  Install({"%GOTO FORM PAGE%(9)", "%PREVIOUS FORM PAGE%", "%PREVIOUS FORM PAGE%", "%PREVIOUS FORM PAGE%",
           "vMinus:=0-3", "%GOTO FORM PAGE%(vMinus)"});
  ClickGo([](VFormContext& context) { EXPECT_EQ(context.GetCurrentPage(), 1); });
}

TEST_F(FormCommandsTest, APageAskedForWhileTheFormLoadsIsShownOnceItIsOpen) {
  Install({"%NEXT FORM PAGE%"}, 1u << kEventLoad);
  ClickGo([](VFormContext& context) { EXPECT_EQ(context.GetCurrentPage(), 2); }, false);
}

TEST_F(FormCommandsTest, TheFormsObjectsAreListedWithTheirPagesAndTheTypedTextIsRead) {
  Install({"%LIST FORM OBJECTS%(aNames;aPages)", "%LIST FORM OBJECTS%(aShown;*)", "%REDRAW OBJECT%(vCity)"});
  ClickGo([](VFormContext&) {
    LangValue names, pages, shown;
    unsigned char p[32];
    ASSERT_TRUE(ReadVariable(nullptr, kScopeProcess, P("aNames", p), names));
    ASSERT_TRUE(ReadVariable(nullptr, kScopeProcess, P("aPages", p), pages));
    ASSERT_TRUE(ReadVariable(nullptr, kScopeProcess, P("aShown", p), shown));
    std::string all, onPages, now;
    for (int32_t i = 1; i <= names.array.count; ++i) all += ArrayElementText(names, i) + ",";
    for (int32_t i = 1; i <= pages.array.count; ++i) onPages += ArrayElementText(pages, i) + ",";
    for (int32_t i = 1; i <= shown.array.count; ++i) now += ArrayElementText(shown, i) + ",";
    EXPECT_EQ(all, "name,city,go,next,back,");
    EXPECT_EQ(onPages, "0,0,0,1,2,");
    EXPECT_EQ(now, "name,city,go,next,") << "page 0 and the current page";
  });
}

TEST_F(FormCommandsTest, TheTextBeingTypedIsReadFromTheFocusedArea) {
  Install({"vTyped:=%GET ENTERED TEXT%"}, 1u << kEventClicked, 1u << kEventAfterKeystroke);
  ClickGo([](VFormContext&) { EXPECT_EQ(Text("vTyped"), "") << "the button has the focus now"; }, true, "Ab");
  ClickGo([](VFormContext&) { EXPECT_EQ(Text("vTyped"), "Ab") << "read after the second key"; }, false, "Ab");
}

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
