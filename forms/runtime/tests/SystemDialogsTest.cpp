// The system's own dialogs are forms of the program's resources run through dialog contexts: each form
// binds the variables its dialog sets and has its accept and cancel buttons; the attention alert, the
// confirmation, the request and the error report, run in a language process, end by Return, Tab and Escape
// posted to the event queue as the user would type them, and give back what was typed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cstring>
#include <string>
#include <utility>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "language/commands/UserDialogCommands.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/dialogs/LanguageErrorServices.h"
#include "toolbox/dialogs/RequestDialog.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/VSystem.h"

namespace {

const unsigned char* P(const char* s) { return reinterpret_cast<const unsigned char*>(s); }
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class SystemDialogsTest : public DialogProcessFixture {
 protected:
  // Backspace and the right arrow come with their key codes, as the screen gives them.
  static void Type(const std::string& keys) {
    constexpr uint32_t kBackspaceCode = 0x33, kRightArrowCode = 0x7C;
    for (char c : keys) {
      const uint32_t code = c == '\x08' ? kBackspaceCode : c == '\x1D' ? kRightArrowCode : 0;
      TbPostEvent(kTbKeyDown, (code << 8) | uint8_t(c));
    }
  }
  // Runs the dialog of `show` in a process, looks at its window once it is drawn, then types the keys,
  // which must close it.
  void WhileUp(std::function<void()> show, const std::string& keys, const std::function<void(TbWindowPtr)>& look) {
    const int16_t n = Spawn([show](LanguageTask*) { show(); });
    ASSERT_GT(n, 0);
    ASSERT_TRUE(Pass([] { return TbFrontWindow() != nullptr; }, 20000)) << "the dialog opened";
    const auto drawn = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < drawn) RunSchedulerPass(true);  // its first update
    look(TbFrontWindow());
    Type(keys);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    ASSERT_FALSE(ProcessIsAlive(n)) << "the keys closed the dialog";
    EXPECT_EQ(TbGetWindowList(), nullptr);
  }
};

