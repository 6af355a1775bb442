// The alert, the confirmation and the request of the language, run in a method of a process and
// answered with keys on the headless screen: OK and the text they give back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "language/commands/DocumentSelectionServices.h"
#include "language/commands/tests/CommandFixture.h"
#include "platform/porting/TbDialogs.h"
#include "tests/ModalDialogScreen.h"
#include "toolbox/dialogs/MessageArea.h"
#include "toolbox/dialogs/PathChooser.h"
#include "toolbox/system/ProgramKind.h"
#include "tests/PassesWhile.h"

namespace {

class UserDialogCommands : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    SetProgramIsServer(false);  // a client's process shows its dialogs
    ClearModalDialogScreen();
    // The dialogs as the programs install them at start-up.
    InstallHook<FileDialogServices>(
        {.runSaveDialog = ChoosePathToSave, .runOpenDialog = ChoosePathToOpen, .runFolderDialog = ChooseFolderPath});
  }
  void TearDown() override {
    InstallHook<FileDialogServices>(FileDialogServices{});
    CloseMessageWindow();
    ClearModalDialogScreen();
    CommandFixture::TearDown();
  }
  // Runs the lines in a process; the keys are typed once its dialog is on the screen.
  Outcome Answer(const char* keys, const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    Outcome outcome;
    const int16_t n = SpawnLines(lines, variables, outcome);
    EXPECT_GT(n, 0);
    EXPECT_TRUE(Pass([] { return TbGetWindowList() != nullptr; })) << "the dialog came up";
    for (const char* k = keys; *k; ++k) {
      DisplayInjectKeyDown(uint8_t(*k), *k == '\r' ? 0x24 : *k == '\x1b' ? 0x35 : 0);
      RunPassesWhile([&] { return DisplayPendingInputCount() > 0; });  // taken by the dialog
    }
    bool ended = false;
    RunPassesWhile([&] { return !(ended = !ProcessIsAlive(n)); });
    EXPECT_TRUE(ended) << "the dialog was answered";
    return outcome;
  }
  // The prompt of the request dialog the line brings up, read while it is on the screen; the
  // dialog is cancelled then.
  std::string PromptShown(const std::string& line) {
    Outcome outcome;
    const int16_t n = SpawnLines({line}, {}, outcome);
    EXPECT_GT(n, 0);
    EXPECT_TRUE(Pass([] { return TbGetWindowList() != nullptr; })) << "the dialog came up";
    unsigned char text[256] = {0};
    if (TbWindowPtr dialog = TbGetWindowList()) TbGetDialogItemText(dialog, kPromptItem, text);
    DisplayInjectKeyDown(0x1b, 0x35);
    bool ended = false;
    RunPassesWhile([&] { return !(ended = !ProcessIsAlive(n)); });
    EXPECT_TRUE(ended) << "the dialog was cancelled";
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  static constexpr int16_t kPromptItem = 3;  // the request dialog's static text
};

// The documents' selection as the client's is: the open dialog at the folder, with the prompt.
bool SelectInFolder(const std::string& folder, const std::string&, const std::string& prompt, int32_t,
                    std::vector<std::string>* chosen) {
  chosen->clear();
  FileDialogRequest request;
  request.initialFolder = folder;
  request.prompt = prompt;
  FileDialogAnswer answer;
  if (ChoosePathToOpen(request, &answer) != 0) return false;
  chosen->push_back(answer.path);
  return true;
}

TEST_F(UserDialogCommands, TheConfirmationSetsOKToTheAnswer) {
  struct Case {
    const char* keys;
    const char* ok;
  };
  for (const Case c : {Case{"\r", "1"}, Case{"\x1b", "0"}}) {
    Outcome o = Answer(c.keys, {"OK:=7", "#162(\"Delete them?\";\"Delete\";\"Keep\")"}, {"OK"});
    EXPECT_EQ(o.error, 0);
    EXPECT_EQ(o.values["OK"], c.ok);
  }
}

