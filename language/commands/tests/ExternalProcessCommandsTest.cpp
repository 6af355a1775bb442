// Outside programs launched by a method in a real language process: their words reach them
// without a shell, their input and both outputs pass through pipes (also when both are full), the
// declared environment applies to one launch; shortcuts made by a method are symbolic links.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"

namespace {

namespace fs = std::filesystem;
using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

// A method waiting for its child's pipes lets the scheduler sleep until a pipe is ready, so the
// passes here wait as the programs' do, for at most ten seconds.
class ExternalProcessCommandsTest : public CommandFixture {
 protected:
  // Hides the fixture's RunLines for the tests of this class. The error and the variables are
  // copied inside the spawned process, right after the method returns, because they are that
  // process's own and the process is gone once the loop below ends.
  Outcome RunLines(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    Method("test", lines);
    Outcome outcome;
    const int16_t n = Spawn([&](LanguageTask*) {
      bool started = false;
      unsigned char name[32];
      CStringToPString("test", name);
      RunMethodByName(name, &started);
      outcome.error = PendingRuntimeError();
      for (const std::string& v : variables) outcome.values[v] = Read(v);
    });
    // The deadline is looked at between passes, so a method that never gets its pipes drained
    // shows up as a failed expectation instead of a test run without end. The steady clock keeps
    // the limit independent of changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < until) RunSchedulerPass(true);
    EXPECT_FALSE(ProcessIsAlive(n)) << "the method still runs after ten seconds";
    return outcome;
  }
};

// A shell script in the test's folder, and the command line that runs it (with the words given).
std::string Script(const fs::path& folder, const std::string& name, const std::string& body,
                   const std::string& words = "") {
  // The result carries the quotes of the method's text constant, so callers insert it as it is.
  // The words are appended directly to the path and must bring their own leading space: "both.sh"
  // with " a" ends in "both.sh a". The body goes to a file, not into the constant, and may
  // therefore contain quotes.
  const fs::path path = folder / name;
  Write(path, body);
  return "\"sh " + path.string() + words + "\"";
}

// Waits, at most ten seconds, until the condition holds.
template <typename Condition>
bool WaitFor(Condition done) {
  // The condition is tried before the clock, so one that already holds returns at once. The thread
  // sleeps and no scheduler pass is run, which suits only what an outside program brings about,
  // not what a language process still has to do.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST_F(ExternalProcessCommandsTest, ACommandLineAloneStartsTheProgramAndDoesNotWaitForIt) {
  // The gate is a named pipe: the child's shell blocks while opening it for reading until someone
  // opens it for writing. That keeps the child alive for as long as the test wants, so a launch
  // that waited for its end could not return.
  const fs::path gate = fs::path(fFolder.Path()) / "gate";
  ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
  const std::string line = Script(fFolder.Path(), "gated.sh", "read word < '" + gate.string() + "'\necho \"$word\" > '" +
                                                         fFolder / "out" + "'\n");
  // Both launches stand in one method to show that OK is set anew by each: 1 for the started
  // script, then 0 for the program that does not exist, without a runtime error.
  Outcome o = RunLines({"%LAUNCH EXTERNAL PROCESS%(" + line + ")", "started:=OK",
                        "%LAUNCH EXTERNAL PROCESS%(\"/no/such/program here\")", "missing:=OK"},
                       {"started", "missing"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["started"], "1");
  EXPECT_EQ(o.values["missing"], "0");
  // The method ended while its child still waits for the gate: open it, and the child finishes.
  int fd = -1;
  // With O_NONBLOCK, opening a named pipe for writing fails until a reader has it open, so the
  // retries also wait for the child to reach its read. A blocking open would hang the test if the
  // child never came.
  ASSERT_TRUE(WaitFor([&] { return (fd = open(gate.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
  // Seven letters and the newline make 8 bytes; the newline is what completes the shell's read.
  ASSERT_EQ(write(fd, "through\n", 8), 8);
  close(fd);
  // A file that does not exist yet reads as an empty string, so polling may begin before the child
  // has created it.
  EXPECT_TRUE(WaitFor([&] { return Contents(fFolder / "out") == "through\n"; })) << Contents(fFolder / "out");
}

TEST_F(ExternalProcessCommandsTest, BothOutputsComeBackAsTextsAndTheWordsReachTheChildWithoutAShell) {
  // The argument has no space and so must arrive as one word in $1. A shell between the method and
  // the program would have expanded $HOME and cut the line at the semicolon and the bar.
  const std::string line = Script(fFolder.Path(), "both.sh", "printf 'to out [%s]' \"$1\"\nprintf 'to err' >&2\n",
                                  " $HOME;echo|x");
  Outcome o = RunLines({"%LAUNCH EXTERNAL PROCESS%(" + line + ";\"\";o;e)", "ok:=OK"},
                       {"ok", "o", "e"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["ok"], "1");
  EXPECT_EQ(o.values["o"], "to out [$HOME;echo|x]");
  EXPECT_EQ(o.values["e"], "to err");
}

TEST_F(ExternalProcessCommandsTest, DeclaredVariablesAndOptionsApplyToTheNextLaunchOnly) {
  // The script prints three fields: a plain variable, an option that is also visible in the
  // child's environment, and the working folder. One line of output thus shows all the
  // declarations a launch received.
  const std::string line = Script(fFolder.Path(), "env.sh", "printf '%s|%s|%s' \"$GREETING\" \"$_Q9_OPTION_HIDE_CONSOLE\" \"$(pwd)\"\n");
  fs::create_directory(fFolder / "a folder");
  // The folder option is written in lower case and still has to work, and the declaration with an
  // empty name must be passed over without an error. Both launches run in the same method, so only
  // the first launch lies between the declarations and the second.
  Outcome o = RunLines({"%SET ENVIRONMENT VARIABLE%(\"GREETING\";\"hello there\")",
                        "%SET ENVIRONMENT VARIABLE%(\"_Q9_OPTION_HIDE_CONSOLE\";\"TRUE\")",
                        "%SET ENVIRONMENT VARIABLE%(\"_q9_option_current_directory\";" + Quoted(fFolder / "a folder") + ")",
                        "%SET ENVIRONMENT VARIABLE%(\"\";\"skipped\")",
                        "%LAUNCH EXTERNAL PROCESS%(" + line + ";\"\";first)",
                        "%LAUNCH EXTERNAL PROCESS%(" + line + ";\"\";second)"},
                       {"first", "second"});
  EXPECT_EQ(o.error, 0);
  const std::string own = fs::current_path().string();
  // The canonical path is compared because the child reports its folder with symbolic links
  // resolved, while the test's folder may be reached through one.
  EXPECT_EQ(o.values["first"], "hello there|TRUE|" + fs::canonical(fFolder / "a folder").string());
  EXPECT_EQ(o.values["second"], "||" + own) << "the declarations went with the first launch";
}

TEST_F(ExternalProcessCommandsTest, InputArrivesWholeAndInOrderAndBlobsCarryTheBytes) {
  // One byte, an amount that fits a pipe, and one that exceeds the 65536 bytes a Linux pipe holds
  // by default, so that the last must be written in several parts.
  for (size_t count : {size_t(1), size_t(20000), size_t(300000)}) {
    std::string data(count, '\0');
    // The product alone would repeat every 256 bytes; the quotient shifts the pattern every 977.
    // Bytes 0 and 256 are both 0, but byte 1024 is 1, so exchanged or lost blocks are noticed.
    // Zero bytes occur too, which a text would be less apt to carry.
    for (size_t i = 0; i < count; ++i) data[i] = char((i * 131 + i / 977) & 0xFF);
    Write(fFolder / "in.bin", data);
    // Without this a failed round could pass on the file left by the round before.
    fs::remove(fFolder / "out.bin");
    Outcome o = RunLines({"%DECLARE BLOB%(input)", "%DECLARE BLOB%(output)", "%DECLARE BLOB%(errors)",
                          "%DOCUMENT TO BLOB%(" + Quoted(fFolder / "in.bin") + ";input)",
                          "%LAUNCH EXTERNAL PROCESS%(\"cat\";input;output;errors)", "ok:=OK",
                          "%BLOB TO DOCUMENT%(" + Quoted(fFolder / "out.bin") + ";output)",
                          "errorSize:=%BLOB SIZE%(errors)"},
                         {"ok", "errorSize"});
    EXPECT_EQ(o.error, 0);
    EXPECT_EQ(o.values["ok"], "1");
    EXPECT_EQ(o.values["errorSize"], "0");
    // The comparison is wrapped in EXPECT_TRUE so that a failure prints two sizes and not hundreds
    // of thousands of raw bytes.
    EXPECT_TRUE(Contents(fFolder / "out.bin") == data) << count << " bytes came back as "
                                                      << Contents(fFolder / "out.bin").size();
  }
}

// The child does not read before its 200000 error bytes are taken. A launcher that first wrote all
// 250000 input bytes would block on a full input pipe while the child blocked on a full error
// pipe, and neither would move. Input and outputs have to be served in turn.
TEST_F(ExternalProcessCommandsTest, AChildFillingBothOutputsBeforeReadingItsInputStillCompletes) {
  // More than a pipe holds on the error output first, then the input echoed, then more errors.
  const std::string line = Script(fFolder.Path(), "full.sh",
                                  "head -c 200000 /dev/zero | tr '\\000' e >&2\ncat\n"
                                  "head -c 100000 /dev/zero | tr '\\000' f >&2\n");
  Write(fFolder / "in.bin", std::string(250000, 'i'));
  Outcome o = RunLines({"%DECLARE BLOB%(input)", "%DECLARE BLOB%(output)", "%DECLARE BLOB%(errors)",
                        "%DOCUMENT TO BLOB%(" + Quoted(fFolder / "in.bin") + ";input)",
                        "%LAUNCH EXTERNAL PROCESS%(" + line + ";input;output;errors)", "ok:=OK",
                        "%BLOB TO DOCUMENT%(" + Quoted(fFolder / "out.bin") + ";output)",
                        "%BLOB TO DOCUMENT%(" + Quoted(fFolder / "err.bin") + ";errors)"},
                       {"ok"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["ok"], "1");
  EXPECT_TRUE(Contents(fFolder / "out.bin") == std::string(250000, 'i'));
  // The e's must all precede the f's: the error output is collected in order across the pause in
  // which the child echoes its input.
  EXPECT_TRUE(Contents(fFolder / "err.bin") == std::string(200000, 'e') + std::string(100000, 'f'))
      << Contents(fFolder / "err.bin").size() << " error bytes";
}

TEST_F(ExternalProcessCommandsTest, AMissingProgramGivesEmptyOutputs) {
  // Both variables start with a text, so an empty result proves that the failed launch cleared
  // them and did not just leave them alone.
  Outcome o = RunLines({"o:=\"old\"", "e:=\"old\"", "%LAUNCH EXTERNAL PROCESS%(\"/no/such/program\";\"x\";o;e)",
                        "ok:=OK"},
                       {"ok", "o", "e"});
  EXPECT_EQ(o.values["ok"], "0");
  EXPECT_EQ(o.values["o"], "");
  EXPECT_EQ(o.values["e"], "");
}

TEST_F(ExternalProcessCommandsTest, ShortcutsAreLinks) {
  const std::string target = fFolder / "the target.txt";
  { std::ofstream(target) << "t"; }
  const std::string shortcut = fFolder / "my shortcut";
  // The link is created under a name without extension and gets ".lnk". It is then looked up once
  // as ".LNK" and once without any extension, and both must lead to the same link.
  Outcome o = RunLines({"%CREATE SHORTCUT%(\"" + target + "\";\"" + shortcut + "\")", "made:=OK",
                        "%RESOLVE SHORTCUT%(\"" + shortcut + ".LNK\";p)", "none:=OK",
                        "%RESOLVE SHORTCUT%(\"" + shortcut + "\";q)", "resolved:=OK"},
                       {"made", "none", "q", "resolved"});
  EXPECT_EQ(o.values["made"], "1");
  EXPECT_TRUE(fs::is_symlink(shortcut + ".lnk"));
  EXPECT_EQ(o.values["none"], "1") << "an existing name is found without regard to case, and .LNK gets no second extension";
  EXPECT_EQ(o.values["resolved"], "1");
  // The resolved path is the target's canonical one, which differs from the path given at creation
  // when the test's folder itself lies behind a link.
  EXPECT_EQ(o.values["q"], fs::canonical(target).string());
}

}  // namespace
