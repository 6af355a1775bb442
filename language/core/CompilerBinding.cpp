// CompilerBinding: the binding, the call-back's operations, the task and its requests, and the
// compiled state. The library's calls come from the compile task's fiber; the long ones yield when
// the slice is over, so that the design process keeps running during a compile.
#include "language/core/CompilerBinding.h"

#include <cstring>
#include <filesystem>

#include "platform/host/HostLibraries.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "language/core/CommandSyntax.h"
#include "language/core/CompilerDeclarations.h"
#include "language/core/CompiledState.h"
#include "language/core/DesignServices.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Runs compile requests through a loaded library on a process fiber of its own. Bind loads the
// library, hands it the call-back and creates the task; a build method turns stored options into a
// request, StartRequest queues it, and the fiber wakes and calls RunRequest. During the compile
// the library reads and writes the structure and reports steps and errors through the call-back,
// which works on the owner's task and error list. The task's pendingRequest holds the one request
// that waits or runs. The functions at the end keep the change counter and the start choice as
// four-byte big-endian resources in the current structure file.
constexpr TbTypeCode kRefusedTypes[] = {TbFourCC("PRQ9"), TbFourCC("FIQ9"), TbFourCC("CCQ9"),
                                        TbFourCC("TPQ9"), TbFourCC("PSQ9"), TbFourCC("FOQ9"),
                                        TbFourCC("TFQ9"), TbFourCC("WNQ9"), TbFourCC("DBPR")};
constexpr TbTypeCode kMethodCodeResource = TbFourCC("CCQ9");
constexpr uint32_t kTaskSlice = 4;
constexpr uint32_t kPauseStep = 15;

LanguageCoreState& State() { return CurrentLanguageCoreState(); }

std::string LocalFolder() {
  std::unique_ptr<VPath> folder(FindApplicationFolder(kApplicationClientLocalFolder, 0));
  return folder ? folder->GetNativePath() : std::string();
}

std::string ExtensionsFolder() {
  std::unique_ptr<VPath> folder(Installed<ApplicationFileServices>().getApplicationFolder(kApplicationExtensionsFolder, 0));
  return folder ? folder->GetNativePath() : std::string();
}

}  // namespace

// The call-back the library reads the structure through.
class Q9CtoQ9 final : public IQ9CtoQ9 {
 public:
  explicit Q9CtoQ9(ACompiler& owner) : fOwner(owner) {}

