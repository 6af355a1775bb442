// The window and form commands run by methods in language processes, with a table whose form list
// names a form of the structure: windows of a rectangle and type, a window placed and sized for the
// form (at an edge, or at the user's kept place), the input form's size and title remembered for the
// next window, and the form printing commands reporting that no print driver can be opened.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "app/dataentry/EntryWindowGeometry.h"
#include "app/dataentry/ListEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/UserFormsFile.h"
#include "language/commands/tests/CommandNames.h"
#include "language/core/ApplicationServices.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/FrameClientBounds.h"

namespace {

constexpr int16_t kTable = 1, kFormList = 21, kForm = 5;

class WindowCommands : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    SetAlertsAllowed(false);
    TbHandle d = NewTableDescriptor(kTable, 1);
    SetFieldType(d, 1, kFieldAlpha);
    std::memcpy(*d + kDescriptorFieldListNumber, &kFormList, 2);
    SetTableDescriptor(kTable, d);
    StoreFormList(0);
    // Its objects reach 280 by 180: the form is 300 by 200 with its margin.
    FormBytes f;
    f.Head(1).Shape(2, 10, 10, 180, 280, 1, 0).End();
    Replace(kFormResourceType, kForm, f.bytes);
  }
  // The table's form list: the one form "Entry", of that access group (0 none).
  void StoreFormList(int16_t accessGroup) {
    std::vector<uint8_t> list(kFormListHeadSize + kFormListEntrySize, 0);
    list[0] = 1;
    const std::string name = "Entry";
    list[kFormListHeadSize] = uint8_t(name.size());
    std::memcpy(list.data() + kFormListHeadSize + 1, name.data(), name.size());
    std::memcpy(list.data() + kFormListHeadSize + kFormEntryNumber, &kForm, 2);
    std::memcpy(list.data() + kFormListHeadSize + kFormEntryAccessGroup, &accessGroup, 2);
    Replace(kTableFormListType, kFormList, list);
  }
  void TearDown() override {
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisposeMemHandle(GetTableDescriptor(kTable));
    ForgetTableDescriptors();
    SetAlertsAllowed(true);
    LanguageFixture::TearDown();
  }
  // Runs the lines; the variables asked for are read at the method's end, and those holding window
  // references give the window's content rectangle and title then (the windows go with the process).
  Outcome Lines(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(1, "test", assembled);
    Outcome outcome;
    windows.clear();
    RunInProcess([&](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x04test"), &started);
      outcome.error = PendingRuntimeError();
      for (const std::string& v : variables) {
        outcome.values[v] = Read(v);
        TbWindowPtr w = outcome.values[v] == "undefined" ? nullptr : TbWindowFromMessage(uint32_t(std::stol(outcome.values[v])));
        if (!w) continue;
        Shown& shown = windows[v];
        TbGetWindowContentRect(w, &shown.content);
        unsigned char title[256] = {};
        TbGetWTitle(w, title);
        shown.title.assign(reinterpret_cast<char*>(title + 1), title[0]);
      }
    });
    return outcome;
  }
  static void RemoveUserFormsFile() {
    TbFileSpec spec{};
    ASSERT_TRUE(UserFormsFileSpec(&spec));
    char path[4096];
    ASSERT_EQ(TbFileSpecToPath(&spec, path, int32_t(sizeof path)), 0);
    std::filesystem::remove(path);
  }
  struct Shown {
    TbRect content{};
    std::string title;
  };
  TbRect Content(const std::string& variable) { return windows[variable].content; }
  std::string Title(const std::string& variable) { return windows[variable].title; }
  std::map<std::string, Shown> windows;
};

TEST_F(WindowCommands, AWindowOfARectangleAndOneOfTheRememberedSize) {
  const Outcome o = Lines({"w:=%OPEN PROCESS WINDOW%(10;60;210;160;8;\"Tools\")",
                           "%SET INPUT FORM%([1];\"Entry\";*)", "ok:=OK",
                           "sized:=%OPEN PROCESS WINDOW%(30;70;0;0)",
                           "again:=%OPEN PROCESS WINDOW%(40;80;0;0;1;\"Plain\")"},
                          {"w", "ok", "sized", "again"});
  ASSERT_EQ(o.error, 0);
  ASSERT_NE(o.values.at("w"), "0");
  const TbRect w = Content("w");
  EXPECT_EQ(w.left, 10);
  EXPECT_EQ(w.top, 60);
  EXPECT_EQ(w.right, 210);
  EXPECT_EQ(w.bottom, 160);
  EXPECT_EQ(Title("w"), "Tools");
  EXPECT_EQ(o.values.at("ok"), "1");
  const TbRect sized = Content("sized");
  EXPECT_EQ(sized.right - sized.left, 300) << "the input form's width";
  EXPECT_EQ(sized.bottom - sized.top, 200);
  const TbRect again = Content("again");
  EXPECT_LE(again.right - again.left, 0) << "the remembered size was used up: " << o.values.at("again");
}

