/*
 * Holds the debugger's breakpoints and catches and keeps the lines of loaded method code marked
 * with the serials of persistent breakpoints. Adding a persistent breakpoint marks the registered
 * copies of its method, and code registered later is marked as it arrives. Breakpoint changes made
 * through the add, remove, toggle and clear calls are announced to the listeners. Catch changes
 * instead work out anew whether the interpreter has to check each line. Opening a database loads
 * both lists from resources numbered by user, and closing it saves them.
 */
#include "services/debugger/ABreakManager.h"

#include <algorithm>
#include <cstring>

#include "language/core/ApplicationServices.h"
#include "language/core/CodeDescriptors.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeCache.h"
#include "language/core/MethodDebuggerServices.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "services/debugger/DebugHooks.h"
#include "services/debugger/DebuggerState.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/values/VHandleStreamVIT.h"
#include "toolbox/views/VMsgHandler.h"

namespace {

// The number under which the user's lists are stored; a user ID of 0 or less shares number 1.
int16_t UserNumber() {
  const int16_t user = Installed<ApplicationServices>().currentUserId();
  return user > 0 ? user : 1;
}

// The pointer's bits, compared unsigned, order the pairs.

void SaveArray(const VObjectPtrArray& array, TbTypeCode type) {
  if (CompiledCodeRuns()) return;
  // An empty list that was never stored leaves the structure untouched.
  if (array.GetCount() == 0 && !GetPseudoResource(type, UserNumber(), false)) return;
  // This function has to dispose of the written handle on each path but one: when
  // AddPseudoResource accepts it, the handle becomes the resource itself.
  TbHandle written = nullptr;
  if (WriteObjectToHandle(array, &written) != 0 || !written) {
    if (written) TbDisposeHandle(written);
    return;
  }
  const int16_t user = UserNumber();
  if (TbHandle existing = GetPseudoResource(type, user, false)) {
    const int32_t size = TbGetHandleSize(written);
    TbSetHandleSize(existing, size);
    // Resizing a handle can fail for lack of memory, so the size is read back. If it does not
    // match, the bytes are not copied and the resource is not marked as changed.
    if (TbGetHandleSize(existing) == size) {
      std::memcpy(*existing, *written, size_t(size));
      ChangedPseudoResource(existing);
    }
    MarkPseudoResourcePurgeable(existing);
    TbDisposeHandle(written);
    return;
  }
  if (AddPseudoResource(written, type, user)) MarkPseudoResourcePurgeable(written);
  else TbDisposeHandle(written);
}

void LoadArray(VObjectPtrArray& array, TbTypeCode type) {
  // Emptied before the tests, so compiled code, or a user with nothing stored, ends up with an
  // empty list and not the previous one.
  array.DeleteAll();
  if (CompiledCodeRuns()) return;
  if (TbHandle stored = GetPseudoResource(type, UserNumber(), false)) ReadObjectFromHandle(array, stored);
}

}  // namespace

// The mark is the first two bytes of a line's header. A missing, emptied or too short line reads
// as 0, the same as an unmarked one, so callers need not test the handle.
int16_t LineMark(TbHandle line) {
  if (!line || !*line || TbGetHandleSize(line) < kCodeLineHeaderSize) return 0;
  int16_t mark = 0;
  std::memcpy(&mark, *line, 2);
  return mark;
}

void SetLineMark(TbHandle line, int16_t mark) {
  if (line && *line && TbGetHandleSize(line) >= kCodeLineHeaderSize) std::memcpy(*line, &mark, 2);
}

TbHandle CodeLine(TbHandle code, int16_t line) {
  if (!code || !*code || line < 1 || int64_t(line) * int64_t(sizeof(TbHandle)) > TbGetHandleSize(code)) return nullptr;
  TbHandle h = nullptr;
  std::memcpy(&h, *code + int64_t(line - 1) * int64_t(sizeof h), sizeof h);
  return h;
}

ABreakManager::ABreakManager() : fMinuteStart(TbTickCount()) {}

// Makes the manager on first use. It belongs to the current debugger state, so callers ask for it
// again each time instead of keeping the reference.
ABreakManager& TheBreakManager() {
  std::unique_ptr<ABreakManager>& manager = CurrentDebuggerState().breakManager;
  if (!manager) manager = std::make_unique<ABreakManager>();
  return *manager;
}