  int32_t GetProgramResource(uint32_t type, int16_t id) override {
    // The commands' syntax is the one the interpreter reads, wherever it came from.
    TbHandle h = type == kSyntaxType && id == 0 ? CommandSyntaxResource() : TbGetResource(type, id);
    if (!h || !*h) return 0;
    // ReceiveData gets the bare pointer, not the handle, so the block has to stay in place until
    // the call returns.
    HandleStateSaver lock(h);
    return fOwner.compiler->ReceiveData(TbGetHandleSize(h), *h);
  }
  int32_t GetStructureResource(uint32_t type, int16_t id) override {
    const int16_t previous = CurPseudoResFile();
    fOwner.UseStructureFile();
    TbHandle h = GetPseudoResource(type, id, true);
    int32_t answer = 0;
    if (h && *h) {
      HandleStateSaver lock(h);
      answer = fOwner.compiler->ReceiveData(TbGetHandleSize(h), *h);
    }
    // The caller's file is selected again before the yield, so that the slice does not end with
    // this call's selection still in force.
    UsePseudoResFile(previous);
    YieldIfSliceOver();
    return answer;
  }
  int32_t PutStructureResource(uint32_t type, int16_t id, const void* data, int32_t size) override {
    // The nine refused types, the method text CCQ9 among them, answer 0 without the file being
    // touched.
    for (TbTypeCode refused : kRefusedTypes)
      if (type == refused) return 0;
    if (fOwner.structureFile == -1 || size < 0) return 0;
    const int16_t previous = CurPseudoResFile();
    fOwner.UseStructureFile();
    int32_t answer = 0;
    // An existing resource of the same type and id is taken out first, so the new data replaces it
    // instead of standing beside it.
    if (TbHandle old = Get1PseudoResource(type, id)) {
      RemovePseudoResource(old);
      TbDisposeHandle(old);
    }
    TbHandle h = NewMemHandle(size);
    if (!h) {
      answer = kTbMemFullErr;
    } else {
      if (size > 0) std::memcpy(*h, data, size_t(size));
      // Once added, the handle belongs to the file; after a refused add it is still owned here and
      // is disposed of.
      if (!AddPseudoResource(h, type, id)) {
        // The -1 keeps a failed add from answering 0 when no error code was left.
        answer = PseudoResError ? PseudoResError : -1;
        TbDisposeHandle(h);
      }
    }
    UsePseudoResFile(previous);
    YieldIfSliceOver();
    return answer;
  }
  int32_t PassDatabasePath() override {
    std::string name;
    const std::string folder = fOwner.DatabaseFolder(&name);
    if (folder.empty() || name.empty()) return 0;
    const std::string path = folder + "/" + name;
    // The size counts the closing zero: a path of 5 characters is passed as 6 bytes.
    return fOwner.compiler->ReceiveData(int32_t(path.size() + 1), path.c_str());
  }
  void SetCompileStep(int32_t step, const char* text) override {
    // Resume and Stop take effect only while step is not 0, so this value also marks a compile as
    // under way.
    fOwner.task->step = step;
    fOwner.task->stepText = text ? text : "";
    YieldIfSliceOver();
  }
  void SetCompileProgress(int32_t current, int32_t total, int32_t value3, int32_t value4, const char* text, int32_t,
                          int32_t) override {
    ACompilerTask& t = *fOwner.task;
    t.progress = current;
    t.progressTotal = total;
    t.progressValue3 = value3;
    t.progressValue4 = value4;
    t.progressText = text ? text : "";
    YieldIfSliceOver();
  }
  void AddCompilerError(int32_t codeRef, int32_t line, const char* name, const char* message, int32_t length,
                        uint8_t isError, int32_t, int32_t) override {
    auto error = std::make_unique<ACompilerError>();
    error->codeRef = codeRef;
    error->line = line;
    error->name = std::string(name ? name : "").substr(0, 255);
    // The given length decides how much is copied, so the message needs no closing zero.
    if (message && length > 0) error->message.assign(message, size_t(length));
    error->isError = isError ? 1 : 0;
    fOwner.errors.Add(std::move(error));
    // The first message worth showing opens the compiler window (once a request: the design process
    // opens it at its next event, and every later post would ask the same).
    ACompilerErrorList& list = fOwner.errors;
    if (!fOwner.windowAsked && (list.Errors() > 0 || (list.Warnings() > 0 && list.ShowsWarnings())) &&
        !FindWindowOfKind(kCompilerWindowKind))
      fOwner.windowAsked = PostCompileMessage(kCompilerOpenWindowValue);
    YieldIfSliceOver();
  }
  uint8_t ShouldContinueCompile() override {
    ACompilerTask& t = *fOwner.task;
    if (t.stopRequested) return 0;
    // A paused compile stays inside this call, sleeping and yielding in turns. Each round looks at
    // ending and stopRequested before pauseRequested, so a stop ends a paused compile without a
    // resume.
    while (t.pauseRequested) {
      DelayProcess(CurrentProcessNumber(), kPauseStep);
      YieldToScheduler();
      if (t.ending || t.stopRequested) return 0;
    }
    return 1;
  }
  // The library declares no plug-in commands, variables, components or list boxes of its own; the
  // structure's methods hold everything it types.
  void DeclarePluginCommands() override {}
  void DeclareInterprocessVariables() override {}
  void DeclareComponents() override {}
  void DeclarePluginVariables() override {}
  void Unused12(int32_t, int32_t) override {}
  // The argument the original leaves unread carries the pool's size here, so that no name is read
  // past the pool.
  void WriteDeclarations(const void* records, int32_t count, const void* pool, int32_t poolSize, int32_t index) override {
    ::WriteDeclarations(static_cast<const uint8_t*>(records), count, static_cast<const uint8_t*>(pool), poolSize, index);
    YieldIfSliceOver();
  }
  int16_t GetProgramResourceFile() override { return TbCurResFile(); }
  int32_t DeclareListBoxVariables(const void*, uint32_t, void*) override { return 0; }

 private:
  ACompiler& fOwner;
};

bool ACompiler::UseStructureFile() {
  // Without a remembered file the current selection stays as it is, which is why callers save and
  // restore it themselves.
  if (structureFile <= 0) return false;
  UsePseudoResFile(structureFile);
  return true;
}

bool ACompiler::RememberStructureFile() {
  // The reference is stored even when no file is current; the result tells whether it can be used.
  structureFile = CurPseudoResFile();
  return structureFile > 0;
}

