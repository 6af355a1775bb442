// CompilerWindow: the compiler's modeless design window (form "Compilation"), from which the
// developer compiles, checks the syntax, writes the compiler methods, removes the compiled code,
// watches the compile task's step and progress and browses the error tree (a double click on a
// message opens its method at the line); and the small message window (form "CompilationMsg") that
// shows one result when the compiler window is not open, with a button that opens it. At most one of
// each; each runs in a language process of its own.
#pragma once

#include <cstdint>
#include <string>

#include "language/core/CompilerBinding.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/values/ServiceHook.h"

struct HierList;

// What the window asks of the design environment above it: a menu choice it does not take itself,
// carried out by the design process (false when nobody could); and the design menus shown and brought
// up to date for the window in front.
struct CompilerWindowServices {
  bool (*designMenuChoice)(int16_t menu, int16_t item);
  void (*installDesignMenuBar)();
  void (*updateDesignMenus)();
};
// Without the design environment a choice the window does not take is dropped and the menus stay.
template <>
const CompilerWindowServices ServiceHook<CompilerWindowServices>::kStandard;

constexpr int16_t kCompilerWindowGrowth = 76;
constexpr int32_t kCompilerTimerTicks = 10;
constexpr int32_t kCompilerThermometerTop = 200;
// The design menus' File menu and its Close item, which closes the window.
constexpr int16_t kCompilerFileMenu = 1400, kCompilerCloseItem = 4;
// The icon the window is made with; other windows get the default one.
constexpr int16_t kCompilerWindowIcon = 214;

class ACompilerWindow : public VDialQ9 {
 public:
  ACompilerWindow();
  ~ACompilerWindow() override;
  uint32_t WindowKind() const { return kCompilerWindowKind; }
  HierList* List() const { return fList; }
  bool Expanded() const { return fExpanded; }
  // What the timer does, also called by the tests.
  void TimerTick();
  // The error tree shown again, and one of its messages selected (its method opened).
  void ShowTree();
  void SelectError(const ACompilerError* error);

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void TimerFired(int16_t) override { TimerTick(); }
  // File > Close closes the window; any other choice is the design environment's to carry out.
  void MenuCommand(int16_t menu, int16_t item) override;
  // A grown window is shrunk before it closes: its place is kept for the next opening, which starts
  // at the form's height.
  void CleanUp() override;

 private:
  void ListEvent();
  void ShowResult();

  HierList* fList = nullptr;
  int32_t fShownChangeCount = 0;
  bool fExpanded = false;
  int32_t fShownResult = -1;
};

class ACompilerMsgWindow : public VDialQ9 {
 public:
  explicit ACompilerMsgWindow(const std::string& message);
  ~ACompilerMsgWindow() override;
  void Notify(const std::string& message);
  const std::string& Message() const { return fMessage; }

 protected:
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;

 private:
  std::string fMessage;
};

// The compiler window brought to the front, or opened in a process of its own; the process's
// number (0 when it was already open or could not be started).
int16_t ShowCompilerWindow();
int16_t ShowCompilerWindowIfCompiler();
void CloseCompilerWindow();
void CloseCompilerWindowIfCompiler();
void CloseCompilerMessageWindow();
void ForgetCompilerWindow();
void ForgetCompilerMessageWindow();
// The message shown: only the compiler window brought forward when it is open; the message window's
// text replaced when it is open; else a message window opened (in a process of its own).
void ShowCompilerMessage(const std::string& message);
// The counts, the thermometer and the result emptied.
void ResetCompilerWindowCounters();
// The method editor's next (or previous) error: whether there is one to go to (the compiler
// exists and is idle), and the going, which selects it in the compiler window when that is open.
bool CompilerErrorToGoTo(bool next);
void GoToCompilerError(bool next);
// The open windows, null when closed.
ACompilerWindow* OpenCompilerWindow();
ACompilerMsgWindow* OpenCompilerMessageWindow();
// The handler of the compiler window's kind: a close (2, 7 or the kinds' close) closes the window; an
// activation (3) shows the design menus, then goes to the dialog like the events 1, 4 and 6.
int16_t CompilerWindowEvents(TbWindowPtr window, int32_t reference, int16_t event, const unsigned char* value,
                             intptr_t data);
// Whether the dialog has been opened and is not closing.
bool IsDialogOpen(const VDialQ9* dialog);
// The text of item n of the compiler's string list (190).
std::string CompilerText(int16_t item);