// Returns the new serial, or 0 when the code can't be resolved, the same line of the same code
// already has a breakpoint, or the list can't take it. A temporary breakpoint blocks a persistent
// one at the same place too, since the comparison ignores that difference. Temporary ones are
// neither marked nor announced here.
int32_t ABreakManager::AddBreakpoint(const ACodeDesc& code, int16_t line, bool persistent) {
  ACodeDesc* clone = code.Clone();
  if (!clone || !clone->Resolve()) {
    delete clone;
    return 0;
  }
  for (int32_t i = 0; i < fBreakpoints.GetCount(); ++i) {
    ABreakDesc* b = fBreakpoints.Break(i);
    if (b->GetLine() == line && b->GetCode() && clone->IsEqual(*b->GetCode())) {
      delete clone;
      return 0;
    }
  }
  // The clone now belongs to the breakpoint, which is why the failure path below deletes only the
  // breakpoint.
  auto* breakpoint = new ABreakDesc(1, clone, line, persistent);
  if (fBreakpoints.Add(breakpoint) < 0) {
    delete breakpoint;
    return 0;
  }
  if (persistent) {
    SetLineMarks(breakpoint->GetMethodID(), breakpoint->GetSerial(), line);
    NotifyListeners();
  }
  return breakpoint->GetSerial();
}

void ABreakManager::RemoveBreakpoint(int32_t serial) {
  const int32_t index = fBreakpoints.IndexOfSerial(serial);
  if (index < 0) return;
  ABreakDesc* b = fBreakpoints.Break(index);
  // The marks go first, because the method and line are read from the breakpoint that DeleteAt
  // destroys.
  ClearLineMarks(b->GetMethodID(), b->GetLine());
  fBreakpoints.DeleteAt(index);
  NotifyListeners();
}

void ABreakManager::RemoveBreakpointsAt(const ACodeDesc& code, int16_t line) {
  ACodeDesc* clone = code.Clone();
  if (clone && clone->Resolve()) {
    // Runs from the end so that a deletion does not shift entries still to be looked at.
    for (int32_t i = fBreakpoints.GetCount() - 1; i >= 0; --i) {
      ABreakDesc* b = fBreakpoints.Break(i);
      if (b->GetLine() == line && b->GetCode() && clone->IsEqual(*b->GetCode())) fBreakpoints.DeleteAt(i);
    }
    ClearLineMarks(clone->GetCodeNumber(), line);
    NotifyListeners();
  }
  delete clone;
}

void ABreakManager::ToggleBreakpoint(int32_t serial) {
  ABreakDesc* b = FindBreakpoint(serial);
  if (!b) return;
  // The line marks stay as they are: a disabled breakpoint keeps its serial in the code, and
  // GetBreakpointIcon picks the other picture for it.
  b->SetDisabled(!b->IsDisabled());
  NotifyListeners();
}

// Goes through the registered code line by line, as the breakpoints that knew their lines have
// been deleted. Only marks above 0 are reset; lower values are left alone.
void ABreakManager::ClearBreakpoints() {
  fBreakpoints.DeleteAll();
  for (const auto& [lines, method] : fCode.Pairs()) {
    const int32_t count = TbGetHandleSize(lines) / int32_t(sizeof(TbHandle));
    for (int32_t l = 1; l <= count; ++l)
      if (TbHandle h = CodeLine(lines, int16_t(l)); LineMark(h) > 0) SetLineMark(h, 0);
  }
  NotifyListeners();
}

ABreakDesc* ABreakManager::FindBreakpoint(int32_t serial) const {
  const int32_t index = fBreakpoints.IndexOfSerial(serial);
  return index < 0 ? nullptr : fBreakpoints.Break(index);
}

ABreakDesc* ABreakManager::FindBreakpointAt(int16_t methodID, int16_t line) const {
  if (!fBreakpoints.MayHaveBreaks(methodID)) return nullptr;
  for (int32_t i = fBreakpoints.GetCount() - 1; i >= 0; --i) {
    ABreakDesc* b = fBreakpoints.Break(i);
    if (b->GetMethodID() == methodID && b->GetLine() == line) return b;
  }
  return nullptr;
}

// A mark is a breakpoint's serial. Disabled is tested first, so a disabled temporary breakpoint
// shows the disabled picture. A mark whose breakpoint is gone gives 0, no picture.
int16_t ABreakManager::GetBreakpointIcon(int16_t mark) const {
  ABreakDesc* b = mark > 0 ? FindBreakpoint(mark) : nullptr;
  if (!b) return 0;
  if (b->IsDisabled()) return kPictureBreakpointDisabled;
  return b->IsPersistent() ? kPictureBreakpoint : kPictureBreakpointTemporary;
}

