// CompilerBinding: the compiler library bound by name ("Q9 Compiler.dll" in the extensions folder),
// the call-back object it reads the structure through, the compile task that runs its requests in a
// process of its own, the requests' settings, and the compiled state of the structure (its change
// counter, compile time and compiled-code resources). One ACompiler exists while a database is open
// for interpreted use; every compile action does nothing without it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "language/core/CompilerErrorList.h"
#include "platform/host/CompilerLibraryInterface.h"
#include "platform/porting/TbTypes.h"

class Q9CtoQ9;

// Request modes.
enum : int32_t {
  kCompilerModeNone = 0,
  kCompilerModeSyntaxCheck = 1,
  kCompilerModeDeclarations = 2,
  kCompilerModeFullCompile = 3,
};

// Items of string list 190 that the compiler answers with.
constexpr int16_t kCompilerTextList = 190;
enum : int16_t {
  kCompilerMessageNoLibraryFile = 1,
  kCompilerMessageMethodBusy = 3,
  kCompilerMessageFullFailed = 38,
  kCompilerMessageFullDone = 39,
  kCompilerMessageCheckFailed = 42,
  kCompilerMessageCheckDone = 43,
  kCompilerMessageNoMethod = 56,
  kCompilerMessageMethodInComponent = 57,
  kCompilerMessageDeclarationsDone = 58,
  kCompilerMessageDeclarationsFailed = 59,
};

// The process message between the compiler and the design process: value 1 opens the compiler
// window, a result's message number shows its text in the message window.
constexpr uint32_t kCompilerProcessMessage = TbFourCC("COMP");
constexpr uint16_t kCompilerOpenWindowValue = 1;
constexpr TbTypeCode kCompilerWindowKind = TbFourCC("CmpW");

constexpr TbTypeCode kCompiledStateType = TbFourCC("Q9Q9");
constexpr int16_t kChangeCounterId = 2;
constexpr int16_t kCompileTimeId = 3;
constexpr int16_t kStartChoiceId = 4;
// The user's compiler choices in the settings file, one byte each: warnings shown in the error list
// (1 unless set), the error file written (0 unless set); read when the compiler is set up, written
// when it goes.
constexpr TbTypeCode kCompilerPreferenceType = TbFourCC("KOpt");
constexpr int16_t kShowWarningsPreference = 1;
constexpr int16_t kErrorFilePreference = 2;
constexpr TbTypeCode kCompilerSettingsType = TbFourCC("comp");
constexpr int16_t kCompilerSettingsId = 1;
// The compile task's stack: the library's code generator recurses far deeper than the 64,000 bytes
// of the original's task.
constexpr uint32_t kCompilerTaskStack = 8 * 1024 * 1024;

struct DialogContext;

class ACompilerTask {
 public:
  void Reset();
  void QueueRequest(ICompilerOptions* options, bool notify);
  bool IsIdle() const { return pendingRequest == nullptr; }
  void Pause();
  void Resume();
  void Stop();

  ICompilerOptions* pendingRequest = nullptr;
  int16_t waiting = 0;
  int32_t step = 0;
  std::string stepText;
  int32_t progress = 0;
  int32_t progressTotal = 0;
  int32_t progressValue3 = 0;
  int32_t progressValue4 = 0;
  std::string progressText;
  uint8_t pauseRequested = 0;
  uint8_t stopRequested = 0;
  uint8_t notify = 0;
  int16_t process = 0;
  bool ending = false;
};

class ACompiler {
 public:
  ACompiler();
  ~ACompiler();
  ACompiler(const ACompiler&) = delete;
  ACompiler& operator=(const ACompiler&) = delete;

  // Binds the library and starts the task, and reads the user's error list and error file
  // choices; true when the task exists.
  bool Init();
  void Bind();
  bool IsBound() const { return compiler != nullptr; }
  bool IsCompilerIdle() const { return task && task->IsIdle(); }
  // The structure file the library reads made current (false while none is known); the current
  // pseudo-resource file remembered as it (false when none is current); the task ended and gone.
  bool UseStructureFile();
  bool RememberStructureFile();
  void DeleteTask();