void ACompiler::DeleteTask() {
  if (!task) return;
  // The order matters: ending makes the task's body return if it runs again, then the process is
  // killed, then the request's reference is given back. The task object goes last, because the
  // sleeping process waits on a word inside it.
  task->ending = true;
  if (task->process > 0 && ProcessIsAlive(task->process)) KillProcess(task->process);
  if (task->pendingRequest) task->pendingRequest->Release();
  task.reset();
}

void ACompilerTask::Reset() {
  // pendingRequest and notify are left alone, since RunRequest calls this with its request already
  // in place.
  step = progress = progressTotal = progressValue3 = progressValue4 = 0;
  stepText.clear();
  progressText.clear();
  pauseRequested = stopRequested = 0;
}

void ACompilerTask::QueueRequest(ICompilerOptions* options, bool notifyResult) {
  if (!options || pendingRequest) return;
  // The task takes a reference of its own, so the caller can release its own at once;
  // CompilerTaskBody or DeleteTask gives this one back.
  options->Retain();
  pendingRequest = options;
  notify = notifyResult ? 1 : 0;
  // Clearing this word wakes the sleeping fiber, which must then find the request and its notify
  // flag in place.
  waiting = 0;
}

void ACompilerTask::Pause() {
  if (pendingRequest) pauseRequested = 1;
}
void ACompilerTask::Resume() {
  if (step != 0) pauseRequested = 0;
}
void ACompilerTask::Stop() {
  if (step != 0) stopRequested = 1;
}

namespace {

// The task's body: it sleeps on its waiting word until a request wakes it.
void CompilerTaskBody() {
  for (;;) {
    // Fetched again in each round, because the compiler can be deleted while the fiber sleeps.
    ACompiler* compiler = GetCompiler();
    if (!compiler || !compiler->task || compiler->task->ending) return;
    ACompilerTask& task = *compiler->task;
    if (!task.pendingRequest) {
      // The word must be set before the wait is registered; QueueRequest had left it at 0, the
      // value that wakes the process.
      task.waiting = 1;
      SetProcessFlagWait(&task.waiting);
      YieldToScheduler();
      SetProcessFlagWait(nullptr);
      continue;
    }
    ICompilerOptions* request = task.pendingRequest;
    // Either key, when not 0, selects the full path, which stamps the structure and ends in
    // FinishCompile.
    compiler->RunRequest(request->Get(kCompilerKeyFullCompile) != 0 || request->Get(kCompilerKeyCompileBoth) != 0);
    // The compile yields many times, so the compiler may be gone by now. Its address is compared
    // before it is used, and in that case DeleteTask has already released the request, so a
    // release here would be a second one.
    if (GetCompiler() != compiler || !compiler->task) return;
    request->Release();
    // Until this is cleared, QueueRequest turns further requests away.
    compiler->task->pendingRequest = nullptr;
  }
}

}  // namespace

ACompiler::ACompiler() = default;

ACompiler::~ACompiler() {
  WriteResourceByte(kCompilerPreferenceType, kShowWarningsPreference, errors.ShowsWarnings() ? 1 : 0);
  WriteResourceByte(kCompilerPreferenceType, kErrorFilePreference, writeErrorFile);
  if (pageOptions) pageOptions->Release();
  pageOptions = nullptr;
  // The task first: its pending request is the library's.
  DeleteTask();
  // The library's object is released while its code is still loaded; FreeLibrary has to come after
  // it.
  if (compiler) compiler->ReleaseCompiler();
  compiler = nullptr;
  if (library) FreeLibrary(static_cast<HMODULE>(library));
  errors.Clear();
}

bool ACompiler::Init() {
  Bind();
  // The user's choices of the error list and the error file, bound or not.
  errors.ShowWarnings(ReadResourceByte(kCompilerPreferenceType, kShowWarningsPreference, 1) != 0);
  writeErrorFile = ReadResourceByte(kCompilerPreferenceType, kErrorFilePreference, 0) != 0 ? 1 : 0;
  // False means that no compile can be started, yet the two preferences are loaded: warnings shown
  // and no error file unless stored otherwise.
  return task != nullptr;
}

