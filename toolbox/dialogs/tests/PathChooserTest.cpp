// The file dialogs as a path chooser, answered with keys on the headless screen: the offered path
// accepted, edited or cancelled; a file to open must be there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/HostClock.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/PathChooser.h"

namespace {

// Each test queues its keys and clicks first and then calls the chooser, which runs its dialog on
// that input and returns once it has ended. The fixture gives every test a fresh folder, a cleared
// screen and a manually driven clock, and undoes the last two afterwards. Request offers a name in
// that folder, so the expected path is the folder, a slash and the name as edited.
class PathChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    ClearModalDialogScreen();
    std::filesystem::create_directories(Folder());
  }
  void TearDown() override {
    ClearModalDialogScreen();
    HostClockUseManualTime(false);
  }
  std::string Folder() const { return fFolder / "a folder"; }
  static void Type(const std::string& keys) {
    // The key code is 0 for each character, so Return, Escape and backspace must be recognised by
    // their characters alone.
    for (char k : keys) DisplayInjectKeyDown(uint8_t(k), 0);
  }
  FileDialogRequest Request(const std::string& name) const {
    FileDialogRequest request;
    request.initialFolder = Folder();
    request.proposedName = name;
    return request;
  }
  TempFolder fFolder;
};

TEST_F(PathChooser, TheOfferedPathIsAcceptedEditedOrCancelled) {
  // Base.Q9S has eight characters, so eight backspaces empty the name before the other one is
  // typed.
  struct Case {
    std::string keys;
    TbOSErr answer;
    std::string path;  // in the folder, empty for none
  } const kCases[] = {
      {"\r", 0, "Base.Q9S"},
      {std::string(8, '\b') + "Other data.Q9S\r", 0, "Other data.Q9S"},
      {"\x1b", kFileDialogCancelled, ""},
  };
  for (const Case& c : kCases) {
    Type(c.keys);
    FileDialogAnswer answer;
    // The old value shows that a cancelled dialog clears the path instead of leaving it untouched.
    answer.path = "stale";
    EXPECT_EQ(ChoosePathToSave(Request("Base.Q9S"), &answer), c.answer) << c.keys;
    EXPECT_EQ(answer.path, c.path.empty() ? std::string() : Folder() + "/" + c.path) << c.keys;
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
  }
}

TEST_F(PathChooser, TheExtraButtonEndsTheRequestWithoutAPathAndSaysSo) {
  // The dialog opens at (60, 60); the extra button lies at the left under the field.
  const DisplayPoint extra{.v = int16_t(60 + 115 + 5), .h = int16_t(60 + 20 + 5)};
  // In the second case three backspaces and "dat" turn the name into Base.dat, and the button
  // still hands back no path.
  struct Case {
    std::string keys;
    bool click;
    TbOSErr answer;
    bool extraChosen;
    std::string path;
  } const kCases[] = {
      {"", true, kFileDialogCancelled, true, ""},
      {std::string(3, '\b') + "dat", true, kFileDialogCancelled, true, ""},
      {"\r", false, 0, false, "Base.Q9D"},
      {"\x1b", false, kFileDialogCancelled, false, ""},
  };
  for (const Case& c : kCases) {
    Type(c.keys);
    if (c.click) {
      DisplayInjectMouseDown(extra);
      DisplayInjectMouseUp(extra);
    }
    FileDialogRequest request = Request("Base.Q9D");
    request.extraButton = "Segments...";
    FileDialogAnswer answer;
    EXPECT_EQ(ChoosePathToSave(request, &answer), c.answer) << c.keys;
    // The extra button and Escape give the same result code, so this flag is what tells them
    // apart.
    EXPECT_EQ(answer.extraChosen, c.extraChosen) << c.keys;
    EXPECT_EQ(answer.path, c.path.empty() ? std::string() : Folder() + "/" + c.path) << c.keys;
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
  }
}

TEST_F(PathChooser, AFileToOpenMustBeThere) {
  std::ofstream(Folder() + "/Here.Q9S") << "a segment";
  Type("\r");
  FileDialogAnswer answer;
  EXPECT_EQ(ChoosePathToOpen(Request("Here.Q9S"), &answer), 0);
  EXPECT_EQ(answer.path, Folder() + "/Here.Q9S");
  // The answer still holds the path of Here.Q9S, so the failed request must empty it.
  Type("\r");
  EXPECT_EQ(ChoosePathToOpen(Request("Gone.Q9S"), &answer), -43);
  EXPECT_EQ(answer.path, "");
  // The folder bears exactly the offered name, so a check that something exists there would not be
  // enough.
  std::filesystem::create_directories(Folder() + "/Sub.Q9S");
  Type("\r");
  EXPECT_EQ(ChoosePathToOpen(Request("Sub.Q9S"), &answer), -43) << "a folder is no file";
}

}  // namespace