TEST_F(WindowCommands, AFormsWindowAtAnEdgeOrWhereTheUserLeftIt) {
  TbRect area{};
  GetMainClientBounds(&area, false);
  const Outcome o = Lines({"right:=%OPEN WINDOW FOR FORM%([1];\"Entry\";8;196608;327680)",
                           "none:=%OPEN WINDOW FOR FORM%([1];\"Missing\")"},
                          {"right", "none"});
  ASSERT_EQ(o.error, 0);
  const TbRect right = Content("right");
  EXPECT_EQ(right.right, area.right - area.left - 4) << "4 pixels from the area's right edge";
  EXPECT_EQ(right.right - right.left, 300);
  EXPECT_GT(right.top, 4) << "below the bars, with room for the caption";
  EXPECT_EQ(o.values.at("none"), "0") << "no such form";

  // The star asks for the kept place: none yet (an empty store is made), then the user's own.
  Lines({"w:=%OPEN WINDOW FOR FORM%([1];\"Entry\";8;*)"}, {"w"});
  EXPECT_EQ(GetPseudoResourceSize(kWindowPositionsType, kForm), 0) << "an empty store of places made";
  const std::vector<uint8_t> kept{1, 0, 50, 0, 40, 0, 250, 0, 84, 1};  // user 1: top 50, left 40, bottom 250, right 340
  Replace(kWindowPositionsType, kForm, kept);
  const Outcome second = Lines({"w:=%OPEN WINDOW FOR FORM%([1];\"Entry\";8;*)"}, {"w"});
  const TbRect place = Content("w");
  EXPECT_EQ(place.left, 40);
  EXPECT_EQ(place.top, 50);
  EXPECT_EQ(place.right, 340);
  EXPECT_EQ(place.bottom, 250);
}

// The user form chosen with the input form is what an entry shows, while the variant is current.
TEST_F(WindowCommands, TheInputFormIsTheUserFormChosenWithIt) {
  ASSERT_EQ(CreateUserForm(kForm, reinterpret_cast<const unsigned char*>("\x07" "Compact")), 0);
  struct Case {
    const char* choice;
    const char* userForm;  // the variant the loaded form was read from
  } const kCases[] = {
      {"%SET INPUT FORM%([1];\"Entry\";\"Compact\")", "Compact"},
      {"%SET INPUT FORM%([1];\"Entry\")", ""},
      {"%SET INPUT FORM%([1];\"Entry\";\"Wide\")", ""},
  };
  for (const Case& c : kCases) {
    AddMethod(1, "test", {command_names::Commands(c.choice)});
    std::string readFrom = "(none)";
    RunInProcess([&](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x04test"), &started);
      std::unique_ptr<FormRecord> form;
      if (LoadTableInputForm(kTable, &form) == 0) readFrom = form->userForm;
    });
    EXPECT_EQ(readFrom, c.userForm) << c.choice;
  }
  RemoveUserFormsFile();
}