// The caller's text is replaced by what the descriptor returns for it. No listener is told, so a
// list that shows the condition refreshes its own row.
bool ABreakManager::SetBreakpointCondition(int32_t serial, std::string* text) {
  ABreakDesc* b = FindBreakpoint(serial);
  if (!b) return false;
  *text = b->SetCondition(*text);
  return true;
}

void ABreakManager::FillLineBreakpoints(int16_t methodID, std::vector<int32_t>* lines) const {
  lines->clear();
  if (!fBreakpoints.MayHaveBreaks(methodID)) return;
  for (int32_t i = 0; i < fBreakpoints.GetCount(); ++i) {
    ABreakDesc* b = fBreakpoints.Break(i);
    if (b->GetMethodID() != methodID || !b->IsPersistent() || b->GetLine() < 1) continue;
    if (lines->size() < size_t(b->GetLine())) lines->resize(size_t(b->GetLine()), 0);
    (*lines)[size_t(b->GetLine() - 1)] = b->GetSerial();
  }
}

void ABreakManager::NotifyListeners() { fListeners.NotifyAll(this, kMsgBreakpointsChanged); }

ACatchDesc* ABreakManager::AddCatchCommand(int16_t command) { return AddCatch(new ACatchCommand(command)); }

// Takes over the catch in either case: it is deleted here if the list refuses it, so the caller
// must not use it after a null result.
ACatchDesc* ABreakManager::AddCatch(ACatchDesc* catchDesc) {
  if (!catchDesc) return nullptr;
  if (fCatches.AddObject(catchDesc) < 0) {
    delete catchDesc;
    return nullptr;
  }
  ArmEveryLineChecks();
  return catchDesc;
}

void ABreakManager::RemoveCatch(int32_t serial) {
  const int32_t index = fCatches.IndexOfSerial(serial);
  if (index >= 0) fCatches.DeleteAt(index);
  ArmEveryLineChecks();
}

void ABreakManager::ToggleCatch(int32_t serial) {
  if (ACatchDesc* c = FindCatch(serial)) c->SetDisabled(!c->IsDisabled());
  ArmEveryLineChecks();
}

bool ABreakManager::SetCatchCondition(int32_t serial, std::string* text) {
  ACatchDesc* c = FindCatch(serial);
  if (!c) return false;
  *text = c->SetCondition(*text);
  return true;
}

ACatchDesc* ABreakManager::FindCatch(int32_t serial) const {
  const int32_t index = fCatches.IndexOfSerial(serial);
  return index < 0 ? nullptr : fCatches.Catch(index);
}

void ABreakManager::ClearCatches() {
  fCatches.DeleteAll();
  ArmEveryLineChecks();
}

// Owns the replacement from the start and deletes it when there is no catch to replace. The old
// catch is deleted as well, so pointers to it end here while its serial lives on in the new one.
void ABreakManager::ReplaceCatch(int32_t serial, ACatchDesc* replacement) {
  const int32_t index = fCatches.IndexOfSerial(serial);
  if (index < 0 || !replacement) {
    delete replacement;
    return;
  }
  replacement->SetSerial(serial);
  delete fCatches.ReplaceAt(index, replacement);
  ArmEveryLineChecks();
}

// Asks from the last catch to the first and returns the first one that stops, so the others are
// not asked. ShouldStop is called only for an enabled catch that matches the frame.
ACatchDesc* ABreakManager::CheckCatches(MethodCall* frame) {
  for (int32_t i = fCatches.GetCount() - 1; i >= 0; --i) {
    ACatchDesc* c = fCatches.Catch(i);
    if (!c || c->IsDisabled()) continue;
    if (c->Matches(frame) && c->ShouldStop(frame)) return c;
  }
  return nullptr;
}

// The interpreter checks every line only while an enabled catch command could stop one.
void ABreakManager::ArmEveryLineChecks() {
  // One enabled catch is enough and ends the search. With the first disabled and the second
  // enabled the checks are on; when the last enabled one is disabled or removed they go off.
  bool armed = false;
  for (int32_t i = 0; i < fCatches.GetCount() && !armed; ++i) armed = !fCatches.Catch(i)->IsDisabled();
  DebuggerChecksEveryLine() = armed;
}

// Code can be loaded after its breakpoints were set, so the persistent ones are marked in it here.
void ABreakManager::RegisterMethodCode(int16_t methodID, TbHandle lines) {
  if (!lines) return;
  fCode.Register(methodID, lines);
  MarkMethodCode(lines, methodID);
}

