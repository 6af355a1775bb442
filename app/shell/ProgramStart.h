// ProgramStart: what Q9Server and Q9Client share around their own work: the command-line options
// (--help, --version), the porting layer's start (the resource types' byte order, the program's
// own resources, the low-memory handler), the toolbox's start-up (StartToolbox, with the engine's
// call-back entry), the program colour table and the title bar's height, the pseudo-resources and
// the byte-order templates; then the screen that shows the windows (headless or SDL2) for the work,
// and the toolbox's shut-down after it.
#pragma once

struct ProgramIdentity {
  const char* name;     // "Q9Server", "Q9Client"
  const char* version;
  bool onServer;        // pseudo-resources with the server's edit locks and load switch
  // The documents the program takes on its command line ("[STRUCTURE]") and the help's lines about
  // them; null for a program that takes none.
  const char* documents = nullptr;
  const char* documentHelp = nullptr;
};

// Every folder below the shell that serves a lower one installs its hooks in the toolbox, lowest
// first; WinMain does it before anything else.
void InstallProgramHooks();

// The program-wide state the start-up makes once, after the toolbox: the look manager, the program
// colour table, the title bar's height, the shortcut format of menu items with two modifiers, which
// program this is and its window kinds table.
void InitApplicationGlobals(bool onServer);
// The layer's date order and separators (which forms show and read dates with) taken from the
// system object's, that is the user's locale; a separator outside ASCII keeps the layer's own.
void UseLocaleDateSettings();
// The layer's format for the shortcut of an item with two modifiers, "\tCtrl+" and the modifier
// name of the key names list (Shift) before the key.
void SetTwoModifierShortcutFormat();

// -1 when the program goes on; else its exit code: 0 after --help or --version, 2 for an unknown
// option or a document given to a program that takes none. The documents become the porting
// layer's launch files ("--" ends the options).
int HandleProgramOptions(int argc, char** argv, const ProgramIdentity& program);

// The one entry of both programs, which their main hands over to: the options, the start-up, then
// work, whose answer is the exit code, then the end. Answers 1,
// without the program's work, when the byte-order templates cannot be read. While the work runs,
// SIGINT and SIGTERM ask the program to quit (PostQuitRequest), as the system's close request does.
int WinMain(int argc, char** argv, const ProgramIdentity& program, int (*work)());
