// The event log's reports reach syslog: the test listens on a datagram socket of its own, where the
// event log stand-in sends them, as a machine's log daemon would receive them on /dev/log.
#include "toolbox/system/EventLog.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/HostEventLog.h"
#include "platform/host/HostFolders.h"
#include "platform/host/HostLibraries.h"
#include "platform/host/HostRegistry.h"
#include "platform/state/ProgramState.h"
#include "tests/TempFolder.h"

namespace {

// Makes a Pascal string, a length byte and then the text, which may be at most 255 bytes long.
// Eight buffers are used in turn, so a result stays valid for the next seven calls and is
// overwritten by the eighth; several can therefore stand in one argument list.
const unsigned char* P(const char* text) {
  static std::string held[8];
  static int next = 0;
  std::string& s = held[next++ % 8];
  s = std::string(1, char(std::strlen(text))) + text;
  return reinterpret_cast<const unsigned char*>(s.data());
}

class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostSetWindowsFolder(folder.Path());
    syslog = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder / "log";
    // The extra byte copies the closing zero. The path has to fit the short fixed array of a local
    // socket address.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // The socket must be bound before reports are sent to the path, as a datagram to a name nobody
    // holds is lost.
    ASSERT_EQ(bind(syslog, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    HostSetEventLogOutputs(path, folder / "EventLog.txt");
  }
  void TearDown() override {
    DisposeEventLogger();
    ResetProgramState();
    HostSetWindowsFolder("");
    close(syslog);
  }

  // The next datagram syslog received; empty when none is waiting.
  std::string Received() {
    char buffer[2048];
    // Without waiting, recv answers -1 when the queue is empty, which becomes an empty text. A
    // test can thus check that nothing was sent without hanging.
    ssize_t n = recv(syslog, buffer, sizeof buffer, MSG_DONTWAIT);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
  }
  std::string FileText() {
    std::ifstream file(folder / "EventLog.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The log's tag has an underscore where the source name has a blank, and carries this process's
  // number.
  std::string Tail() { return "Q9_Server[" + std::to_string(getpid()) + "]: "; }

  TempFolder folder;
  int syslog = -1;
};

TEST_F(EventLogTest, AReportReachesSyslogWithTheTypeOfItsCodesTopBits) {
  ASSERT_EQ(CreateEventLogger(P("Q9 Server"), P("Q9MSG.DLL")), 0);
  struct Case {
    uint32_t code;
    const char* priority;  // user facility, with the severity of the type
    const char* message;
  };
  // The top two bits of the code give the type: 0x0 success, 0x4 information, 0x8 warning, 0xC
  // error. The number in brackets is the user facility, 1 times 8, plus the severity: 13 is 8 + 5
  // for a notice, 11 is 8 + 3 for an error.
  const Case kCases[] = {
      {kEventDatabaseOpened, "<13>", "success 0x00000002: Invoices"},
      {kEventCommandInformation, "<14>", "information 0x40000008: Invoices"},
      {kEventCommandWarning, "<12>", "warning 0x80000006: Invoices"},
      {kEventCommandError, "<11>", "error 0xC0000007: Invoices"},
  };
  for (const Case& c : kCases) {
    LogSystemEvent(c.code, {P("Invoices")});
    std::string datagram = Received();
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // datagram begins.
    EXPECT_EQ(datagram.rfind(c.priority, 0), 0u) << datagram;
    EXPECT_NE(datagram.find(Tail() + c.message), std::string::npos) << datagram;
  }
}

TEST_F(EventLogTest, ItemsAreNumbersOrTextsAndNoTextBreaksTheLine) {
  ASSERT_EQ(CreateEventLogger(P("Q9 Server"), nullptr), 0);
  // 5 and 70000 are numbers; "caf\x8E\r\xC9" a Macintosh text: e acute, a return, an ellipsis.
  LogSystemEvent(kEventEngineWarning, {5, 70000, P("caf\x8E\rend\xC9")});
  // Byte 0x8E becomes the two UTF-8 bytes C3 A9, the return is written out as a visible backslash
  // r, backslash n, and 0xC9 becomes three full stops, so nothing in the text can start a new
  // line.
  EXPECT_NE(Received().find(Tail() + "warning 0x80000001: 5; 70000; caf\xC3\xA9\\r\\nend..."), std::string::npos);
  std::string line = FileText();
  // The file separates its fields with tabs and keeps the blank in the source name, unlike the
  // syslog tag.
  EXPECT_NE(line.find("\tQ9 Server\twarning\t0x80000001\t5\t70000\tcaf\xC3\xA9\\r\\nend...\n"), std::string::npos)
      << line;
  EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line per report";
}

TEST_F(EventLogTest, WithoutALoggerOrASourceNothingIsReported) {
  LogSystemEvent(kEventDatabaseOpened, {P("before")});
  CLogger logger;
  EXPECT_TRUE(logger.IsReady()) << "the reporting calls are bound by name";
  EXPECT_FALSE(logger.HasSource());
  EXPECT_EQ(logger.Report(EVENTLOG_SUCCESS, 2, 0, nullptr, {P("no source")}), -1);
  ASSERT_EQ(CreateEventLogger(P("Q9 Server"), nullptr), 0);
  DisposeEventLogger();
  LogSystemEvent(kEventDatabaseOpened, {P("after")});
  // Checked once at the end, so this covers the report before a logger exists, the one without a
  // source and the one after disposal.
  EXPECT_EQ(Received(), "");
  EXPECT_EQ(FileText(), "");
}

TEST_F(EventLogTest, TheSourceIsEnteredUnderTheEventLogsKeyWithItsMessageFile) {
  const std::string key = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\";
  struct Case {
    const char* source;
    const char* messageFile;
    std::string expectedFile;
    bool typesWritten;
  };
  // A given message file is entered as it stands and no types are written. Without one, the name
  // is built from the system library folder and the source name up to its dot, so "Q9.Tool" gives
  // "Q9.dll", and the types are written too.
  const Case kCases[] = {
      {"Q9 Server", "Q9MSG.DLL", "Q9MSG.DLL", false},
      {"Q9 Client", nullptr, HostSystemLibraryFolder() + "Q9 Client.dll", true},
      {"Q9.Tool", nullptr, HostSystemLibraryFolder() + "Q9.dll", true},
  };
  for (const Case& c : kCases) {
    ASSERT_EQ(RegisterEventLogSource(P(c.source), c.messageFile ? P(c.messageFile) : nullptr), 0) << c.source;
    HKEY entry;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (key + c.source).c_str(), 0, KEY_READ, &entry), ERROR_SUCCESS);
    char file[512];
    uint32_t size = sizeof file, type = 0;
    EXPECT_EQ(RegQueryValueExA(entry, "EventMessageFile", nullptr, &type, reinterpret_cast<uint8_t*>(file), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(file), c.expectedFile) << c.source;
    EXPECT_EQ(type, uint32_t(REG_EXPAND_SZ));
    uint32_t types = 0;
    // The size goes in as the room available and comes out as the length found, so after the query
    // for the path it must be set again to the 4 bytes of this number.
    size = 4;
    int32_t found = RegQueryValueExA(entry, "TypesSupported", nullptr, nullptr, reinterpret_cast<uint8_t*>(&types),
                                     &size);
    EXPECT_EQ(found == ERROR_SUCCESS, c.typesWritten) << c.source;
    if (c.typesWritten) {
      // 7 is 1 + 2 + 4, the bits for errors, warnings and information.
      EXPECT_EQ(types, 7u);
    }
    RegCloseKey(entry);
  }
}

}  // namespace
