// The environment a script receives, built from a parsed request.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "services/web/WebCgi.h"

namespace {

// Parses the head through a real VWebContext, but sets the body directly, so Content-Length in the
// head is not used here to cut it. Method and user name come from the parsed context; the script
// name is fixed.
std::map<std::string, std::string> Environment(const std::string& head, const std::string& body = "") {
  VWebContext c;
  EXPECT_TRUE(c.ParseRequest(head));
  c.body = body;
  CgiRequest d;
  d.method = c.MethodWord();
  d.scriptName = "s.exe";
  d.userName = c.GetUserName();
  std::map<std::string, std::string> env;
  for (const auto& [name, value] : BuildCgiEnvironment(d, c)) env.emplace(name, value);  // the first one counts
  return env;
}

TEST(CgiEnvironment, FollowsTheRequestsFields) {
  // Many HTTP client libraries read HTTP_PROXY as their outgoing proxy, so a request's Proxy field
  // must not become that variable.
  const auto plain = Environment("GET /cgi-bin/s.exe HTTP/1.1\r\nAccept-Language: de\r\nProxy: http://x/\r\n"
                                 "Proxy-Authorization: Basic eDp5\r\nContent-Type: text/plain\r\n\r\n");
  struct Case {
    const char* name;
    const char* value;  // null: absent
  };
  // An empty string and null differ: AUTH_TYPE must exist with no text, while PATH_TRANSLATED must
  // not exist at all.
  const Case cases[] = {
      {"HTTP_ACCEPT_LANGUAGE", "de"}, {"CONTENT_TYPE", "text/plain"}, {"HTTP_CONTENT_TYPE", nullptr},
      {"HTTP_PROXY", nullptr},        {"HTTP_PROXY_AUTHORIZATION", nullptr}, {"CONTENT_LENGTH", "0"},
      {"QUERY_STRING", ""},           {"PATH_INFO", ""},      {"PATH_TRANSLATED", nullptr},
      {"AUTH_TYPE", ""},              {"REMOTE_USER", ""},    {"REQUEST_METHOD", "GET"},
  };
  for (const Case& c : cases) {
    const auto it = plain.find(c.name);
    if (!c.value) {
      EXPECT_EQ(it, plain.end()) << c.name;
    } else {
      // Stops the test when the variable is absent, since the next line dereferences the iterator.
      ASSERT_NE(it, plain.end()) << c.name;
      EXPECT_EQ(it->second, c.value) << c.name;
    }
  }
  // The 13 is the body's real length. In the field's name the comma becomes an underscore and
  // letters become capitals: "first,name" gives FORMVAR_FIRST_NAME.
  const auto signedIn = Environment("POST /cgi-bin/s.exe HTTP/1.1\r\nAuthorization: Basic YWRhOnNlY3JldA==\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 13\r\n\r\n",
                                    "first,name=Jo");
  EXPECT_EQ(signedIn.at("AUTH_TYPE"), "Basic");
  EXPECT_EQ(signedIn.at("REMOTE_USER"), "ada");
  EXPECT_EQ(signedIn.count("HTTP_AUTHORIZATION"), 0u) << "no password reaches the script";
  EXPECT_EQ(signedIn.at("FORMVAR_FIRST_NAME"), "Jo");
  EXPECT_EQ(signedIn.at("CONTENT_LENGTH"), "13");
  // The number rises by one for each environment built, so no other Environment call may come
  // between the two above.
  EXPECT_EQ(std::stoi(signedIn.at("UNIQUE_ID")), std::stoi(plain.at("UNIQUE_ID")) + 1);
}

}  // namespace
