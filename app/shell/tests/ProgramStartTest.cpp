/*
 * Runs a program's option handling in-process with made-up command lines and checks the exit code
 * and the text written to each stream. Tests go through one helper that captures both streams, and
 * a result of -1 means the program should carry on starting. Documents named on the command line
 * are read back from the launch file list, which outlives a single call. The last test swaps the
 * global system object and date settings for each locale, then restores both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell/ProgramStart.h"
#include "platform/porting/TbDateTime.h"
#include "toolbox/system/VSystem.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbLaunchFiles.h"

namespace {

const ProgramIdentity kProgram{"Q9Test", "1.2.3", false};
const ProgramIdentity kWithDocuments{"Q9Docs", "1.2.3", false, "[FILE]", "  FILE        what to open\n"};

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

// The words are taken by value because argv needs writable char pointers; they point into this
// copy and stay valid until the call returns.
Outcome Options(std::vector<std::string> words, const ProgramIdentity& program = kProgram) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int exitCode = HandleProgramOptions(int(argv.size()), argv.data(), program);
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
  // Handling stops at the first option: with --help before --bogus the result is 0 and the unknown
  // word is never reported, while --bogus before --version gives 2 and prints no version.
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

TEST(ProgramStart, AProgramThatTakesDocumentsGetsThemAsItsLaunchFiles) {
  Outcome help = Options({"q9docs", "--help"}, kWithDocuments);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out,
            "usage: Q9Docs [options] [FILE]\n  --help      show this help and stop\n  --version   show the version and "
            "stop\n  FILE        what to open\n");
  Outcome documents = Options({"q9docs", "/tmp/a.Q9B", "--", "-b.Q9B"}, kWithDocuments);
  EXPECT_EQ(documents.exitCode, -1) << documents.err;
  // Asserted, not expected, because the checks below read entries 1 and 2; the list counts from 1.
  ASSERT_EQ(TbCountLaunchFiles(), 2);
  EXPECT_EQ(TbGetLaunchFilePath(1), "/tmp/a.Q9B");
  EXPECT_NE(TbGetLaunchFilePath(2).find("/-b.Q9B"), std::string::npos) << "after -- a name is a document, made absolute";
  EXPECT_EQ(TbGetLaunchFilePath(2)[0], '/');
  TbFileSpec spec{};
  EXPECT_EQ(TbGetLaunchFile(1, &spec), kTbFnfErr) << "a missing document still has its file spec";
  // The name is a length byte followed by its characters, here 5 and then a.Q9B, with no reliance
  // on a closing zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]), "a.Q9B");
  Outcome none = Options({"q9test", "a.Q9B"});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.err, "Q9Test: a.Q9B is not an option and the program takes no document (try --help)\n");
  // A start that names no document must leave the list empty, so the two entries from the earlier
  // run don't linger.
  Options({"q9docs"}, kWithDocuments);
  EXPECT_EQ(TbCountLaunchFiles(), 0);
}

// The layer shows and reads dates in the user's locale: its order and separator.
TEST(ProgramStart, DatesFollowTheUsersLocale) {
  struct Case {
    const char* locale;
    const char* shown;  // 28 December 2026
  };
  const Case kCases[] = {{"en_US.UTF-8", "12/28/26"}, {"de_DE.UTF-8", "28.12.26"}, {"ja_JP.UTF-8", "26/12/28"}};
  const TbIntlDateSettings before = TbGetIntlDateSettings();
  VSystem* const saved = gVSystem;
  TbDateTimeRec date{};
  date.year = 2026;
  date.month = 12;
  date.day = 28;
  date.hour = 12;
  uint32_t seconds = 0;
  TbDateToSeconds(&date, &seconds);
  for (const Case& c : kCases) {
    ::setenv("LC_ALL", c.locale, 1);
    // Built while LC_ALL is set, since the variable is gone again before the date settings are
    // taken from this object.
    VSystem system;
    ::unsetenv("LC_ALL");
    gVSystem = &system;
    UseLocaleDateSettings();
    unsigned char text[256] = {0};
    TbDateString(seconds, kTbShortDate, text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), c.shown) << c.locale;
  }
  // The global still points at the last loop's local object, already destroyed, so it must be put
  // back before anything uses it. The loop's checks are EXPECTs, so a mismatch still reaches this
  // line.
  gVSystem = saved;
  TbSetIntlDateSettings(before);
}

}  // namespace