void ACompiler::Bind() {
  if (!library) {
    const std::string folder = ExtensionsFolder();
    if (folder.empty()) return;
    const std::string base = folder + (folder.back() == '/' ? "" : "/");
    HMODULE module = LoadLibraryA((base + "Q9 Compiler.dll").c_str());
    // An absent library is passed over silently; one that loads without its .rsr file or a known
    // entry point brings the alert.
    if (!module) return;
    void* entry = nullptr;
    if (std::filesystem::exists(base + "Q9 Compiler.rsr")) {
      entry = GetProcAddress(module, kCompilerInitEntryName);
      if (!entry) entry = GetProcAddress(module, kCompilerInitPlainName);
    }
    if (!entry) {
      CompilerAlert(kCompilerMessageNoLibraryFile);
      FreeLibrary(module);
      return;
    }
    library = module;
    // The call-back must exist before the entry point is called, since the library receives it
    // there, and it must live as long as the library's object.
    callBack = std::make_unique<Q9CtoQ9>(*this);
    compiler = reinterpret_cast<CompilerInitEntry>(entry)(callBack.get());
    if (!compiler) return;
    LoadCompilerMethodNames();
    task = std::make_unique<ACompilerTask>();
    task->process = CreateProcessFiber(CompilerTaskBody, kTaskSlice, kCompilerTaskStack, true);
    // A task without a process is dropped, so a task that exists has a fiber to serve it.
    // StartRequest and Init rely on this.
    if (task->process <= 0) task.reset();
  }
}

ICompilerOptions* ACompiler::DefaultOptions() {
  if (!compiler) return nullptr;
  ICompilerOptions* o = compiler->NewOptions();
  if (!o) return nullptr;
  // Each key from 1 to 15 appears once, so nothing depends on the library's own starting values;
  // key 4 gets 2 and key 7 gets 1, for example.
  static constexpr int32_t kDefaults[][2] = {{5, 0}, {3, 0}, {2, 0}, {1, 0}, {6, 0}, {7, 1}, {4, 2}, {13, 0},
                                             {8, 1}, {9, 1}, {14, 1}, {11, 0}, {10, 0}, {12, 0}, {15, 0}};
  for (const auto& [key, value] : kDefaults) o->Set(key, value);
  return o;
}

ICompilerOptions* ACompiler::LoadStoredOptions() {
  TbHandle stored = nullptr;
  // Settings that are missing or cannot be read fall back to the defaults; without a library both
  // ways give null.
  if (GetStoredResource(kCompilerSettingsType, kCompilerSettingsId, &stored, true) != 0 || !stored)
    return DefaultOptions();
  ICompilerOptions* o = compiler ? compiler->NewOptions() : nullptr;
  if (o) {
    HandleStateSaver lock(stored);
    o->Load(*stored, TbGetHandleSize(stored));
  }
  TbDisposeHandle(stored);
  return o;
}

ICompilerOptions* ACompiler::BuildCompileRequest() {
  ICompilerOptions* o = LoadStoredOptions();
  mode = kCompilerModeFullCompile;
  if (!o) return nullptr;
  o->Set(1, 2);
  // With key 3 at 1 and key 2 at 0, key 2 becomes 1; a key 2 that is already 2 stays 2.
  if (o->Get(3) != 0 && o->Get(2) == 0) o->Set(2, 1);
  return o;
}

ICompilerOptions* ACompiler::BuildSyntaxCheckRequest() {
  ICompilerOptions* o = BuildCompileRequest();
  // Set after BuildCompileRequest, which has just put the full compile's mode here; ResultMessage
  // later picks its text by this value.
  mode = kCompilerModeSyntaxCheck;
  if (o)
    for (int32_t key : {5, 2, 1, 8, 9, 15}) o->Set(key, 0);
  return o;
}

ICompilerOptions* ACompiler::BuildDeclarationRequest() {
  ICompilerOptions* o = BuildCompileRequest();
  mode = kCompilerModeDeclarations;
  if (!o) return nullptr;
  o->Set(5, 1);
  for (int32_t key : {2, 1, 6}) o->Set(key, 0);
  o->Set(7, 1);
  // Together with the lines above this fixes eleven keys; 3, 10, 11 and 12 keep their stored or
  // default values.
  for (int32_t key : {4, 13, 8, 9, 14, 15}) o->Set(key, 0);
  return o;
}

bool ACompiler::StartRequest(ICompilerOptions* options, bool notify) {
  // The test comes before anything is cleared, so a refused request leaves the errors of the last
  // compile in the list.
  if (!task || !task->IsIdle() || !options) return false;
  errors.Clear();
  windowAsked = false;
  resultPosted = false;
  task->QueueRequest(options, notify);
  return true;
}

