// ProgramStart: what Q9Server and Q9Client share around their own work: the command-line options
// (--help, --version) and the toolbox's start-up in its order (the toolbox heap first and given
// back last, the resource types' byte order, the program's own resources, the low-memory handler,
// the pseudo-resources, the memory manager, the byte-order templates, then the screen that shows
// the windows, headless or SDL2, which stops when the work ends).
#pragma once

struct ProgramIdentity {
  const char* name;     // "Q9Server", "Q9Client"
  const char* version;
  bool onServer;        // pseudo-resources with the server's edit locks and load switch
};

// Every folder below the shell that serves a lower one installs its hooks in the toolbox, lowest
// first; RunProgram does it before anything else.
void InstallProgramHooks();

// -1 when the program goes on; else its exit code: 0 after --help or --version, 2 for an unknown
// option.
int HandleProgramOptions(int argc, char** argv, const ProgramIdentity& program);

// The options, the start-up, then work, whose answer is the exit code, then the end. Answers 1,
// without the program's work, when the byte-order templates cannot be read.
int RunProgram(int argc, char** argv, const ProgramIdentity& program, int (*work)());