// A list shows the output form the process chose and opens its rows in the input form it chose,
// each read from the user form chosen with it while that variant is current.
TEST_F(WindowCommands, AListAndItsRowsShowTheFormsAndUserFormsChosenForThem) {
  // A second form, "Rows", beside "Entry".
  constexpr int16_t kRowsForm = 6;
  std::vector<uint8_t> list(kFormListHeadSize + 2 * kFormListEntrySize, 0);
  list[0] = 2;
  const char* names[] = {"Entry", "Rows"};
  const int16_t numbers[] = {kForm, kRowsForm};
  for (int i = 0; i < 2; ++i) {
    uint8_t* entry = list.data() + kFormListHeadSize + i * kFormListEntrySize;
    entry[0] = uint8_t(std::strlen(names[i]));
    std::memcpy(entry + 1, names[i], entry[0]);
    std::memcpy(entry + kFormEntryNumber, &numbers[i], 2);
  }
  Replace(kTableFormListType, kFormList, list);
  FormBytes f;
  f.Head(1).Shape(2, 0, 0, 20, 200, 1, 0).End();
  Replace(kFormResourceType, kRowsForm, f.bytes);
  ASSERT_EQ(CreateUserForm(kForm, reinterpret_cast<const unsigned char*>("\x07" "Compact")), 0);
  ASSERT_EQ(CreateUserForm(kRowsForm, reinterpret_cast<const unsigned char*>("\x04" "Slim")), 0);
  struct Case {
    const char* choice;
    const char* listForm;   // the list's form and the variant it was read from
    const char* listUser;
    int16_t rowForm;        // the form a row opens in and its variant
    const char* rowUser;
  } const kCases[] = {
      {"", "Entry", "", kForm, ""},
      {"%SET OUTPUT FORM%([1];\"Rows\";\"Slim\")\r%SET INPUT FORM%([1];\"Entry\";\"Compact\")", "Rows", "Slim",
       kForm, "Compact"},
      {"%SET OUTPUT FORM%([1];\"Rows\")\r%SET INPUT FORM%([1];\"Rows\";\"Slim\")", "Rows", "", kRowsForm, "Slim"},
      {"%SET OUTPUT FORM%([1];\"Entry\";\"Slim\")", "Entry", "", kForm, ""},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> lines;
    std::string choice = c.choice;
    for (size_t at; !choice.empty(); choice = at == std::string::npos ? std::string() : choice.substr(at + 1)) {
      at = choice.find('\r');
      lines.push_back(command_names::Commands(choice.substr(0, at)));
    }
    AddMethod(1, "test", lines);
    std::string listForm = "(none)", listUser = "(none)", rowUser = "(none)";
    int16_t rowForm = 0;
    RunInProcess([&](LanguageTask*) {
      bool started = false;
      if (!lines.empty()) RunMethodByName(reinterpret_cast<const unsigned char*>("\x04test"), &started);
      saisierec_list listed(kTable, false);
      int16_t error = 0;
      if (!listed.LoadForms(&error)) return;
      listForm = listed.ListFormName();
      listUser = listed.GetForm()->userForm;
      if (std::unique_ptr<FormRecord> row = listed.RowInputForm()) {
        rowForm = row->formNumber;
        rowUser = row->userForm;
      }
    });
    EXPECT_EQ(listForm, c.listForm) << c.choice;
    EXPECT_EQ(listUser, c.listUser) << c.choice;
    EXPECT_EQ(rowForm, c.rowForm) << c.choice;
    EXPECT_EQ(rowUser, c.rowUser) << c.choice;
  }
  RemoveUserFormsFile();
}

// A form of a group answers the user-form commands only for its members.
TEST_F(WindowCommands, TheUserFormCommandsRefuseAFormWhoseGroupLeavesTheUserOut) {
  StoreFormList(8);
  const ApplicationServices saved = Installed<ApplicationServices>();
  struct Case {
    bool member;
    int16_t expected;
  } const kCases[] = {{false, -9751}, {true, 0}};
  for (const Case& c : kCases) {
    ApplicationServices members = saved;
    members.isUserInGroup = c.member ? [](int16_t g) { return g == 8; } : [](int16_t) { return false; };
    InstallHook<ApplicationServices>(members);
    const std::vector<std::vector<std::string>> kMethods = {
        {"%CREATE USER FORM%([1];\"Entry\";\"Compact\")", "ok:=OK"},
        {"%DECLARE TEXT ARRAY%(names;0)", "%LIST USER FORMS%([1];\"Entry\";names)", "ok:=OK"},
        {"%DELETE USER FORM%([1];\"Entry\";\"Compact\")", "ok:=OK"}};
    for (const std::vector<std::string>& lines : kMethods) {
      const Outcome o = Lines(lines, {"ok"});
      EXPECT_EQ(o.error, c.expected) << lines.front() << " " << c.member;
      if (c.member) EXPECT_EQ(o.values.at("ok"), "1") << lines.front();
    }
  }
  InstallHook<ApplicationServices>(saved);
  RemoveUserFormsFile();
}

}  // namespace
