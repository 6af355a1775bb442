// The channel commands over a pseudo-terminal pair standing for COM1, and over documents in the
// test's folder: methods choose the channel, receive variables in the transfer form, take the
// bytes waiting on the port and list the ports.
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "language/commands/SerialChannelIO.h"
#include "language/commands/tests/SerialChannelFixture.h"
#include "platform/porting/tests/PseudoSerialLine.h"

namespace {

// The settings word of 9,600 bauds, 8 data bits, no parity, one stop bit.
const std::string kSettings = "19466";

std::string Nibbles(const std::string& bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    out += char(0x40 + (b >> 4));
    out += char(0x40 + (b & 0x0F));
  }
  return out;
}
std::string Short(int v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }
std::string Long(int32_t v) {
  return {char((v >> 24) & 0xFF), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}
// One variable in the transfer form: on a serial port the length and the data as nibbles.
std::string Transfer(char kind, const std::string& data, bool serial) {
  const bool wide = kind == 6 || kind == 16;
  const int32_t length = int32_t(serial ? 2 * data.size() : data.size());
  const std::string head = wide ? Long(length) : Short(length);
  return std::string(1, kind) + (serial ? Nibbles(head) + Nibbles(data) : head + data);
}
// 10-byte extended reals.
const std::string kExtendedTwoAndAHalf("\x40\x00\xA0\x00\x00\x00\x00\x00\x00\x00", 10);

using SerialChannelCommandsTest = SerialChannelFixture;

TEST_F(SerialChannelCommandsTest, ChoosingTheChannel) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  struct Case {
    std::string call;
    std::string ok;
    int16_t error;
  } const kCases[] = {
      {"%SET CHANNEL%(101;" + kSettings + ")", "1", 0},
      {"%SET CHANNEL%(1;" + kSettings + ")", "1", 0},         // COM1 by the short code
      {"%SET CHANNEL%(101)", "0", 0},                           // no settings: closed only
      {"%SET CHANNEL%(102;" + kSettings + ")", "0", ENOENT},  // COM2 is not laid out
      {"%SET CHANNEL%(101;20455)", "0", -21},                   // no speed: the settings are refused
      {"%SET CHANNEL%(11)", "1", 0},
      {"%SET CHANNEL%(5)", "0", 29},
      {"%SET CHANNEL%(500;" + kSettings + ")", "0", 29},
  };
  for (const Case& c : kCases) {
    // An error ends the method: OK is read as the command left it.
    // Both programs run the command alike.
    for (const bool server : {true, false}) {
      SetProgramIsServer(server);
      Outcome o = RunLines({"OK:=7", c.call}, {"OK"});
      EXPECT_EQ(o.values["OK"], c.ok) << c.call << (server ? " in the server" : " in the client");
      EXPECT_EQ(o.error, c.error) << c.call << (server ? " in the server" : " in the client");
    }
    SetProgramIsServer(true);
  }
}

TEST_F(SerialChannelCommandsTest, VariablesArriveInTheNibbleForm) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  std::string sent = Transfer(4, "abcd", true) + Transfer(7, Long(-123456), true) +
                     Transfer(2, kExtendedTwoAndAHalf, true) + Transfer(3, Short(24) + Short(12) + Short(2026), true) +
                     Transfer(5, std::string(1, '\1'), true) + Transfer(8, Long(3661), true) +
                     Transfer(9, Short(5) + "\x03xyz\0\0", true) + std::string(1, '\x01') +
                     Transfer(16, "\xA5\x01\x02", true) + Transfer(4, "tail", true);
  // The kind byte goes as it is, the length and the data as characters 64 to 79.
  EXPECT_EQ(Transfer(4, "\xA5", true), std::string("\x04@@@B") + "JE");
  ASSERT_TRUE(line.Send(sent));
  Outcome o = RunWaiting({"%SET CHANNEL%(101;" + kSettings + ")", "skipped:=\"kept\"",
                          "%RECEIVE VARIABLES%(t;l;r;d;b;h;s;skipped;x;u)", "got:=OK", "typeX:=%VALUE TYPE%(x)"},
                         {"t", "l", "r", "d", "b", "h", "s", "skipped", "u", "got", "typeX"});
  EXPECT_EQ(o.error, 0);
  const std::pair<const char*, const char*> kExpected[] = {
      {"t", "abcd"}, {"l", "-123456"}, {"r", "2.5"},     {"d", "24/12/2026"}, {"b", "true"},  {"h", "3661"},
      {"s", "xyz"},  {"skipped", "kept"}, {"u", "tail"}, {"got", "1"},         {"typeX", "30"},
  };
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;
}