namespace {

bool StartBuilt(ACompiler& c, ICompilerOptions* (ACompiler::*build)(), bool notify) {
  // Tested before building, because the build methods change mode, and a compile still running
  // needs its own mode to report its result.
  if (!c.task || !c.task->IsIdle()) return false;
  ICompilerOptions* o = (c.*build)();
  const bool started = c.StartRequest(o, notify);
  // This gives back the builder's reference; a queued request lives on through the one
  // QueueRequest took. A null request has already been refused by StartRequest.
  if (o) o->Release();
  return started;
}

}  // namespace

bool ACompiler::CompileDatabase(bool interactive) {
  if (!task || !task->IsIdle()) return false;
  // The current file must hold at least one method text. The interactive flag decides about the
  // alert here and later serves as the request's notify flag.
  if (CountPseudoResources(kMethodCodeResource, true) == 0) {
    if (interactive) CompilerAlert(kCompilerMessageNoMethod);
    return false;
  }
  return StartBuilt(*this, &ACompiler::BuildCompileRequest, interactive);
}

bool ACompiler::CheckSyntax() { return StartBuilt(*this, &ACompiler::BuildSyntaxCheckRequest, true); }
bool ACompiler::GenerateDeclarations() { return StartBuilt(*this, &ACompiler::BuildDeclarationRequest, true); }

void ACompiler::RunRequest(bool full) {
  task->Reset();
  bool success = false;
  if (!full) {
    success = compiler->Compile(task->pendingRequest) != 0;
  } else {
    if (RememberStructureFile()) {
      // Other processes run while the compile yields and may edit the structure. A counter of 3
      // before and 4 after turns success into failure, since the code would no longer match the
      // methods, and FinishCompile then removes it.
      const int32_t before = StructureChangeCounter();
      success = compiler->Compile(task->pendingRequest) != 0;
      if (success && StructureChangeCounter() != before) success = false;
      if (success) {
        const uint8_t zero[4] = {0, 0, 0, 0};
        // The counter goes back to 0 only after the comparison, so that later edits count from
        // this compile.
        callBack->PutStructureResource(kCompiledStateType, kChangeCounterId, zero, 4);
        uint32_t now = 0;
        TbGetDateTime(&now);
        // Stored high byte first, as ReadBigEndian expects: 0x01020304 becomes the bytes 1, 2, 3,
        // 4.
        const uint8_t time[4] = {uint8_t(now >> 24), uint8_t(now >> 16), uint8_t(now >> 8), uint8_t(now)};
        callBack->PutStructureResource(kCompiledStateType, kCompileTimeId, time, 4);
      }
    }
    // Called after both stamps, so that they are written to disk with the code. It also runs when
    // no structure file was found, with success false.
    FinishCompile(success);
  }
  lastSuccess = success;
  lastResultMessage = ResultMessage(mode, success);
  if (task->notify) ReportCompileResult(success);
  if (writeErrorFile) WriteErrorFileIfWanted();
  // Step 0 ends the compile for Resume and Stop, and the flags are cleared so that a late pause or
  // stop does not reach the next request.
  task->step = 0;
  task->stepText.clear();
  task->pauseRequested = task->stopRequested = 0;
}

void CompilerAlert(int16_t item) {
  unsigned char text[256] = {0};
  TbGetIndString(text, kCompilerTextList, item);
  ShowAttentionAlert(text);
}

int16_t ResultMessage(int32_t requestMode, bool success) {
  static constexpr int16_t kMessages[][2] = {{0, 0},
                                             {kCompilerMessageCheckFailed, kCompilerMessageCheckDone},
                                             {kCompilerMessageDeclarationsFailed, kCompilerMessageDeclarationsDone},
                                             {kCompilerMessageFullFailed, kCompilerMessageFullDone}};
  // The row is the mode and the column the success, so rows must follow the mode numbers: mode 2
  // with success gives the declarations-done message. A mode outside 0 to 3 uses row 0 and gives
  // 0.
  return kMessages[requestMode >= 0 && requestMode <= 3 ? requestMode : 0][success ? 1 : 0];
}

