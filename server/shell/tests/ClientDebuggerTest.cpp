// The debugger on a client of a real server (a process of its own on loopback): a method that stores
// records on the server stops at a breakpoint before it asks for their count, an expression typed in
// the stopped level is watched, a step over runs the request, and the go-on lets the method end with
// what the server holds.
#include "language/commands/tests/CommandNames.h"
#include "server/shell/tests/ClientDebuggerFixture.h"

namespace {

using ClientDebugger = ClientDebuggerFixture;

TEST_F(ClientDebugger, ABreakpointStopsAMethodOfTheServersRecordsAndTheStepsRunItsRequests) {
  const std::vector<std::string> lines = {"For(i;1;3)",
                                          "%NEW CURRENT RECORD%([1])",
                                          "[1:1]:=\"S\"+%TO TEXT%(i)",
                                          "[1:2]:=i",
                                          "%STORE CURRENT RECORD%([1])",
                                          "End for",
                                          "%SELECT WHOLE TABLE%([1])",
                                          "<>vCount:=%SELECTION SIZE%([1])",
                                          "<>vI:=i"};
  std::vector<std::string> assembled;
  for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
  AddMethod(1, "onclient", assembled);
  ASSERT_GT(TheBreakManager().AddBreakpoint(AProcDesc(1, true), 8, true), 0);
  bool connected = false;
  int16_t error = -1;
  const int16_t n = Spawn([&](LanguageTask* task) {
    task->interfaceFlag = 1;
    connected = OpenProcessConnection(server.Address().c_str(), "Designer", "") == 0;
    bool started = false;
    if (connected) RunMethodByName(reinterpret_cast<const unsigned char*>("\x08onclient"), &started);
    error = PendingRuntimeError();
    ForgetClientTables(CurrentProcessNumber());
  });
  ADebugWindow* w = StoppedAt(n, 8);
  ASSERT_NE(w, nullptr) << "the breakpoint stops the line before its request; connected " << connected;
  const TbRect entry = w->GetWatchEntry()->GetBounds();
  const DisplayPoint field = Global(w, TbPoint{.v = int16_t((entry.top + entry.bottom) / 2), .h = int16_t(entry.left + 5)});
  DisplayInjectMouseDown(field);
  DisplayInjectMouseUp(field);
  for (char c : std::string("i*10")) DisplayInjectKeyDown(uint8_t(c), 0);
  DisplayInjectKeyDown(13, 0x24);
  ASSERT_TRUE(Drive([&] { return ShownDebugWindow(n) && int32_t(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).size()) == 1; }));
  const std::string watched = ShownDebugWindow(n)->GetWatchView()->ValueOfRow(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).at(0));

  DisplayInjectKeyDown('s', 0, kTbCmdKey);
  ASSERT_NE(StoppedAt(n, 9), nullptr) << "step over runs the request and stops at the next line";
  DisplayInjectKeyDown('r', 0, kTbCmdKey);
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(InterprocessLong("<>vCount"), 3) << "the server's three records";
  EXPECT_EQ(watched, std::to_string(InterprocessLong("<>vI") * 10)) << "the watch read the process's variable as it stood";
}

}  // namespace