// On a document the data are as they are; the end of the data leaves OK 0 and what came before.
TEST_F(SerialChannelCommandsTest, VariablesArriveFromADocument) {
  const std::string path = fFolder / "values.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << Transfer(4, "from a document", false) << Transfer(7, Long(42), false);
  }
  Outcome o = RunLines({"%SET CHANNEL%(13;\"" + path + "\")", "opened:=OK", "%RECEIVE VARIABLES%(t;l)", "both:=OK",
                        "%RECEIVE VARIABLES%(more)", "more:=OK", "%SET CHANNEL%(11)"},
                       {"opened", "t", "l", "both", "more"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["opened"], "1");
  EXPECT_EQ(o.values["t"], "from a document");
  EXPECT_EQ(o.values["l"], "42");
  EXPECT_EQ(o.values["both"], "1");
  EXPECT_EQ(o.values["more"], "0") << "the end of the data";

  // 12 makes the document afresh; 10 and 13 open it as it is, or make it when it is missing.
  const std::string made = fFolder / "made.txt";
  o = RunLines({"%SET CHANNEL%(12;\"" + made + "\")", "ok12:=OK", "%SET CHANNEL%(11)", "%SET CHANNEL%(10;\"" + path +
                    "\")", "ok10:=OK", "%RECEIVE VARIABLES%(t)", "%SET CHANNEL%(11)"},
               {"ok12", "ok10", "t"});
  EXPECT_EQ(o.values["ok12"], "1");
  EXPECT_EQ(o.values["ok10"], "1");
  EXPECT_EQ(o.values["t"], "from a document");
  EXPECT_TRUE(std::filesystem::exists(made));
}

// A document that cannot be opened (a folder has its name) is reported with its error.
TEST_F(SerialChannelCommandsTest, ADocumentThatCannotBeOpenedIsReported) {
  const std::string folder = fFolder / "a folder";
  std::filesystem::create_directory(folder);
  Outcome o = RunLines({"%SET CHANNEL%(13;\"" + folder + "\")", "after:=1"}, {"after"});
  EXPECT_NE(o.error, 0) << "the file error is the process's";
  EXPECT_EQ(o.values["after"], "undefined") << "the error stops the method";
}

// Lengths come from outside: one that does not fit its kind, or runs past the document, ends the
// receive without touching the variable.
TEST_F(SerialChannelCommandsTest, LengthsThatCannotBeTrustedEndTheReceive) {
  struct Case {
    const char* what;
    std::string data;
  } const kCases[] = {
      {"a long of 10 bytes", std::string(1, '\x07') + Short(10) + std::string(10, '\x01')},
      {"a real of 4 bytes", std::string(1, '\x02') + Short(4) + Long(1)},
      {"a text longer than the document", std::string(1, '\x04') + Short(60000) + "short"},
      {"a BLOB longer than the document", std::string(1, '\x10') + Long(0x7FFFFFF0) + "short"},
      {"a picture without its head", std::string(1, '\x06') + Long(4) + Long(1)},
      {"a fixed string without its head", std::string(1, '\x09') + Short(2) + "ab"},
      {"a length cut short", std::string(1, '\x04') + "\x01"},
  };
  for (const Case& c : kCases) {
    const std::string path = fFolder / "bad.txt";
    { std::ofstream(path, std::ios::binary) << c.data; }
    Outcome o = RunLines({"v:=\"kept\"", "%SET CHANNEL%(13;\"" + path + "\")", "%RECEIVE VARIABLES%(v)", "got:=OK",
                          "%SET CHANNEL%(11)"},
                         {"v", "got"});
    EXPECT_EQ(o.values["v"], "kept") << c.what;
    EXPECT_EQ(o.values["got"], "0") << c.what;
  }
}

// Without a channel there is nothing to wait for: the receive reports it instead of waiting for
// ever. With a timeout it ends when nothing came in time.
TEST_F(SerialChannelCommandsTest, AReceiveEndsWithoutAChannelAndAtTheTimeout) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  Outcome o = RunLines({"OK:=7", "%RECEIVE VARIABLES%(v)"}, {"OK"});
  EXPECT_EQ(o.values["OK"], "0");
  EXPECT_EQ(o.error, -28);
  o = RunWaiting({"%SET CHANNEL%(101;" + kSettings + ")", "%SET CHANNEL TIMEOUT%(1)", "%RECEIVE VARIABLES%(v)"},
                 {"OK", "v"});
  EXPECT_EQ(o.error, -9990);
  EXPECT_EQ(o.values["OK"], "0");
  EXPECT_EQ(o.values["v"], "undefined");
  // Half a variable, then silence: the timeout counts from the last byte that came.
  ASSERT_TRUE(line.Send(std::string(1, '\x04') + Nibbles(Short(8))));
  o = RunWaiting({"%SET CHANNEL%(101;" + kSettings + ")", "%SET CHANNEL TIMEOUT%(1)", "%RECEIVE VARIABLES%(v)"}, {"v"});
  EXPECT_EQ(o.error, -9990);
  EXPECT_EQ(o.values["v"], "undefined");
}