bool ACompiler::ReportCompileResult(bool success) {
  const int16_t message = ResultMessage(mode, success);
  // The window in front shows the result itself (its timer reads the report); elsewhere the design
  // process is told, which shows it in the message window.
  resultPosted = WindowKindCode(GetFrontDocumentWindow()) != kCompilerWindowKind && PostCompileMessage(message);
  reportedMessage = message;
  // Raised even when the message repeats, so that a reader can tell two equal results apart.
  ++reportCount;
  return resultPosted;
}

bool PostCompileMessage(int16_t value) {
  const int16_t design = Installed<DesignServices>().designProcess();
  // False tells the caller that nobody was told, because the design process is absent or has
  // ended.
  if (design <= 0 || !ProcessIsAlive(design)) return false;
  PostProcessMessage(design, kCompilerProcessMessage, uint16_t(value));
  return true;
}

namespace {
bool GoToError(ACompilerErrorList& list, const ACompilerError* error) {
  // At the end of the list there is no error to go to, and the current one stays selected.
  if (!error) return false;
  error->GoTo();
  list.SetCurrent(error);
  return true;
}
}  // namespace

bool ACompiler::GoToNextError() { return GoToError(errors, errors.NextError()); }
bool ACompiler::GoToPreviousError() { return GoToError(errors, errors.PreviousError()); }

void ACompiler::CleanCompiledCode() {
  // With no compile run yet, the file current at the call is taken as the structure file.
  if (structureFile == -1) RememberStructureFile();
  const int16_t previous = CurPseudoResFile();
  UseStructureFile();
  RemoveCompiledCode();
  UsePseudoResFile(previous);
  // Without compiled code there is nothing to switch to.
  ClearPendingSwitch();
}