void ABreakManager::UnregisterMethodCode(TbHandle lines) {
  // The code is taken out of the table first, so the removals below no longer reach into these
  // lines to clear marks. Temporary breakpoints go with the code, and persistent ones wait for its
  // next registration.
  const int16_t methodID = fCode.Unregister(lines);
  if (methodID < 1 || !fBreakpoints.MayHaveBreaks(methodID)) return;
  for (int32_t i = fBreakpoints.GetCount() - 1; i >= 0; --i) {
    // RemoveBreakpoint calls the listeners, and one of them could shorten the list further, so the
    // index is checked again on each round.
    if (i >= fBreakpoints.GetCount()) continue;
    ABreakDesc* b = fBreakpoints.Break(i);
    if (b->GetMethodID() == methodID && !b->IsPersistent()) RemoveBreakpoint(b->GetSerial());
  }
}

void ABreakManager::MarkMethodCode(TbHandle lines, int16_t methodID) {
  if (!fBreakpoints.MayHaveBreaks(methodID)) return;
  for (int32_t i = 0; i < fBreakpoints.GetCount(); ++i) {
    ABreakDesc* b = fBreakpoints.Break(i);
    if (b->GetMethodID() == methodID && b->IsPersistent())
      SetLineMark(CodeLine(lines, b->GetLine()), int16_t(b->GetSerial()));
  }
}

// Goes on after a match, because the same method may be registered with more than one block of
// lines. Blocks too short for the line are passed over.
void ABreakManager::SetLineMarks(int16_t methodID, int32_t serial, int16_t line) {
  for (const auto& [lines, method] : fCode.Pairs()) {
    if (method != methodID) continue;
    if (TbHandle h = CodeLine(lines, line)) {
      SetLineMark(h, int16_t(serial));
      NoteMethodCodeMarked(lines);
    }
  }
}

// A missing line reads as mark 0 and is passed over, and marks of 0 or less are not touched.
void ABreakManager::ClearLineMarks(int16_t methodID, int16_t line) {
  for (const auto& [lines, method] : fCode.Pairs())
    if (TbHandle h = method == methodID ? CodeLine(lines, line) : nullptr; LineMark(h) > 0) SetLineMark(h, 0);
}

void ABreakManager::SaveBreakpoints() { SaveArray(fBreakpoints, kBreakpointsType); }
void ABreakManager::SaveCatches() { SaveArray(fCatches, kCatchesType); }
void ABreakManager::LoadBreakpoints() { LoadArray(fBreakpoints, kBreakpointsType); }

// Loading replaces the whole list, so whether the lines need checking has to be worked out again.
void ABreakManager::LoadCatches() {
  LoadArray(fCatches, kCatchesType);
  ArmEveryLineChecks();
}

// Saves nothing and tells no listener, so whatever must be kept has to be stored beforehand, as
// DatabaseClosing does.
void ABreakManager::ClearAll() {
  fBreakpoints.DeleteAll();
  fCode.Clear();
  fForms.Clear();
  while (fListeners.GetCount() > 0) fListeners.RemoveHandler(fListeners.GetHandler(0));
  CurrentDebuggerState().serialCounter = 0;
  fLiveProcesses = 0;
}

void ABreakManager::DatabaseOpened() {
  // The scheduler's process menu and explorer key serve a user who may use the design environment.
  const uint8_t designer = Installed<ApplicationServices>().mayUseDebugger() ? 1 : 0;
  gShellAccess.debugger = designer;
  gShellAccess.explorer = designer;
  // Has to come before the loading: afterwards it would delete the breakpoints just read and set
  // the serial counter back.
  ClearAll();
  LoadBreakpoints();
  LoadCatches();
}

// Saved before they go, so that closing the database loses none the user set.
void ABreakManager::DatabaseClosing() {
  SaveBreakpoints();
  SaveCatches();
  ClearAll();
}

// Counts shortages in periods of at least a minute. A period ends only when a shortage arrives
// after it has run out, and that shortage still counts in the old one.
int32_t ABreakManager::CountMemoryShortage() {
  ++fShortagesCounted;
  const uint32_t now = TbTickCount();
  // The unsigned difference stays right when the tick count wraps: from 4294967290 to 10 it gives
  // 16.
  if (now - fMinuteStart > kShortageMinuteTicks) {
    fShortagesLastMinute = fShortagesCounted;
    fShortagesCounted = 0;
    fMinuteStart = now;
  }
  return 0;
}
