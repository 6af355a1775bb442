/*
 * Starts real child programs and checks what reaches them (words, variables, input, folder,
 * descriptors) and what comes back (output, error output, exit status). A launcher is set up
 * first, launched once, then written to and read from until a read answers -1. Since parent and
 * child run at the same time over pipes of limited size, several tests move more data than a pipe
 * holds, where a wrong order of waiting would hang instead of fail. The last test runs the same
 * exchange inside scheduled processes, where waiting for the pipe must let the others run.
 */
#include "toolbox/system/VProcessLauncher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/HostClock.h"
#include "tests/TempFolder.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/tests/SchedulerFixture.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VText.h"

namespace {

VText Text(const std::string& s) {
  VText t;
  t.FromCString(s.c_str(), kCharSetUtf8);
  return t;
}

// Reads one of the two streams to its end. Only -1 ends the loop; a result of 0 appends nothing
// and the loop asks again.
std::string ReadAll(VProcessLauncher& launcher, bool error = false) {
  std::string all;
  char buffer[1023];
  for (;;) {
    int32_t n = error ? launcher.ReadError(buffer, sizeof buffer) : launcher.ReadOutput(buffer, sizeof buffer);
    if (n == -1) return all;
    all.append(buffer, size_t(n));
  }
}

// Runs a program with its arguments and answers what it wrote to its standard output.
std::string OutputOf(const std::vector<std::string>& words) {
  VProcessLauncher launcher;
  launcher.SetCommandLineText(words[0].c_str());
  for (size_t i = 1; i < words.size(); ++i) launcher.AddArgument(words[i].c_str());
  EXPECT_EQ(launcher.Launch(), 0) << words[0];
  launcher.WriteInput(nullptr, 0);
  return ReadAll(launcher);
}

TEST(VProcessLauncher, EveryArgumentReachesTheChildAsOneWordWithoutAShell) {
  // printf repeats its format for each argument left, so five arguments give five bracketed lines
  // and even the empty one shows, as []. A shell in between would have expanded $HOME and cut the
  // third word at the semicolon.
  std::string output = OutputOf({"printf", "[%s]\n", "two words", "$HOME", "a;touch /tmp/q9-no", "\"quoted\"", ""});
  EXPECT_EQ(output, "[two words]\n[$HOME]\n[a;touch /tmp/q9-no]\n[\"quoted\"]\n[]\n");
}

TEST(VProcessLauncher, TheCommandLineIsCutIntoWordsByTheWindowsRules) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // Backslashes count only in front of a quote. Without the C escapes, a\\b keeps both, a\"b gives
  // a plain quote inside the word, and a\\"b c" gives one backslash and then opens a quoted part,
  // so the word is a\b c. Quotes may begin or end in mid-word: "a b"c is the single word a bc. A
  // pair of quotes with nothing inside is still a word, while an empty line has none.
  const Case kCases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog   \ta  ", {"prog", "a"}},
      {"\"C:\\Program Files\\x.exe\" -v", {"C:\\Program Files\\x.exe", "-v"}},
      {"prog \"a b\"c d", {"prog", "a bc", "d"}},
      {"prog a\\\\b", {"prog", "a\\\\b"}},
      {"prog a\\\"b", {"prog", "a\"b"}},
      {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},
      {"prog \"\"", {"prog", ""}},
      {"", {}},
  };
  for (const Case& c : kCases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

TEST(VProcessLauncher, DeclaredVariablesJoinAndReplaceTheInheritedOnes) {
  setenv("Q9_LAUNCHER_TEST", "inherited", 1);
  VArrayString names, values;
  // Names and values are paired by position, so both lists must keep the same order: B with 2, A
  // with 1, the empty name with skipped, and EMPTY with an empty value.
  for (const char* name : {"B", "A", "Q9_LAUNCHER_TEST", "", "EMPTY"}) names.AppendString(Text(name), false);
  for (const char* value : {"2", "1", "declared", "skipped", ""}) values.AppendString(Text(value), false);
  VProcessLauncher launcher;
  launcher.SetCommandLineText("env");
  launcher.SetEnvironment(&names, &values);
  std::vector<std::string> entries = launcher.GetEnvironmentEntries();
  // Answers the index of an exact entry, or -1. A=1 has to be asserted present before it is
  // compared with B=2, because -1 would also count as lying before it.
  auto position = [&](const std::string& entry) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == entry) return int(i);
    return -1;
  };
  ASSERT_GE(position("A=1"), 0);
  EXPECT_LT(position("A=1"), position("B=2")) << "sorted by name";
  EXPECT_GE(position("EMPTY="), 0);
  ASSERT_EQ(launcher.Launch(), 0);
  launcher.WriteInput(nullptr, 0);
  // The newline put in front lets a variable on the first line match too, so each search is for a
  // whole line and not for the tail of a longer name.
  std::string output = "\n" + ReadAll(launcher);
  EXPECT_NE(output.find("\nA=1\n"), std::string::npos) << output;
  EXPECT_NE(output.find("\nB=2\n"), std::string::npos) << output;
  EXPECT_NE(output.find("\nQ9_LAUNCHER_TEST=declared\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("Q9_LAUNCHER_TEST=inherited"), std::string::npos) << "the declaration replaces it";
  EXPECT_EQ(output.find("skipped"), std::string::npos) << "an empty name is skipped";
  unsetenv("Q9_LAUNCHER_TEST");
}

TEST(VProcessLauncher, MismatchedArraysLeaveTheChildTheProgramsEnvironment) {
  VArrayString names, values;
  names.AppendString(Text("A"), false);
  VProcessLauncher launcher;
  // One name against no values: the counts differ, so the pair is dropped as a whole, and the list
  // of entries stays empty just as it does for null arrays.
  launcher.SetEnvironment(&names, &values);
  EXPECT_TRUE(launcher.GetEnvironmentEntries().empty());
  launcher.SetEnvironment(nullptr, nullptr);
  EXPECT_TRUE(launcher.GetEnvironmentEntries().empty());
}

TEST(VProcessLauncher, WrittenInputArrivesWholeAndInOrderThenTheInputEnds) {
  for (int32_t count : {20000, 8192, 1, 1 << 20}) {
    std::string data(size_t(count), '\0');
    // Seven has no factor in common with 26, so the letters run through a cycle of 26, and i /
    // 8192 shifts that cycle by one in each further block of 8192 bytes. Byte 0 is 'a' and byte
    // 8192 is 'p' (57345 % 26 = 15), so a lost, repeated or swapped block changes the text.
    for (int32_t i = 0; i < count; ++i) data[size_t(i)] = char('a' + (i * 7 + i / 8192) % 26);
    VProcessLauncher launcher;
    launcher.SetCommandLineText("cat");
    ASSERT_EQ(launcher.Launch(), 0);
    // cat answers as it reads: more than a pipe holds comes back while the input is written.
    EXPECT_EQ(launcher.WriteInput(data.data(), count), count);
    // cat stops only when its input ends, so this read could not finish if the write end of the
    // pipe stayed open after the data was sent.
    EXPECT_EQ(ReadAll(launcher), data) << count << " bytes";
    launcher.WaitForExit();
    EXPECT_EQ(launcher.GetExitStatus(), 0) << "cat saw the end of its input";
  }
}

TEST(VProcessLauncher, AChildThatFillsItsErrorOutputFirstDoesNotStallTheReads) {
  VProcessLauncher launcher;
  launcher.SetCommandLineText("sh");
  launcher.AddArgument("-c");
  // The shell prints done only after the million error bytes are written, far more than a pipe
  // holds. A launcher that waited on the output alone would therefore wait forever; it has to take
  // in the error bytes during the first ReadAll and keep them for the second.
  launcher.AddArgument("head -c 1000000 /dev/zero | tr '\\0' e >&2; echo done");
  ASSERT_EQ(launcher.Launch(), 0);
  launcher.WriteInput(nullptr, 0);
  EXPECT_EQ(ReadAll(launcher), "done\n");
  EXPECT_EQ(ReadAll(launcher, true), std::string(1000000, 'e'));
}

TEST(VProcessLauncher, AReadAfterTheEndAnswersMinusOneAgain) {
  VProcessLauncher launcher;
  launcher.SetCommandLineText("printf x");
  ASSERT_EQ(launcher.Launch(), 0);
  EXPECT_EQ(ReadAll(launcher), "x");
  char c;
  EXPECT_EQ(launcher.ReadOutput(&c, 1), -1);
  EXPECT_EQ(launcher.ReadError(&c, 1), -1);
}

TEST(VProcessLauncher, TheChildStartsInTheFolderGiven) {
  TempFolder folder;
  VProcessLauncher launcher;
  launcher.SetCommandLineText("pwd");
  launcher.SetCurrentFolder(Text(folder.Path()));
  ASSERT_EQ(launcher.Launch(), 0);
  // The temporary folder may be reached through a symbolic link while pwd prints the resolved
  // path, so the expected path is resolved as well.
  EXPECT_EQ(ReadAll(launcher), std::filesystem::canonical(folder.Path()).string() + "\n");
}

TEST(VProcessLauncher, TheExitStatusIsTheChildsAndAMissingProgramIsNotStarted) {
  VProcessLauncher failing;
  // The quotes make exit 3 one word, so sh takes it whole as the script after -c.
  failing.SetCommandLineText("sh -c \"exit 3\"");
  ASSERT_EQ(failing.Launch(), 0);
  failing.WaitForExit();
  EXPECT_EQ(failing.GetExitStatus(), 3);
  EXPECT_EQ(failing.Launch(), 1) << "a launcher is used once";

  VProcessLauncher missing;
  missing.SetCommandLineText("/no/such/program here");
  // A program that cannot be started is reported by Launch itself, and the status stays -1, so it
  // cannot be mistaken for a child that ran and failed.
  EXPECT_EQ(missing.Launch(), 1);
  EXPECT_EQ(missing.GetExitStatus(), -1);
  VProcessLauncher empty;
  EXPECT_EQ(empty.Launch(), 1);
}

TEST(VProcessLauncher, WithoutRedirectionTheChildHasNoPipesAndInheritsNoDescriptor) {
  TempFolder folder;
  // Inheritable on purpose, and above the descriptors the listing itself opens.
  int opened = open((folder / "kept").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(opened, 0);
  // dup2 gives a descriptor without the close-on-exec flag, so 57 would pass into the child unless
  // the launcher prevents it.
  int kept = dup2(opened, 57);
  close(opened);
  ASSERT_EQ(kept, 57);
  VProcessLauncher launcher;
  launcher.fRedirectInput = false;
  launcher.fRedirectOutput = false;
  launcher.SetCommandLineText("sh");
  launcher.AddArgument("-c");
  // sh -c takes the next argument as $0, which hands the path to the script without pasting it
  // into the script's text. The listing goes to a file because the launcher has no output pipe
  // here.
  launcher.AddArgument("ls /proc/self/fd > \"$0\"");
  launcher.AddArgument((folder / "listing").c_str());
  ASSERT_EQ(launcher.Launch(), 0);
  // With no pipes the calls still answer: a write takes 0 bytes, and a read reports the end at
  // once.
  EXPECT_EQ(launcher.WriteInput("x", 1), 0);
  char c;
  EXPECT_EQ(launcher.ReadOutput(&c, 1), -1);
  launcher.WaitForExit();
  EXPECT_EQ(launcher.GetExitStatus(), 0);
  close(kept);
  std::string listing;
  FILE* f = fopen((folder / "listing").c_str(), "r");
  ASSERT_NE(f, nullptr);
  for (int ch; (ch = fgetc(f)) != EOF;) listing += char(ch);
  fclose(f);
  EXPECT_EQ(listing, "0\n1\n2\n3\n") << "the standard three and the listing's own";
}

TEST(VProcessLauncher, AWriteToAChildThatStoppedReadingAnswersMinusOne) {
  VProcessLauncher launcher;
  launcher.SetCommandLineText("true");
  ASSERT_EQ(launcher.Launch(), 0);
  // Waiting first makes sure the child's end of the pipe is closed. Writing to such a pipe raises
  // SIGPIPE, which by default ends the writing program, so the -1 also shows that the test program
  // survives the write.
  launcher.WaitForExit();
  std::string data(200000, 'x');
  EXPECT_EQ(launcher.WriteInput(data.data(), int32_t(data.size())), -1);
}

// Inside a language process the launcher waits for its pipe without holding the thread: another
// process runs meanwhile, and it is that process's write that lets the child answer.
class VProcessLauncherInProcesses : public SchedulerFixture {};

TEST_F(VProcessLauncherInProcesses, AProcessWaitingForOutputLetsTheOthersRun) {
  HostClockUseManualTime(false);  // a real child answers in real time
  VProcessLauncher launcher;
  launcher.SetCommandLineText("sh -c \"read line; echo got $line\"");
  ASSERT_EQ(launcher.Launch(), 0);
  std::string answer;
  bool reading = false, done = false;
  // The spawned process runs up to its first wait before Spawn returns, which is why reading is
  // already true below while done is not. It uses the test's locals by reference, so the test must
  // not leave before done is set.
  Spawn([&] {
    reading = true;
    answer = ReadAll(launcher);
    done = true;
  });
  ASSERT_TRUE(reading);
  EXPECT_FALSE(done) << "the child answers only after the other process writes";
  Spawn([&] { launcher.WriteInput("go\n", 3); });
  // Keeps the scheduler running until the reader has met the end of the output; the child needs
  // real time to answer, so the result cannot be checked right after the write.
  ASSERT_TRUE(PassUntil([&] { return done; }));
  EXPECT_EQ(answer, "got go\n");
}

}  // namespace
