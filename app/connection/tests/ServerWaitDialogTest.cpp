// The wait dialog while the server cannot accept a request now, on the headless screen against a
// scripted server: shown at the first "cannot accept now", the server asked again until it serves
// (the dialog gone then), or the request given up by Cancel or Escape with the error left.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "app/connection/ServerWaitDialog.h"
#include "app/connection/tests/OtherOrderPeer.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbWindows.h"

namespace {

// Dialog 4004 opens at (200, 312); its message lies at 15, 20 to 55, 390 in it.
constexpr int kDialogTop = 200;
constexpr int kDialogLeft = 312;

bool Dark(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60;
}

int DarkInMessage() {
  int n = 0;
  for (int v = 15; v < 55; ++v)
    for (int h = 20; h < 390; ++h) n += Dark(DisplayGetScreenPixel(kDialogLeft + h, kDialogTop + v)) ? 1 : 0;
  return n;
}

// What each ask saw: the dialog shown, with its message drawn.
std::vector<int> gSeen;
bool WatchedAsk(uint32_t waited) {
  const bool goOn = AskServerWaitDialog(waited);
  gSeen.push_back(ServerWaitDialogWindow() ? DarkInMessage() : -1);
  return goOn;
}

PeerReply Busy() { return PeerReply{kServerCannotAcceptNow, {}, false}; }

class ServerWaitDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    gSeen.clear();
  }
  void TearDown() override {
    SetServerWaitPrompt(nullptr);
    CloseServerWaitDialog();
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
};

TEST_F(ServerWaitDialog, ShownWhileTheServerCannotAcceptAndGoneOnceItServes) {
  std::atomic<int> asked{0};
  OtherOrderPeer peer(
      [&](const PeerRequest&) {
        return std::vector<PeerReply>{asked++ < 2 ? Busy() : PeerReply{0, {6}, false}};
      },
      false);
  ServerConnection c;
  ASSERT_EQ(OpenServerConnection(peer.Address().c_str(), &c), 0);
  SetServerWaitPrompt(WatchedAsk, CloseServerWaitDialog);
  TbHandle reply = SendServerRequestOn(c, 18, nullptr, 0, 0, 0);
  ASSERT_NE(reply, nullptr) << LastRequestError();
  TbDisposeHandle(reply);
  EXPECT_EQ(LastRequestError(), 0);
  EXPECT_EQ(peer.requests.load(), 3) << "asked again after each answer that it cannot accept now";
  ASSERT_EQ(gSeen.size(), 2u);
  for (int dark : gSeen) EXPECT_GT(dark, 50) << "the dialog is shown with its message";
  EXPECT_EQ(ServerWaitDialogWindow(), nullptr) << "closed once the request is served";
  CloseServerConnection(c);
}

TEST_F(ServerWaitDialog, CancelOrEscapeGivesTheRequestUpWithTheErrorLeft) {
  struct Case {
    const char* what;
    bool click;  // a click on Cancel, else the Escape key
  };
  for (const Case k : {Case{"Cancel clicked", true}, Case{"Escape", false}}) {
    OtherOrderPeer peer([](const PeerRequest&) { return std::vector<PeerReply>{Busy()}; }, false);
    ServerConnection c;
    ASSERT_EQ(OpenServerConnection(peer.Address().c_str(), &c), 0) << k.what;
    InstallServerWaitDialog();
    if (k.click) {
      const DisplayPoint at{.v = int16_t(kDialogTop + 70), .h = int16_t(kDialogLeft + 330)};  // Cancel: 65, 310 to 85, 390
      DisplayInjectMouseDown(at);
      DisplayInjectMouseUp(at);
    } else {
      DisplayInjectKeyDown(27, 0x35);
    }
    EXPECT_EQ(SendServerRequestOn(c, 18, nullptr, 0, 0, 0), nullptr) << k.what;
    EXPECT_EQ(LastRequestError(), kServerCannotAcceptNow) << k.what << ": the error is left";
    EXPECT_EQ(peer.requests.load(), 1) << k.what << ": given up at the first ask";
    EXPECT_EQ(ServerWaitDialogWindow(), nullptr) << k.what;
    EXPECT_EQ(TbGetWindowList(), nullptr) << k.what << ": the dialog is gone";
    CloseServerConnection(c);
  }
}

}  // namespace
