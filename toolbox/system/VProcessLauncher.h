// VProcessLauncher: starts an external program, optionally joined to the caller by pipes for its
// standard input, output and error, with extra environment variables and a current folder. The
// language's command for launching external processes and the client's automatic upgrade use it.
// The program and its arguments reach the child as an argument array, never through a shell; the
// command line is cut into words by the Windows rules (blanks apart, double quotes grouping), and
// every added argument is one word as it stands. The pipes are read and written without blocking:
// while a pipe has nothing, the launcher drains the other one and lets the other processes run,
// so that a child that fills its error output while the caller reads its output cannot stall.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolbox/values/VObject.h"

class VArrayString;
class VString;

class VProcessLauncher : public VObject {
 public:
  VProcessLauncher() = default;
  ~VProcessLauncher() override;  // closes the pipes; a child still running goes on alone
  VProcessLauncher(const VProcessLauncher&) = delete;
  VProcessLauncher& operator=(const VProcessLauncher&) = delete;

  void SetCommandLine(const VString* commandLine);  // null: none
  void SetCommandLineText(const char* text);        // the host's form (UTF-8); null: none
  void AddArgument(const VString& argument);
  void AddArgument(const char* argument);
  void SetCurrentFolder(const VString& folder);  // empty: the program's own
  // The child's environment: the program's own with each named variable set to its value (a
  // declaration replaces an inherited variable of the same name; an empty name is skipped). Arrays
  // that are missing, empty or of different counts leave the child the program's environment.
  void SetEnvironment(const VArrayString* names, const VArrayString* values);
  void FreeEnvironment();  // the child inherits the program's environment

  // Set before Launch.
  bool fRedirectInput = true;
  bool fRedirectOutput = true;  // output and error
  bool fHideWindow = false;     // children have no windows here

  // 0 when the program was started, 1 otherwise (also for a second launch).
  int16_t Launch();
  // Writes the data to the child's input, then closes it so that the child sees its end. Answers
  // the bytes written: all of them, 0 without an input pipe, -1 when the child stopped reading.
  int32_t WriteInput(const void* data, int32_t count);
  // Bytes read into the buffer (at least 1), or -1 at the end of the pipe (and without one).
  int32_t ReadOutput(void* buffer, int32_t size);
  int32_t ReadError(void* buffer, int32_t size);
  // Waits for the child's end, letting the other processes run meanwhile.
  void WaitForExit();
  // The child's exit status once it has ended (128 + the signal that ended it); -1 before, or
  // when no child was started.
  int32_t GetExitStatus();

  // The environment entries ("NAME=value", sorted by name) that the child receives; empty when it
  // inherits the program's.
  std::vector<std::string> GetEnvironmentEntries() const;

 private:
  struct Pipe {
    int fd = -1;
    std::string pending;  // read from the pipe, not yet handed out
  };

  int32_t ReadPipe(Pipe& pipe, void* buffer, int32_t size);
  void DrainPipes();
  void WaitForPipes(bool writing);
  bool CheckExit(bool wait);

  std::string fCommandLine;
  bool fHasCommandLine = false;
  std::vector<std::string> fArguments;
  std::string fFolder;
  std::map<std::string, std::string> fEnvironment;
  bool fHasEnvironment = false;
  pid_t fChild = -1;
  bool fLaunched = false;
  bool fEnded = false;
  int32_t fExitStatus = -1;
  int fInput = -1;
  Pipe fOutput;
  Pipe fError;
};

// Cuts a Windows command line into its words: blanks separate, double quotes group, 2n backslashes
// before a quote give n and the quote groups, 2n + 1 give n and a plain quote.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
