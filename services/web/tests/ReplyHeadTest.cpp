// Reply heads as the SOAP server writes them: the status line's text from its table, and the
// standard lines left out where the extra fields name them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/web/HttpHeader.h"
#include "services/web/WebReplyHead.h"

namespace {

// Version 0 writes HTTP/1.1. A null text takes the table's wording, and a status the table lacks,
// such as 418, gets "Arg."; a given text wins over the table, as "Fine" does for 200.
TEST(ReplyHead, WritesTheStatusLineOfEachVersionWithItsTablesText) {
  struct Case {
    int16_t version;
    int32_t status;
    const char* text;
    const char* line;
  };
  // The wordings are compared byte for byte, including the full stops that some have and others,
  // such as 404 and 502, lack.
  const Case cases[] = {
      {0, 200, nullptr, "HTTP/1.1 200 OK\r\n"},
      {kReplyVersion11, 204, nullptr, "HTTP/1.1 204 No Contents\r\n"},
      {kReplyVersion10, 301, nullptr, "HTTP/1.0 301 Moved Permanently.\r\n"},
      {kReplyVersion09, 302, nullptr, "HTTP/0.9 302 Redirect.\r\n"},
      {0, 400, nullptr, "HTTP/1.1 400 Bad Request.\r\n"},
      {0, 401, nullptr, "HTTP/1.1 401 Authorization Required.\r\n"},
      {0, 403, nullptr, "HTTP/1.1 403 Forbidden.\r\n"},
      {0, 404, nullptr, "HTTP/1.1 404 Not Found\r\n"},
      {0, 500, nullptr, "HTTP/1.1 500 Server Internal Error.\r\n"},
      {0, 502, nullptr, "HTTP/1.1 502 Bad Gateway\r\n"},
      {0, 503, nullptr, "HTTP/1.1 503 Service Unavailable\r\n"},
      {0, 418, nullptr, "HTTP/1.1 418 Arg.\r\n"},
      {0, 200, "Fine", "HTTP/1.1 200 Fine\r\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    VHTTPHeader reply;
    WriteStatusLine(out, c.version, c.status, c.text, &reply);
    EXPECT_EQ(out, c.line);
    // The status must also reach the header object passed in, not just the text.
    EXPECT_EQ(reply.GetStatus(), c.status);
  }
}

// Names and values are paired by index. An extra field replaces the standard line of the same name
// whatever its case: "content-type" suppresses "Content-type: text/xml". A pair with an empty name
// is left out, so "dropped" never appears.
TEST(ReplyHead, LeavesOutTheLinesTheExtraFieldsName) {
  struct Case {
    const char* what;
    int32_t status;
    int64_t length;
    std::vector<std::string> names, values;
    std::vector<std::string> present, absent;
  };
  // A length of 0 writes neither Content-Length nor Content-type. Carriage returns and line feeds
  // are taken out of a value, so "a\r\nSet-Cookie: b" stays on one line as "aSet-Cookie: b".
  const Case cases[] = {
      {"a body", 200, 12, {}, {}, {"Server: Q9_Ostrell_D/2004\r\n", "\r\nDate: ", "Content-Length: 12\r\n", "Content-type: text/xml\r\n"},
       {"WWW-Authenticate"}},
      {"no body", 403, 0, {}, {}, {"Server: "}, {"Content-Length", "Content-type", "WWW-Authenticate"}},
      {"a refusal asks for a name", 401, 0, {}, {}, {"WWW-Authenticate: Basic realm=\""}, {}},
      {"its own type and server", 200, 5, {"content-type", "Server", ""}, {"text/plain", "mine", "dropped"},
       {"content-type: text/plain\r\n", "Server: mine\r\n", "Content-Length: 5\r\n"},
       {"text/xml", "Q9_Ostrell", "dropped"}},
      {"a value cannot add a line", 200, 0, {"X-A"}, {"a\r\nSet-Cookie: b"}, {"X-A: aSet-Cookie: b\r\n"}, {"\r\nSet-Cookie"}},
  };
  for (const Case& c : cases) {
    std::string out;
    WriteReplyHeaders(out, c.status, c.length, &c.names, &c.values, nullptr);
    // Needed before the substr below: with fewer than 4 bytes the unsigned subtraction would wrap
    // and substr would throw.
    ASSERT_GE(out.size(), 4u) << c.what;
    EXPECT_EQ(out.substr(out.size() - 4), "\r\n\r\n") << c.what;
    // The first empty line ends the head for a client, so finding it at the very end shows that no
    // field is cut off into the body.
    EXPECT_EQ(out.find("\r\n\r\n"), out.size() - 4) << c.what << ": one empty line, at the end";
    for (const std::string& piece : c.present) EXPECT_NE(out.find(piece), std::string::npos) << c.what << ": " << piece << "\n" << out;
    for (const std::string& piece : c.absent) EXPECT_EQ(out.find(piece), std::string::npos) << c.what << ": " << piece << "\n" << out;
  }
}

}  // namespace
