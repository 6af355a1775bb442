// The toolkit's change notices between clients over a real server: a page of one client that takes
// an event tells the others, through the server, which page's objects to show again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/network/ClientServerProtocol.h"
#include "app/shell/ClientPassCodeModule.h"
#include "app/shell/ShellHooks.h"
#include "design/toolkit/ToolkitNotices.h"
#include "language/commands/tests/CommandNames.h"
#include "language/commands/ToolkitCommandServices.h"
#include "language/commands/UserCommandServices.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "tests/DialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/system/VSystem.h"

namespace {

class ToolkitNotices : public ClientMethodFixture {
 protected:
  ToolkitNotices() : ClientMethodFixture(kFolderStructureSettings) {}
  void SetUp() override {
    ClientMethodFixture::SetUp();
    const ApplicationServices application = Installed<ApplicationServices>();
    InstallShellHooks();
    InstallHook<ApplicationServices>(application);
    StartDialogScreen(fSystem);
  }
  void TearDown() override {
    EndDialogScreen();
    ClientMethodFixture::TearDown();
  }
  VSystem fSystem;
};

// The kinds and subjects of the 50-byte notices in the interim replies the observer was given.
std::vector<std::pair<int16_t, uint8_t>> ToolkitNoticesHeard() {
  std::vector<std::pair<int16_t, uint8_t>> heard;
  std::vector<uint8_t>& design = ReceivedServerNotices().design;
  for (size_t at = 0; at + kDesignNoticeBytes <= design.size(); at += kDesignNoticeBytes)
    heard.emplace_back(int16_t(design[at] | design[at + 1] << 8), design[at + 2]);
  design.clear();
  return heard;
}

TEST_F(ToolkitNotices, AnEventOnTheUsersPageTellsTheOtherClients) {
  TestClient observer;
  ASSERT_EQ(observer.Open(server), 0);
  ASSERT_EQ(observer.Session("Designer"), 0);
  ToolkitNoticesHeard();
  int16_t next = 0;
  RunConnected([&] {
    TbPostEvent(kTbKeyDown, 0x1B);  // Escape presses Close
    next = Installed<ToolkitCommandServices>().openToolkit(kToolkitUsersPage);
  });
  EXPECT_EQ(next, kToolkitClosed);
  ASSERT_EQ(observer.Send(kRequestPoll).status, 0);
  const std::vector<std::pair<int16_t, uint8_t>> expected{{7, 0}};
  EXPECT_EQ(ToolkitNoticesHeard(), expected) << "one notice of the users page, kind 7";
}

// What another client sent reaches the page by its subject with the next reply; the design notices of
// other kinds stay for their readers, and applying sends nothing back.
TEST_F(ToolkitNotices, TheNoticesOfAnotherClientReachThePagesBySubject) {
  TestClient observer;
  ASSERT_EQ(observer.Open(server), 0);
  ASSERT_EQ(observer.Session("Designer"), 0);
  std::vector<uint8_t> subjects;
  std::vector<std::pair<int16_t, uint8_t>> left;
  RunConnected([&] {
    for (int16_t kind : {7, 2, 7}) {
      Fields notice;
      notice.W(kind).Put(std::vector<uint8_t>(kDesignNoticeBytes - 2, kind == 7 ? 0 : 5).data(), kDesignNoticeBytes - 2);
      notice.bytes[2] = kind == 7 ? kNoticeSubjectGroups : 9;
      ASSERT_EQ(observer.Send(kRequestDesignNotice, notice).status, 0);
    }
    ToolkitNoticesHeard();
    if (TbHandle reply = ClientSendServerRequest(kRequestPoll, nullptr, 0, 0, 0)) TbDisposeHandle(reply);
    ApplyToolkitNotices([&](uint8_t subject) {
      subjects.push_back(subject);
      SendToolkitChangeNotice(subject);
    });
    left = ToolkitNoticesHeard();
  });
  EXPECT_EQ(subjects, (std::vector<uint8_t>{kNoticeSubjectGroups})) << "the same notice is kept once";
  EXPECT_EQ(left.size(), 1u) << "the other kind stays";
  ASSERT_EQ(observer.Send(kRequestPoll).status, 0);
  EXPECT_TRUE(ToolkitNoticesHeard().empty()) << "a notice applied is not sent again";
}

// The users-and-groups editor puts up its own bar while it runs; the bar the process showed before
// comes back after it and is drawn again.
TEST_F(ToolkitNotices, TheUsersEditorGivesTheBarShownBeforeItBack) {
  AddMethod(1, "onclient", {command_names::Commands("%EDIT USERS AND GROUPS%"), "<>done:=OK"});
  std::vector<int16_t> during, after;
  int32_t drawsBefore = 0, drawsAfter = 0;
  int16_t error = 0;
  bool ran = false;
  RunConnected([&] {
    TbClearMenuBar();
    TbInsertMenu(TbNewMenu(3001, reinterpret_cast<const unsigned char*>("\x05Start")), 0);
    TbInsertMenu(TbNewMenu(3002, reinterpret_cast<const unsigned char*>("\x05Sales")), 0);
    drawsBefore = TbMenuBarDrawCount();
    TbPostEvent(kTbKeyDown, 0x1B);  // Escape presses Close
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x08onclient"), &started);
    error = PendingRuntimeError();
    ran = started;
    drawsAfter = TbMenuBarDrawCount();
    for (int16_t n = 1; n <= TbCountMenuBarMenus(); ++n) after.push_back(TbGetMenuID(TbGetIndMenuBarMenu(n)));
    for (int16_t id : after) {
      TbMenuHandle menu = TbGetMenuHandle(id);
      TbDeleteMenu(id);
      TbDisposeMenu(menu);
    }
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(after, (std::vector<int16_t>{3001, 3002}));
  EXPECT_GT(drawsAfter, drawsBefore) << "the bar is drawn again";
  EXPECT_EQ(Read("<>done"), "1");
}

// While an outside pass-code module keeps the users there is nothing for the users-and-groups
// editor to edit: the shell says so to the command, which then opens no editor.
TEST_F(ToolkitNotices, APassCodeModuleKeepsTheUsersFromTheEditor) {
  EXPECT_FALSE(Installed<UserCommandServices>().usersFromModule());
  TempFolder modules;
  std::filesystem::copy_file(std::string(Q9_TEST_PLUGINS) + "PassCodeTestModule.so", modules / kClientPassCodeModuleName);
  ASSERT_EQ(LoadPassCodeModule(true, modules.Path() + "/"), 0);
  EXPECT_TRUE(Installed<UserCommandServices>().usersFromModule());
  UnloadPassCodeModule();
  EXPECT_FALSE(Installed<UserCommandServices>().usersFromModule());
}

}  // namespace