TEST_F(UserDialogCommands, TheRequestGivesTheTextOnlyWhenAccepted) {
  struct Case {
    const char* keys;
    const char* ok;
    const char* text;
  };
  for (const Case c : {Case{"na\r", "1", "Anna"}, Case{"na\x1b", "0", ""}}) {
    Outcome o = Answer(c.keys, {"t:=#163(\"Name?\";\"An\")"}, {"t", "OK"});
    EXPECT_EQ(o.error, 0);
    EXPECT_EQ(o.values["OK"], c.ok);
    EXPECT_EQ(o.values["t"], c.text);
  }
}

TEST_F(UserDialogCommands, TheAlertWaitsForItsKey) {
  Outcome o = Answer("\r", {"#41(\"Saved\")", "after:=1"}, {"after"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["after"], "1");
  EXPECT_EQ(TbGetWindowList(), nullptr);
}

// The message does not wait: the method goes on with the text shown in the program's message box; the
// pen command without a message window leaves everything as it was.
TEST_F(UserDialogCommands, TheMessageIsShownAndTheMethodGoesOn) {
  Outcome o = RunLines({"#88(\"Importing\")", "#161(2;3)", "after:=1"}, {"after"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["after"], "1");
  TbWindowPtr window = ProgramMessageWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(TbIsWindowVisible(window));
}

// A process that opened a window has its messages written there, with the pen where 161 puts it; the
// program's message box is never made.
TEST_F(UserDialogCommands, AProcessWindowTakesTheMessagesAndThePen) {
  Outcome o = RunLines({"w:=#153(10;60;210;160;8;\"Log\")", "#88(\"Importing\")", "#161(2;3)", "#88(\"x\")",
                        "after:=1"},
                       {"w", "after"});
  EXPECT_EQ(o.error, 0);
  EXPECT_NE(o.values["w"], "0");
  EXPECT_EQ(o.values["after"], "1");
  EXPECT_EQ(ProgramMessageWindow(), nullptr) << "the messages went to the process's window";
}

// The folder dialog: a folder typed and accepted is the answer, ending with the separator; a name
// of no folder or a cancel answers "" and OK 0.
TEST_F(UserDialogCommands, TheFolderDialogAnswersAnExistingFolderOnly) {
  const std::string folder = fFolder / "chosen one";
  std::filesystem::create_directories(folder);
  struct Case {
    std::string keys;
    const char* ok;
    std::string path;
  };
  const Case kCases[] = {{folder + "\r", "1", folder + "/"},
                         {folder + "/missing\r", "0", ""},
                         {folder + "\x1b", "0", ""}};
  for (const Case& c : kCases) {
    Outcome o = Answer(c.keys.c_str(), {"OK:=7", "p:=%SELECT FOLDER%(\"Where to?\")"}, {"p", "OK"});
    EXPECT_EQ(o.error, 0) << c.keys;
    EXPECT_EQ(o.values["OK"], c.ok) << c.keys;
    EXPECT_EQ(o.values["p"], c.path) << c.keys;
  }
}

// The folder and document dialogs show their prompts with every character given, the increment
// sign and the private mark too, whose path forms the dialogs would not read back.
TEST_F(UserDialogCommands, TheFileDialogsShowTheirPromptsAsGiven) {
  const std::string prompt = "Where \xC6 \xF0 \x8A?";
  EXPECT_EQ(PromptShown("p:=%SELECT FOLDER%(\"" + prompt + "\")"), prompt);
  InstallHook<DocumentSelectionServices>(DocumentSelectionServices{.selectInFolder = SelectInFolder});
  EXPECT_EQ(PromptShown("p:=%SELECT DOCUMENT%(\"" + fFolder.Path() + "\";\"TEXT\";\"" + prompt + "\")"), prompt);
  InstallHook<DocumentSelectionServices>(DocumentSelectionServices{});
}

}  // namespace
