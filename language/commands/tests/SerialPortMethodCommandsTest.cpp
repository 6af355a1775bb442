// The serial-port method over a pseudo-terminal pair standing for the port: its process runs the
// method while bytes wait on the installing process's input port, and ends when uninstalled.
// The tests run as a client, as the event method's do.
#include <pty.h>
#include <unistd.h>

#include "language/commands/SerialPortMethodCommands.h"
#include "language/commands/tests/CommandFixture.h"
#include "platform/porting/tests/PseudoSerialLine.h"
#include "platform/porting/TbSerialPorts.h"

namespace {

constexpr int16_t kPort = 2;

class SerialPortMethodCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    SetProgramIsServer(false);
    ASSERT_EQ(openpty(&fLine, &fTerminal, fName, nullptr, nullptr), 0);
    ASSERT_EQ(TbSerialOpen(kPort, fName), 0);
  }
  void TearDown() override {
    RunLines({"%SET SERIAL PORT METHOD%(\"\")"}, {});
    const int16_t n = CurrentSerialPortMethod().process;
    if (n != 0) Pass([n] { return !ProcessIsAlive(n); });
    TbSerialClose(kPort);
    close(fLine);
    close(fTerminal);
    SetProgramIsServer(true);
    CommandFixture::TearDown();
  }
  // Installs the method from a process whose channel is the port (or no port).
  void Install(int16_t inputPort, int16_t outputPort) {
    Method("install", {"%SET SERIAL PORT METHOD%(\"onSerial\";\"Serial\")"}, 3);
    RunInProcess([&](LanguageTask* task) {
      task->serialInputPort = inputPort;
      task->serialOutputPort = outputPort;
      bool started = false;
      const unsigned char name[] = "\x07install";
      RunMethodByName(name, &started);
    });
  }
  std::string Interprocess(const std::string& name) { return RunLines({"v:=" + name}, {"v"}).values["v"]; }
  int fLine = -1;
  int fTerminal = -1;
  char fName[256] = {};
};

TEST_F(SerialPortMethodCommandsTest, TheMethodRunsWhileBytesWaitOnThePort) {
  Method("onSerial", {"<>calls:=<>calls+1"}, 2);
  RunLines({"<>calls:=0"}, {});
  Install(kPort, kPort + 1);
  const SerialPortMethodState& s = CurrentSerialPortMethod();
  const int16_t process = s.process;
  ASSERT_GT(process, 0);
  EXPECT_EQ(s.inputPort, kPort);
  EXPECT_EQ(s.outputPort, kPort + 1);
  for (int i = 0; i < 200; ++i) RunSchedulerPass(false);
  EXPECT_EQ(Interprocess("<>calls"), "0") << "nothing waits on the port";
  ASSERT_EQ(write(fLine, "x", 1), 1);
  EXPECT_TRUE(Pass([&] { return Interprocess("<>calls") != "0"; }, 20000)) << "a byte waits on the port";
  // Installing again while it runs keeps the process.
  Install(kPort, kPort + 1);
  EXPECT_EQ(s.process, process);
  RunLines({"%SET SERIAL PORT METHOD%(\"\")"}, {});
  EXPECT_TRUE(Pass([process] { return !ProcessIsAlive(process); }));
  EXPECT_EQ(s.process, 0);
  EXPECT_EQ(s.inputPort, 0) << "the ended process's ports are cleared";
}

TEST_F(SerialPortMethodCommandsTest, WithoutAnInputPortThePairIsTheNoPortPair) {
  Method("onSerial", {"<>calls:=<>calls+1"}, 2);
  RunLines({"<>calls:=0"}, {});
  ASSERT_EQ(write(fLine, "x", 1), 1);
  Install(0, 0);
  const SerialPortMethodState& s = CurrentSerialPortMethod();
  ASSERT_GT(s.process, 0);
  EXPECT_EQ(s.inputPort, -6);
  EXPECT_EQ(s.outputPort, -7);
  for (int i = 0; i < 200; ++i) RunSchedulerPass(false);
  EXPECT_EQ(Interprocess("<>calls"), "0") << "no port has bytes waiting";
}

// The installing process chose COM1 as its channel and ended: the method's process polls that port.
TEST_F(SerialPortMethodCommandsTest, TheMethodPollsThePortItsInstallerChose) {
  PseudoSerialLine com1(1);
  ASSERT_TRUE(com1.Ready());
  Method("onSerial", {"%SERIAL TAKE BUFFER%(<>got)", "<>calls:=<>calls+1"}, 2);
  RunLines({"<>calls:=0", "<>got:=\"\"", "%SET CHANNEL%(101;19466)", "%SET SERIAL PORT METHOD%(\"onSerial\")"}, {});
  const SerialPortMethodState& s = CurrentSerialPortMethod();
  ASSERT_GT(s.process, 0);
  EXPECT_GT(s.inputPort, 0) << "the installer's serial port";
  ASSERT_TRUE(com1.Send("ring"));
  EXPECT_TRUE(Pass([&] { return Interprocess("<>got") == "ring"; }, 200000)) << Interprocess("<>got");
}

}  // namespace
