#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/ProgramStart.h"

namespace {

const ProgramIdentity kProgram{"Q9Test", "1.2.3", false};

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

Outcome Options(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int exitCode = HandleProgramOptions(int(argv.size()), argv.data(), kProgram);
  std::string out = testing::internal::GetCapturedStdout();
  return {exitCode, out, testing::internal::GetCapturedStderr()};
}

TEST(ProgramStart, WithoutOptionsTheProgramGoesOn) {
  Outcome o = Options({"q9test"});
  EXPECT_EQ(o.exitCode, -1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
}

TEST(ProgramStart, TheFirstOptionDecides) {
  struct Case {
    std::vector<std::string> argv;
    int exitCode;
    const char* out;
    const char* err;
  };
  const Case kCases[] = {
      {{"q9test", "--help", "--bogus"},
       0,
       "usage: Q9Test [options]\n  --help      show this help and stop\n  --version   show the version and stop\n",
       ""},
      {{"q9test", "--version", "--help"}, 0, "Q9Test 1.2.3\n", ""},
      {{"q9test", "--bogus", "--version"}, 2, "", "Q9Test: unknown option --bogus (try --help)\n"},
  };
  for (const auto& c : kCases) {
    Outcome o = Options(c.argv);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.argv[1];
    EXPECT_EQ(o.out, c.out) << c.argv[1];
    EXPECT_EQ(o.err, c.err) << c.argv[1];
  }
}

}  // namespace