size_t OpenDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// A process that ends with a document as its channel leaves it closed; its serial port stays
// open for the serial-port method it may have installed.
TEST_F(SerialChannelCommandsTest, ADocumentChannelClosesWithItsProcess) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  const std::string path = fFolder / "left.txt";
  size_t before = OpenDescriptors();
  Outcome o = RunLines({"%SET CHANNEL%(12;\"" + path + "\")"}, {"OK"});
  EXPECT_EQ(o.values["OK"], "1");
  EXPECT_EQ(OpenDescriptors(), before);
  before = OpenDescriptors();
  o = RunLines({"%SET CHANNEL%(101;" + kSettings + ")"}, {"OK"});
  EXPECT_EQ(o.values["OK"], "1");
  EXPECT_EQ(OpenDescriptors(), before + 1);
}

// The bytes the device sent, once the terminal side has them.
void SendAndWait(const PseudoSerialLine& line, const std::string& bytes) {
  ASSERT_TRUE(line.Send(bytes));
  const int fd = open(line.TerminalName().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  int waiting = 0;
  for (int i = 0; i < 1000 && waiting < int(bytes.size()); ++i, usleep(1000)) ioctl(fd, FIONREAD, &waiting);
  close(fd);
}

// The timeout is kept in ticks; a negative one is none.
TEST_F(SerialChannelCommandsTest, TheTimeoutIsSetInSeconds) {
  const std::pair<const char*, int32_t> kCases[] = {{"5", 300}, {"-5", 0}, {"0", 0}, {"2.5", 120}};
  for (const auto& [seconds, ticks] : kCases) {
    Method("test", {Commands(std::string("%SET CHANNEL TIMEOUT%(") + seconds + ")")});
    int32_t kept = -1;
    RunInProcess([&](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x04test"), &started);
      kept = CurrentChannel().timeout;
    });
    EXPECT_EQ(kept, ticks) << seconds;
  }
}

// A text variable takes all that waits, a fixed string its capacity; what waits is read and gone.
TEST_F(SerialChannelCommandsTest, TheWaitingBytesAreTaken) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  SendAndWait(line, "waiting bytes");
  Outcome o = RunLines({"%SET CHANNEL%(101;" + kSettings + ")", "%SERIAL TAKE BUFFER%(t)",
                        "%SERIAL TAKE BUFFER%(empty)"},
                       {"t", "empty"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["t"], "waiting bytes");
  EXPECT_EQ(o.values["empty"], "");
  SendAndWait(line, "abcdef");
  o = RunLines({"%SET CHANNEL%(101;" + kSettings + ")", "%DECLARE STRING%(3;s)", "%SERIAL TAKE BUFFER%(s)"}, {"s"});
  EXPECT_EQ(o.values["s"], "abc");
}

TEST_F(SerialChannelCommandsTest, TheSerialPortsAreListed) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  // COM1 and COM3 have hardware behind them; COM2 is a line the kernel keeps for none.
  const TempFolder& root = line.Root();
  for (const auto& [number, type] : {std::pair{1, "4"}, std::pair{2, "0"}, std::pair{3, "4"}}) {
    const std::string lineFolder = root / ("sys/class/tty/ttyS" + std::to_string(number - 1));
    std::filesystem::create_directories(lineFolder);
    std::filesystem::create_directories(root / "sys/devices/serial");
    std::filesystem::create_directory_symlink(root / "sys/devices/serial", lineFolder + "/device");
    std::ofstream(lineFolder + "/type") << type;
    if (number != 1) std::ofstream(root / ("dev/ttyS" + std::to_string(number - 1)));
  }
  Outcome o = RunLines({"%DECLARE LONG ARRAY%(n;5)", "%DECLARE TEXT ARRAY%(t;5)", "%LIST SERIAL PORTS%(n;t)", "got:=OK",
                        "count:=%ARRAY SIZE%(n)", "names:=%ARRAY SIZE%(t)", "n1:=n{1}", "n2:=n{2}", "t1:=t{1}",
                        "t2:=t{2}"},
                       {"got", "count", "names", "n1", "n2", "t1", "t2"});
  EXPECT_EQ(o.error, 0);
  const std::pair<const char*, const char*> kExpected[] = {{"got", "1"},  {"count", "2"},   {"names", "2"},   {"n1", "1"},
                                                           {"n2", "3"}, {"t1", "COM1"}, {"t2", "COM3"}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;
  // Undefined variables are made arrays by the store.
  o = RunLines({"%LIST SERIAL PORTS%(nn;tt)", "got:=OK", "count:=%ARRAY SIZE%(nn)", "t2:=tt{2}"}, {"got", "count", "t2"});
  EXPECT_EQ(o.values["got"], "1");
  EXPECT_EQ(o.values["count"], "2");
  EXPECT_EQ(o.values["t2"], "COM3");
}

}  // namespace