std::string ACompiler::DatabaseFolder(std::string* name) const {
  // The database's own folder on this client; beside the structure file without one.
  std::string folder = LocalFolder();
  CPseudoResFile* file =
      gPseudoResManager ? gPseudoResManager->FileOfRef(structureFile > 0 ? structureFile : CurPseudoResFile()) : nullptr;
  // Emptied first, so a name left empty tells the callers that no structure file is known; they
  // then give up instead of building a path.
  name->clear();
  if (file) {
    const TbFileSpec& spec = file->GetSpec();
    // The name is a length byte followed by its characters: 3, a, b, c gives "abc".
    name->assign(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
    char path[1024];
    if (folder.empty() && TbFileSpecToPath(&spec, path, int32_t(sizeof path)) == 0)
      folder = std::filesystem::path(path).parent_path().string();
  }
  return folder;
}

void ACompiler::WriteErrorFileIfWanted() {
  std::string name;
  const std::string folder = DatabaseFolder(&name);
  if (folder.empty() || name.empty()) return;
  const std::string path = folder + "/" + ErrorFileName(name);
  // The same rule as for opening the window: hidden warnings alone do not count. With nothing to
  // write, the file of an earlier compile is removed so that it does not pass for the present
  // result.
  if (errors.Errors() > 0 || (errors.Warnings() > 0 && errors.ShowsWarnings())) errors.WriteErrorFile(path);
  else std::filesystem::remove(path);
}

ACompiler* GetCompiler() { return State().compiler.get(); }

ACompiler* SetUpCompiler() {
  LanguageCoreState& s = State();
  if (!s.compiler) {
    s.compiler = std::make_shared<ACompiler>();
    // The result is not kept: the object stays even when no library was bound, so a compiler from
    // GetCompiler may still have a null task.
    s.compiler->Init();
  }
  return s.compiler.get();
}

void DeleteCompiler() { State().compiler.reset(); }

namespace {

TbHandle CounterResource() { return Get1PseudoResource(kCompiledStateType, kChangeCounterId); }

int32_t ReadBigEndian(TbHandle h) {
  // An absent or short resource reads as 0, so a caller that must tell it from a stored 0 has to
  // look at the handle.
  if (!h || !*h || TbGetHandleSize(h) < 4) return 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

}  // namespace

namespace compiled_state {

int32_t StructureChangeCounter() { return ReadBigEndian(CounterResource()); }

void MarkStructureChanged() {
  if (CurPseudoResFile() <= 0) return;
  TbHandle h = CounterResource();
  int32_t value = 0;
  if (h) {
    // After a full compile the counter stands at 0, so the next change makes it 1 and
    // IsChangedSinceCompile answers true. The old value is read before the resize below.
    value = ReadBigEndian(h) + 1;
    if (TbGetHandleSize(h) != 4 && SetMemHandleSize(h, 4) != 0) return;
  } else {
    h = NewMemHandle(4);
    if (!h) return;
    if (!AddPseudoResource(h, kCompiledStateType, kChangeCounterId)) {
      TbDisposeHandle(h);
      return;
    }
  }
  // The pointer is taken after the resize, which may move the block.
  uint8_t* p = reinterpret_cast<uint8_t*>(*h);
  p[0] = uint8_t(uint32_t(value) >> 24);
  p[1] = uint8_t(uint32_t(value) >> 16);
  p[2] = uint8_t(uint32_t(value) >> 8);
  p[3] = uint8_t(value);
  // The resource is only marked here and reaches the disk with a later update of the file, unlike
  // the start choice, which is written at once.
  ChangedPseudoResource(h);
}

void MarkStructureChangedIfCompiler() {
  if (GetCompiler()) MarkStructureChanged();
}

bool IsChangedSinceCompile() {
  TbHandle h = CounterResource();
  return h && ReadBigEndian(h) > 0;
}

void RemoveCompiledCode() {
  if (CurPseudoResFile() <= 0) return;
  // The start choice is not in this list, so it outlasts the removal and applies again after the
  // next compile.
  static constexpr struct {
    TbTypeCode type;
    int16_t id;
  } kListed[] = {{kCompiledStateType, kChangeCounterId}, {kCompiledStateType, kCompileTimeId},
                 {TbFourCC("VART"), 0}, {TbFourCC("VART"), 1}, {TbFourCC("CRCM"), 0}, {TbFourCC("XXQ9"), 256},
                 {TbFourCC("CPEL"), 0}};
  for (const auto& r : kListed) {
    if (TbHandle h = Get1PseudoResource(r.type, r.id)) {
      RemovePseudoResource(h);
      TbDisposeHandle(h);
    }
  }
  for (TbTypeCode type : {TbFourCC("MPPC"), TbFourCC("MX86"), TbTypeCode(kNativeCodeType)}) {
    // Index 1 is asked for each time because the remaining resources move down: three of a type go
    // in three rounds. The break keeps a refused removal from looping for ever.
    while (TbHandle h = GetIndexedPseudoResource(type, 1)) {
      if (!RemovePseudoResource(h)) break;
      TbDisposeHandle(h);
    }
  }
  UpdatePseudoResFile(CurPseudoResFile());
  FlushResourceFiles();
}

}  // namespace compiled_state

// These numbers are not the compiled states of CompiledState.h: here 1 is compiled code alone, 2
// both and 3 none, whereas there 0 is none and 3 means no answer.
int16_t CurrentStructureCodeKind() {
  const bool compiled = Get1PseudoResource(TbFourCC("VART"), 0) != nullptr &&
                        (Get1PseudoResource(kNativeCodeType, kNativeDirectoryId) != nullptr ||
                         Get1PseudoResource(TbFourCC("MX86"), 0) != nullptr);
  if (!compiled) return 3;
  return CountPseudoResources(kMethodCodeResource, true) == 0 ? 1 : 2;
}

bool StartChoiceIsCompiled() {
  TbHandle h = Get1PseudoResource(kCompiledStateType, kStartChoiceId);
  // Exactly 1 means compiled; a missing choice or another value starts interpreted.
  return h && ReadBigEndian(h) == 1;
}

void SetStartChoice(bool compiled) {
  if (CurPseudoResFile() <= 0) return;
  TbHandle h = Get1PseudoResource(kCompiledStateType, kStartChoiceId);
  if (!h) {
    h = NewMemHandle(4);
    if (!h) return;
    if (!AddPseudoResource(h, kCompiledStateType, kStartChoiceId)) {
      TbDisposeHandle(h);
      return;
    }
  } else if (TbGetHandleSize(h) != 4 && SetMemHandleSize(h, 4) != 0) {
    return;
  }
  uint8_t* p = reinterpret_cast<uint8_t*>(*h);
  p[0] = p[1] = p[2] = 0;
  // With the three bytes before it at 0, this last byte makes the big-endian value 1 or 0.
  p[3] = compiled ? 1 : 0;
  ChangedPseudoResource(h);
  UpdatePseudoResFile(CurPseudoResFile());
}

bool StructureRunsCompiled() {
  const int16_t kind = CurrentStructureCodeKind();
  // Compiled code alone ignores the start choice, which counts only when both kinds are there;
  // kind 3 gives false.
  return kind == 1 || (kind == 2 && StartChoiceIsCompiled());
}