TEST_F(SystemDialogsTest, EachSystemFormBindsItsVariablesAndHasItsButtons) {
  struct Case {
    const char* form;
    std::vector<std::string> variables;
    bool cancels;
  };
  const Case kCases[] = {
      {"attention", {"mess0"}, false},
      {"attention2", {"mess0", "mess1", "mess2"}, false},
      {"attention3", {"mess0"}, false},
      {"daccord", {"mess0"}, true},
      {"runAlert", {"mess0"}, false},
      {"doconfirm", {"mess0"}, true},
      {"Ask2", {"mess0", "Ent0"}, true},
      {"ErrorAction", {"Mess0", "Mess1", "Mess2"}, false},
      {"ErrorRuntime", {"Mess0", "Mess1", "Mess2", "Mess3"}, true},
      {"ErrorAction1", {"Mess0", "Mess1", "Mess2", "bAdd"}, false},
      {"ErrorRuntime1", {"Mess0", "Mess1", "Mess2", "Mess3", "bAdd"}, true},
      {"ConvertConfirm", {"vmsg"}, true},
      {"ConvertDatabase", {"vmsg"}, true},
      {"ConvertDatafile", {"vmsg"}, true},
  };
  RunWithEvents([&] {
    for (const Case& c : kCases) {
      DialogContext* context = OpenDialog(c.form, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
      ASSERT_NE(context, nullptr) << c.form << " is in the program's resources";
      ASSERT_EQ(context->closed, 0) << c.form << " loads";
      auto* form = static_cast<VFormContext*>(context->form);
      for (const std::string& v : c.variables)
        EXPECT_NE(form->FindFormObjectByVariable(v), nullptr) << c.form << " shows " << v;
      VFormObject* ok = form->FindFormObjectByVariable("bOK");
      ASSERT_NE(ok, nullptr) << c.form;
      EXPECT_EQ(ok->GetRecord()->kind, kActiveDefaultButton) << c.form;
      EXPECT_EQ(ok->GetRecord()->action, kActionAccept) << c.form;
      EXPECT_EQ(ok->GetRecord()->rect.left, 270) << c.form << ": every object is read whole, whatever comes first";
      EXPECT_EQ(ok->GetRecord()->rect.right, 350) << c.form;
      VFormObject* first = form->FindFormObjectByVariable(c.variables[0]);
      ASSERT_NE(first, nullptr) << c.form;
      EXPECT_EQ(first->GetRecord()->rect.left, 20) << c.form;
      EXPECT_EQ(first->GetRecord()->rect.right, 350) << c.form;
      VFormObject* cancel = form->FindFormObjectByVariable("bCancel");
      EXPECT_EQ(cancel != nullptr, c.cancels) << c.form;
      if (cancel) {
        EXPECT_EQ(cancel->GetRecord()->action, kActionCancel) << c.form;
      }
      if (c.cancels && cancel) {
        RetainDialog(context);
        SetSystemDialogButtonTitle(context, "bOK", P("\x03Yes"));
        SetSystemDialogButtonTitle(context, "bCancel", P(""));
        ReleaseDialogNested(context);
        EXPECT_EQ(ok->GetRecord()->format, "Yes") << c.form << ": a title set by code";
        EXPECT_FALSE(cancel->GetRecord()->format.empty()) << c.form << ": an empty title keeps the form's";
      }
      CloseDialog(context, false);
    }
  });
}

// The program's own forms carry no window title: their windows show the title listed for the
// form, not its name; a form not listed (the demo's) shows its name.
TEST_F(SystemDialogsTest, TheWindowOfAProgramsDialogShowsItsTitleNotItsFormsName) {
  struct Case {
    const char* form;
    const char* title;
  };
  const Case kCases[] = {{"attention", "Alert"},        {"doconfirm", "Confirm"}, {"Ask2", "Request"},
                         {"ErrorRuntime", "Error"},     {"Spelling", "Spelling"},
                         {"BackupSettingsPages", "Backup Settings"}, {"Find Customer", "Find Customer"},
                         {"ConvertConfirm", "Conversion"}, {"ConvertDatafile", "Conversion"}};
  RunWithEvents([&] {
    for (const Case& c : kCases) {
      DialogContext* context = OpenDialog(c.form, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
      ASSERT_NE(context, nullptr) << c.form;
      TbWindowPtr window = TbFrontWindow();
      ASSERT_NE(window, nullptr) << c.form;
      unsigned char title[256] = {0};
      TbGetWTitle(window, title);
      EXPECT_EQ(Text(title), c.title) << c.form;
      CloseDialog(context, false);
    }
  });
}

TEST_F(SystemDialogsTest, TheConfirmationAcceptsByReturnAndDeclinesByEscape) {
  struct Case {
    const char* keys;
    bool answer;
  };
  const Case kCases[] = {{"\r", true}, {"\x1B", false}, {"\t\r", false}};  // Tab moves to Cancel
  RunWithEvents([&] {
    for (const Case& c : kCases) {
      Type(c.keys);
      EXPECT_EQ(ShowConfirmDialog(nullptr, P("\x0B" "Delete all?"), P("\x03" "Yes"), P("\x02No")), c.answer)
          << "keys " << int(c.keys[0]);
      EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog closed";
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

TEST_F(SystemDialogsTest, TheRequestGivesBackTheAcceptedTextAndTheOfferedOneWhenCancelled) {
  struct Case {
    const char* keys;
    bool accepted;
    const char* text;
  };
  // Return in the field stores it and presses the default button; a cancel still gives back what was
  // typed, only the answer tells the two apart. The offered text comes selected: the right arrow
  // puts the caret after it so that the keys go on from there.
  const Case kCases[] = {{"\x1Die\t\r", true, "Annie"}, {"\x1B", false, "Annie"}, {"\x1D\x08\x08" "e\r", true, "Anne"},
                         {"\x1Dtte\x1B", false, "Annette"}, {"\r", true, "Annette"}};
  RunWithEvents([&] {
    for (const Case& c : kCases) {
      unsigned char text[256];
      if (&c == kCases) std::memcpy(text, "\x03" "Ann", 4);
      Type(c.keys);
      EXPECT_EQ(ShowRequestDialog(P("\x05Name?"), text, P("\x04" "Done"), nullptr), c.accepted) << c.text;
      EXPECT_EQ(Text(text), c.text);
      EXPECT_EQ(TbGetWindowList(), nullptr);
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

// The language's alert, confirmation and request run their own forms by name; a form the program lacks
// runs nothing, so that the command's toolbox dialog asks instead.
TEST_F(SystemDialogsTest, TheLanguagesDialogsRunTheirFormsByName) {
  RunWithEvents([&] {
    Type("\r");
    EXPECT_EQ(RunTextRequestDialog("runAlert", P("\x05" "Saved"), nullptr, P("\x04" "Fine"), nullptr), true);
    for (const auto& [keys, answer] : {std::pair{"\r", true}, std::pair{"\x1B", false}}) {
      Type(keys);
      EXPECT_EQ(RunTextRequestDialog("doconfirm", P("\x07" "Delete?"), nullptr, P("\x03" "Yes"), P("\x02" "No")), answer)
          << int(keys[0]);
      TbFlushEvents(kTbEveryEvent, 0);
    }
    unsigned char text[256];
    std::memcpy(text, "\x02" "An", 3);
    Type("\x1Dna\t\r");  // after the shown text, which entering the field selects
    EXPECT_EQ(RunTextRequestDialog("Ask2", P("\x05" "Name?"), text, nullptr, nullptr), true);
    EXPECT_EQ(Text(text), "Anna");
    EXPECT_EQ(TbGetWindowList(), nullptr) << "every dialog closed";
    EXPECT_FALSE(RunTextRequestDialog("NoSuchForm", P("\x01" "x"), nullptr, nullptr, nullptr).has_value());
  });
}

TEST_F(SystemDialogsTest, ShowingChangesWhileAFieldIsEditedKeepsWhatWasTypedUnlessCodeChangedIt) {
  struct Case {
    const char* setByCode;  // null: the variable is left alone
    const char* shown;
  };
  const Case kCases[] = {{nullptr, "Annie"}, {"\x03" "Bob", "Bob"}};
  RunWithEvents([&] {
    for (const Case& c : kCases) {
      DialogContext* context = NewDialogContext(true);
      SetDialogVariableText(context, "Ent0", P("\x03" "Ann"));
      ASSERT_EQ(OpenDialog("Ask2", nullptr, kDialogModal, 5, false, context, false), context);
      auto* form = static_cast<VFormContext*>(context->form);
      auto* field = dynamic_cast<VFormObject_Control*>(form->FindFormObjectByVariable("Ent0"));
      ASSERT_NE(field, nullptr);
      ASSERT_EQ(form->GetFocusObject(), field);
      auto typeNow = [context](const std::string& keys) {
        for (char key : keys) {
          TbEventRecord event{};
          event.what = kTbKeyDown;
          event.message = (key == '\x1D' ? 0x7Cu << 8 : 0) | uint8_t(key);  // the right arrow with its key code
          unsigned char name[32];
          bool done = false;
          DispatchDialogEvent(context, &event, name, &done, nullptr);
        }
      };
      typeNow("\x1Die");  // after the offered text, which comes selected
      ASSERT_EQ(field->EnteredText(), "Annie");
      RetainDialog(context);
      if (c.setByCode) SetDialogVariableText(context, "Ent0", P(c.setByCode));
      ReleaseDialog(context);
      EXPECT_EQ(field->EnteredText(), c.shown);
      typeNow("s");
      EXPECT_EQ(field->EnteredText(), std::string(c.shown) + "s") << "typing goes on after the text shown";
      Type("\r");
      unsigned char name[32];
      bool cancelled = true;
      while (!RunDialogStep(context, name, &cancelled)) {
      }
      EXPECT_FALSE(cancelled);
      unsigned char text[256];
      GetDialogVariableText(context, "Ent0", text);
      EXPECT_EQ(Text(text), std::string(c.shown) + "s") << "the field stores what it shows";
      CloseDialog(context, false);
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

// The alert's message is four lines high: a text wider than it goes on to the next lines instead of
// being cut at the first line's end, so it inks about twice the rows a short one does.
TEST_F(SystemDialogsTest, TheAttentionAlertsLongMessageWrapsOntoTheNextLines) {
  constexpr int16_t kTop = 16, kBottom = 84, kLeft = 20, kRight = 350;  // the message's place in the form
  auto inkedRows = [](const unsigned char* message) {
    DialogContext* context = OpenDialog("attention", nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
    if (!context) return -1;
    SetDialogVariableText(context, "mess0", message);
    TbWindowPtr window = TbFrontWindow();
    TbEventRecord update{};
    update.what = kTbUpdateEvt;
    update.message = TbWindowToMessage(window);
    unsigned char ended[32] = {0};
    bool done = false;
    DispatchDialogEvent(context, &update, ended, &done, nullptr);
    TbRect content{};
    TbGetWindowContentRect(window, &content);
    int rows = 0;
    for (int16_t v = kTop; v < kBottom; ++v) {
      bool ink = false;
      for (int16_t h = kLeft; h < kRight && !ink; ++h) {
        const uint32_t p = DisplayGetScreenPixel(int16_t(content.left + h), int16_t(content.top + v)) & 0xFFFFFF;
        ink = (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && ((p >> 16) & 0xFF) < 0x60;
      }
      rows += ink;
    }
    CloseDialog(context, false);
    return rows;
  };
  RunWithEvents([&] {
    const int oneLine = inkedRows(P("\x05Hello"));
    ASSERT_GT(oneLine, 4);
    const int longOne =
        inkedRows(P("\x4A" "Error 0: the new table \"Guests\" could not be made on the server just now."));
    EXPECT_GT(longOne, oneLine * 3 / 2) << "the message went on to a second line";
    // A line end starts a line of its own (an explorer's preview of a method's lines).
    const int twoLines = inkedRows(P("\x0b" "Hello\rWorld"));
    EXPECT_GT(twoLines, oneLine * 3 / 2) << "the second line drawn under the first";
  });
}

// Each of the program's dialogs is drawn whole at its first update: its content is mostly the
// dialog's light background, not black (the spelling dialog's first draw once was).
TEST_F(SystemDialogsTest, EachDialogsFirstDrawIsLightNotBlack) {
  RunWithEvents([&] {
    for (const char* form : {"Spelling", "attention", "doconfirm", "Ask2", "ErrorRuntime"}) {
      DialogContext* context = OpenDialog(form, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
      ASSERT_NE(context, nullptr) << form;
      TbWindowPtr window = TbFrontWindow();
      TbEventRecord update{};
      update.what = kTbUpdateEvt;
      update.message = TbWindowToMessage(window);
      unsigned char ended[32] = {0};
      bool done = false;
      DispatchDialogEvent(context, &update, ended, &done, nullptr);
      TbRect content{};
      TbGetWindowContentRect(window, &content);
      int dark = 0, all = 0;
      for (int16_t v = content.top; v < content.bottom; v += 2)
        for (int16_t h = content.left; h < content.right; h += 2, ++all) {
          const uint32_t p = DisplayGetScreenPixel(h, v) & 0xFFFFFF;
          dark += (p & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && ((p >> 16) & 0xFF) < 0x40;
        }
      ASSERT_GT(all, 100) << form;
      EXPECT_GT(dark, 0) << form << ": its labels and buttons are drawn";
      EXPECT_LT(dark * 5, all) << form << ": " << dark << " of " << all << " sampled pixels are black";
      CloseDialog(context, false);
    }
  });
}

TEST_F(SystemDialogsTest, TheAttentionAlertAndTheErrorDialogCloseByReturn) {
  RunWithEvents([&] {
    Type("\r");
    ShowAttentionAlert(P("\x05Hello"));
    EXPECT_EQ(TbGetWindowList(), nullptr);
    struct Case {
      const char* third;
      const char* keys;
      bool accepted;
    };
    const Case kCases[] = {{"", "\r", true}, {"\x05Line 3", "\r", true}, {"\x05Line 3", "\x1B", false}};
    for (const Case& c : kCases) {
      Type(c.keys);
      const std::optional<bool> answer = ShowErrorAlert(P("\x04" "Full"), P("\x02" "at"), P(c.third), -43);
      ASSERT_TRUE(answer.has_value()) << "the error form ran";
      EXPECT_EQ(*answer, c.accepted) << c.third << " " << int(c.keys[0]);
      EXPECT_EQ(TbGetWindowList(), nullptr);
    }
    unsigned char codeText[256];
    ErrorCodeToText(-43, codeText);
    EXPECT_EQ(Text(codeText), "Error code -43");
  });
}

// The three-message alert takes its messages from a string list, each on its own line of the form; an
// index of 0 leaves that line empty. Looked at while it is up, then closed by Return.
TEST_F(SystemDialogsTest, TheThreeMessageAlertLeavesTheLineOfIndexZeroEmpty) {
  constexpr int16_t kAccessTexts = 56, kLeft = 20, kRight = 350;
  struct Line {
    int16_t top, bottom;
  };
  const Line kLines[3] = {{16, 48}, {52, 84}, {88, 120}};  // mess0, mess1, mess2 in the form
  unsigned char first[256];
  GetIndexedString(first, kAccessTexts, 5);
  ASSERT_GT(first[0], 0) << "the program's list of access texts";
  WhileUp([] { ShowAttentionAlert3(kAccessTexts, 5, 0, 6); }, "\r", [&](TbWindowPtr window) {
    TbRect content{};
    TbGetWindowContentRect(window, &content);
    auto inked = [&content](const Line& line) {
      for (int16_t v = line.top; v < line.bottom; ++v)
        for (int16_t h = kLeft; h < kRight; ++h) {
          const uint32_t p = DisplayGetScreenPixel(int16_t(content.left + h), int16_t(content.top + v)) & 0xFFFFFF;
          if ((p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && ((p >> 16) & 0xFF) < 0x60) return true;
        }
      return false;
    };
    EXPECT_TRUE(inked(kLines[0])) << "the first message";
    EXPECT_FALSE(inked(kLines[1])) << "index 0 leaves the second empty";
    EXPECT_TRUE(inked(kLines[2])) << "the third message";
  });
}

// An XSLT report without a line shows the short error form, one with a line the form with the third
// text (its place) and a cancel button, taller by that text and its buttons' row.
TEST_F(SystemDialogsTest, AnXsltReportWithALineShowsTheFormWithTheThirdText) {
  int16_t heights[2] = {0, 0};
  const int32_t kLines[2] = {0, 12};
  for (int i = 0; i < 2; ++i) {
    const int32_t line = kLines[i];
    WhileUp([line] { ReportXSLTError("the element is not closed", line, 3); }, i == 0 ? "\r" : "\x1B",
            [&heights, i](TbWindowPtr window) {
              TbRect content{};
              TbGetWindowContentRect(window, &content);
              heights[i] = int16_t(content.bottom - content.top);
            });
  }
  EXPECT_GT(heights[0], 140) << "the short form holds its OK button";
  EXPECT_GE(heights[1] - heights[0], 30) << "the place's form is the taller one";
}

// On the server a full data file's error offers Add Segment (Tab from OK, then Return): it ends the
// alert and runs the server's segments dialog; a segment added answers false, none the accept's
// true. Elsewhere, and for other codes, the form has no such button (Tab stays on OK).
TEST_F(SystemDialogsTest, TheServersFullDataFileErrorAddsASegmentFromItsAlert) {
  static int added = 0;
  static bool segmentMade = false;
  const ServerErrorServices kept = Installed<ServerErrorServices>();
  InstallHook<ServerErrorServices>({.addDataSegment = [] {
    ++added;
    return segmentMade;
  }});
  struct Case {
    bool server;
    int16_t code;
    const char* third;
    bool segmentMade;
    bool answer;
    int added;
  };
  const Case kCases[] = {
      {true, -9999, "", true, false, 1},          {true, 9999, "\x05Line 3", true, false, 1},
      {true, -9999, "", false, true, 1},          {true, -43, "", true, true, 0},
      {false, -9999, "\x05Line 3", true, false, 0},  // Tab moves to Abort
  };
  for (const Case& c : kCases) {
    SetProgramIsServer(c.server);
    added = 0;
    segmentMade = c.segmentMade;
    std::optional<bool> answer;
    RunWithEvents([&] {
      Type("\t\r");
      answer = ShowErrorAlert(P("\x04" "Full"), P("\x02" "at"), P(c.third), c.code);
    });
    const std::string which = std::string(c.server ? "server " : "client ") + std::to_string(c.code);
    ASSERT_TRUE(answer.has_value()) << which;
    EXPECT_EQ(*answer, c.answer) << which;
    EXPECT_EQ(added, c.added) << which;
    TbFlushEvents(kTbEveryEvent, 0);
  }
  SetProgramIsServer(false);
  InstallHook<ServerErrorServices>(kept);
}

// An error met inside a dialog's own variable scope, or in a process being ended, opens no alert: the
// answer is false at once, with no key typed.
TEST_F(SystemDialogsTest, NoErrorAlertInsideADialogsScopeOrInAProcessBeingEnded) {
  struct Case {
    uint8_t b, c;
    bool ending;
  };
  const Case kCases[] = {{1, 0, false}, {0, 0, true}};
  for (const Case& k : kCases) {
    std::optional<bool> answer;
    RunWithEvents([&] {
      taskuser* p = gCurrentTaskUser;
      const uint8_t savedB = p->fVariableScopeFlags[1], savedC = p->fVariableScopeFlags[2];
      p->fVariableScopeFlags[1] = k.b;
      p->fVariableScopeFlags[2] = k.c;
      p->fAbortRequested = k.ending;
      answer = ShowErrorAlert(P("\x04" "Full"), P("\x02" "at"), P(""), -43);
      EXPECT_EQ(TbGetWindowList(), nullptr) << "no window opened";
      p->fAbortRequested = 0;
      p->fVariableScopeFlags[1] = savedB;
      p->fVariableScopeFlags[2] = savedC;
    });
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer) << int(k.b) << int(k.c) << k.ending;
  }
}

TEST_F(SystemDialogsTest, OutsideAProcessNoFormRuns) {
  EXPECT_FALSE(ShowErrorAlert(P("\x01x"), P(""), P(""), 1).has_value());
}

}  // namespace
