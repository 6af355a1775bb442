// The web commands outside a web process: a URL is handed to the desktop's opener as one argument,
// without a shell; one that would be read as an option or holds a control character is not. The
// commands of a web connection find none: they leave OK at 0 and their variables as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <algorithm>

#include "language/commands/tests/CommandFixture.h"

namespace {

class WebCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    fOpened = fFolder.Path() + "/opened.txt";
    const std::string opener = fFolder.Path() + "/opener";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << fOpened << "'\n";
    chmod(opener.c_str(), 0755);
    setenv("Q9_BROWSER", opener.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("Q9_BROWSER");
    CommandFixture::TearDown();
  }
  // The lines the opener wrote once it wrote `count` of them, within a bound.
  std::string OpenedLines(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(fOpened);
      std::stringstream read;
      read << in.rdbuf();
      text = read.str();
      if (size_t(std::count(text.begin(), text.end(), '\n')) >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return text;
  }
  std::string fOpened;
};

TEST_F(WebCommandsTest, OpenURLHandsTheURLToTheOpenerAsOneArgument) {
  const Outcome o = RunLines({"%OPEN URL%(\"-o evil\")", "%OPEN URL%(\"http://127.0.0.1/\"+%CHARACTER%(10)+\"x\")",
                              "%OPEN URL%(\"\")", "%OPEN URL%(\"http://127.0.0.1:8080/a b; rm -f x\";*)",
                              "%OPEN URL%(\"mailto:ann@example.org\")"},
                             {});
  EXPECT_EQ(o.error, 0);
  const std::string opened = OpenedLines(2);
  for (const char* line : {"1|http://127.0.0.1:8080/a b; rm -f x\n", "1|mailto:ann@example.org\n"})
    EXPECT_NE(opened.find(line), std::string::npos) << line << " in\n" << opened;
  EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 2)
      << "the option, the line end and the empty URL are not opened:\n" << opened;
}

TEST_F(WebCommandsTest, ConnectionCommandsFindNoConnectionOutsideAWebProcess) {
  struct Case {
    const char* why;
    std::vector<std::string> lines;
    const char* ok;
    const char* text;  // vT afterwards
  };
  const Case cases[] = {
      {"no reply for a blob", {"%DECLARE BLOB%(vB)", "%SEND BLOB REPLY%(vB;\"text/plain\";1=1)"}, "0", "kept"},
      {"no raw output", {"%SEND RAW REPLY DATA%(\"HTTP/1.1 200 OK\";*)"}, "0", "kept"},
      {"no body, OK untouched", {"OK:=7", "%GET REQUEST BODY%(vT)"}, "7", "kept"},
      {"tags need no connection", {"%PROCESS TEMPLATE TAGS%(\"as given\";vT)"}, "1", "as given"},
      {"no web folder without the server", {"vT:=%GET WEB ROOT FOLDER%"}, "0", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines{"vT:=\"kept\"", "OK:=1"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    const Outcome o = RunLines(lines, {"OK", "vT"});
    EXPECT_EQ(o.error, 0) << c.why;
    EXPECT_EQ(o.values.at("OK"), c.ok) << c.why;
    EXPECT_EQ(o.values.at("vT"), c.text) << c.why;
  }
}

}  // namespace
