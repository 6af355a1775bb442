// The web log's lines, in the common log format of web servers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "services/web/WebLog.h"
#include "services/web/WebText.h"

namespace {

// The fixture runs each test in UTC and puts the former TZ back afterwards. The cases share one
// moment, 09:05:03 UTC, and each expected line shows that same clock time. The zone passed to
// FormatLogLine is thus only printed, as +0200 or -0500, and not added to the hour.
class WebLogLines : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    if (zone) savedZone = zone;
    // Kept apart from the text, because a TZ set to nothing and a TZ not set at all must be
    // restored differently.
    hadZone = zone != nullptr;
    setenv("TZ", "UTC", 1);
    // The C library takes up a changed TZ for local time only once it reads the variable again.
    tzset();
  }
  void TearDown() override {
    if (hadZone) setenv("TZ", savedZone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::string savedZone;
  bool hadZone = false;
};

TEST_F(WebLogLines, WriteTheClientUserDateZoneRequestStatusAndSize) {
  tm t{};
  // tm counts years from 1900 and months from 0, so month 2 is March.
  t.tm_year = 2004 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  const time_t when = timegm(&t);
  struct Case {
    const char* what;
    std::string user, head;
    long zone;
    int32_t status;
    const char* line;
  };
  const Case cases[] = {
      {"no user, a zone ahead of GMT", "", "GET /a.html HTTP/1.1\r\nHost: x\r\n", 2, 200,
       "10.0.0.5 - - [07/Mar/2004:09:05:03 +0200] \"GET /a.html HTTP/1.1\" 200 12"},
      {"a zone behind GMT", "", "GET / HTTP/1.0\r\n", -5, 404, "10.0.0.5 - - [07/Mar/2004:09:05:03 -0500] \"GET / HTTP/1.0\" 404 12"},
      {"a user name's blanks", "Ann Lee\r\nx", "GET / HTTP/1.0", 0, 200,
       "10.0.0.5 - Ann_Lee__x [07/Mar/2004:09:05:03 +0000] \"GET / HTTP/1.0\" 200 12"},
      {"a quote in the request line forges nothing", "", "GET /\"x HTTP/1.0", 0, 400,
       "10.0.0.5 - - [07/Mar/2004:09:05:03 +0000] \"GET /_x HTTP/1.0\" 400 12"},
  };
  for (const Case& c : cases) {
    WebLogEntry entry;
    // The address holds its first number in the highest byte: 10 shifted by 24 bits, or 5, is
    // 0x0A000005, written 10.0.0.5.
    BeginLogEntry(entry, (10u << 24) | 5u, c.head);
    // Set after BeginLogEntry, so that the fixed moment is the one formatted.
    entry.when = when;
    // An empty user is written as a dash. In "Ann Lee\r\nx" the blank, the CR and the LF each
    // become one underscore, which gives Ann_Lee__x and keeps the entry on one line.
    EndLogEntry(entry, c.status, 12, c.user);
    EXPECT_EQ(FormatLogLine(entry, c.zone), c.line) << c.what;
  }
}

TEST(WebLogAddresses, AreWrittenAsTheirFourNumbers) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0u, "0.0.0.0"}, {0xFFFFFFFFu, "255.255.255.255"}, {0x7F000001u, "127.0.0.1"}, {0x0A00FF09u, "10.0.255.9"}};
  for (const auto& [address, text] : cases) EXPECT_EQ(FormatIPv4(address), text);
}

}  // namespace