  // The compile actions: a full compile (Design > Compile), a syntax check and the declaration
  // methods. Each starts one request when the task is idle; true when it did.
  bool CompileDatabase(bool interactive);
  bool CheckSyntax();
  bool GenerateDeclarations();
  bool StartRequest(ICompilerOptions* options, bool notify);
  void CleanCompiledCode();
  // The method editor's next and previous error: its method opened at its line and the error made
  // current; false when there is none.
  bool GoToNextError();
  bool GoToPreviousError();
  void WriteErrorFileIfWanted();
  // Where the error file goes: the database's folder on this client, else the structure file's; the
  // structure file's name in *name (empty without one).
  std::string DatabaseFolder(std::string* name) const;
  // The end of a request started with notify: its message of list 190 kept for the compiler window
  // and, unless that window is in front, posted to the design process; true when it was posted.
  bool ReportCompileResult(bool success);

  ICompilerOptions* DefaultOptions();
  ICompilerOptions* LoadStoredOptions();
  // The compiler page of the database properties: its objects set from the stored settings (made
  // with the defaults when the structure has none) and the compiler methods' names; true when
  // another user holds the settings, whose changes are then not saved. Saving takes the page back
  // when it was accepted, and lets the settings go in every case.
  bool FillSettingsPage(DialogContext* page);
  void SaveSettingsPage(DialogContext* page, bool accepted);
  // The requests: a full compile from the stored settings, and the syntax check and the declaration
  // methods built on it with their own keys forced. Each sets the mode; the caller releases the answer.
  ICompilerOptions* BuildCompileRequest();
  ICompilerOptions* BuildSyntaxCheckRequest();
  ICompilerOptions* BuildDeclarationRequest();

  // The task's body runs one pending request.
  void RunRequest(bool full);

  void* library = nullptr;
  ICompiler* compiler = nullptr;
  std::unique_ptr<Q9CtoQ9> callBack;
  int16_t structureFile = -1;
  std::unique_ptr<ACompilerTask> task;
  ACompilerErrorList errors;
  int32_t mode = kCompilerModeNone;
  uint8_t writeErrorFile = 0;
  // The outcome of the last request: its message of list 190 (0 before any) and success.
  int16_t lastResultMessage = 0;
  bool lastSuccess = false;
  // What the last report said (0 before any) and how many reports there were, which the compiler
  // window follows; whether the design process was told of the last result, and whether this
  // request has asked it to open the compiler window.
  int16_t reportedMessage = 0;
  int32_t reportCount = 0;
  bool resultPosted = false;
  bool windowAsked = false;
  // While the compiler page is open: its settings, the stored resource they came from, whether
  // another user holds it, and what the page showed at first.
  ICompilerOptions* pageOptions = nullptr;
  TbHandle pageStored = nullptr;
  bool pageOptionsBusy = false;
  std::vector<int32_t> pageSnapshot;
};

// The attention alert with item n of list 190.
void CompilerAlert(int16_t item);
// The message of list 190 for a request's mode and outcome.
int16_t ResultMessage(int32_t mode, bool success);
// Posts the compiler's process message with the value to the design process; false without one.
bool PostCompileMessage(int16_t value);

// The one compiler of the program; null while none is set up.
ACompiler* GetCompiler();
// Sets up the compiler for the open database (interpreted use): the library bound when it is there.
ACompiler* SetUpCompiler();
void DeleteCompiler();

// The compiled state in the current pseudo-resource file (its names are apart from the toolbox's mark
// of a changed structure, which is another record).
namespace compiled_state {
void MarkStructureChanged();
void MarkStructureChangedIfCompiler();
bool IsChangedSinceCompile();
int32_t StructureChangeCounter();
void RemoveCompiledCode();
}  // namespace compiled_state
using compiled_state::IsChangedSinceCompile;
using compiled_state::RemoveCompiledCode;
using compiled_state::StructureChangeCounter;
// 1 compiled code only, 2 interpreted and compiled code, 3 interpreted code only, for the current
// pseudo-resource file.
int16_t CurrentStructureCodeKind();
// Whether the database is to run compiled when it opens: compiled code only, or compiled and
// interpreted code with the start choice ('Q9Q9' 4) set to compiled.
bool StructureRunsCompiled();
// The start choice stored (1 compiled, 0 interpreted); it takes effect when the database next opens.
void SetStartChoice(bool compiled);
bool StartChoiceIsCompiled();
