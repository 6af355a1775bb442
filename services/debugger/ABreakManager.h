// ABreakManager: the program's one holder of breakpoints and catch commands. It binds breakpoints
// to the tokenised code of the methods that are loaded (a line's first word is its mark: a
// breakpoint's serial number, 0 none, -3 one stop), tells the views of changes, and keeps each
// user's lists in the structure ('brkp' and 'atbl', numbered by user). Reached through
// TheBreakManager(); the interpreter reaches it through the hooks of DebugHooks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "services/debugger/TraceDescs.h"
#include "services/debugger/VMsgHandlerArray.h"
#include "toolbox/values/VObject.h"

class ACodeDesc;
class VMsgHandler;

constexpr TbTypeCode kBreakpointsType = TbFourCC("brkp");
constexpr TbTypeCode kCatchesType = TbFourCC("atbl");
constexpr int32_t kMsgBreakpointsChanged = 4242;
constexpr int16_t kMarkStopOnce = -3;
constexpr uint32_t kShortageMinuteTicks = 3600;

// Pairs (handle, number), kept sorted by the handle's address: the lines of loaded code with their
// method, the loaded forms with their number.
template <typename Handle>
class AHandleRegistrator : public VObject {
 public:
  // Nothing when the handle is null or already there.
  void Register(int16_t number, Handle handle) {
    if (!handle) return;
    auto it = Find(fPairs, handle);
    if (it != fPairs.end() && it->first == handle) return;
    fPairs.insert(it, {handle, number});
  }
  bool FindNumber(Handle handle, int16_t* number) const {
    auto it = Find(fPairs, handle);
    if (!handle || it == fPairs.end() || it->first != handle) return false;
    *number = it->second;
    return true;
  }
  // The number paired with the handle, 0 when absent.
  int16_t Unregister(Handle handle) {
    auto it = Find(fPairs, handle);
    if (!handle || it == fPairs.end() || it->first != handle) return 0;
    const int16_t number = it->second;
    fPairs.erase(it);
    return number;
  }
  void Clear() { fPairs.clear(); }
  const std::vector<std::pair<Handle, int16_t>>& Pairs() const { return fPairs; }

 private:
  static uintptr_t Key(Handle h) { return reinterpret_cast<uintptr_t>(h); }
  // The first pair whose handle is not below the one given.
  template <typename Pairs>
  static auto Find(Pairs& pairs, Handle handle) {
    return std::lower_bound(pairs.begin(), pairs.end(), Key(handle),
                            [](const auto& p, uintptr_t k) { return Key(p.first) < k; });
  }

  std::vector<std::pair<Handle, int16_t>> fPairs;
};

class ABreakManager : public VObject {
 public:
  ABreakManager();

  // Breakpoints.
  int32_t AddBreakpoint(const ACodeDesc& code, int16_t line, bool persistent);
  void RemoveBreakpoint(int32_t serial);
  void RemoveBreakpointsAt(const ACodeDesc& code, int16_t line);
  void ToggleBreakpoint(int32_t serial);
  void ClearBreakpoints();
  ABreakDesc* FindBreakpoint(int32_t serial) const;
  ABreakDesc* FindBreakpointAt(int16_t methodID, int16_t line) const;
  int16_t GetBreakpointIcon(int16_t mark) const;
  bool SetBreakpointCondition(int32_t serial, std::string* text);
  // Serial numbers of the method's persistent breakpoints at (line - 1).
  void FillLineBreakpoints(int16_t methodID, std::vector<int32_t>* lines) const;
  void NotifyListeners();
  void AddListener(VMsgHandler* handler) { fListeners.AddHandler(handler); }
  void RemoveListener(VMsgHandler* handler) { fListeners.RemoveHandler(handler); }

  // Catch commands.
  ACatchDesc* AddCatchCommand(int16_t command);
  ACatchDesc* AddCatch(ACatchDesc* catchDesc);
  void RemoveCatch(int32_t serial);
  void ToggleCatch(int32_t serial);
  bool SetCatchCondition(int32_t serial, std::string* text);
  ACatchDesc* FindCatch(int32_t serial) const;
  void ClearCatches();
  void ReplaceCatch(int32_t serial, ACatchDesc* replacement);
  // From the last to the first: the first enabled catch that matches and should stop.
  ACatchDesc* CheckCatches(MethodCall* frame);

  // Loaded code and forms.
  // A loaded form is known by its address while it lives (the forms runtime's form record).
  void RegisterForm(int16_t formNumber, const void* form) { fForms.Register(formNumber, form); }
  void UnregisterForm(const void* form) { fForms.Unregister(form); }
  bool FindFormNumber(const void* form, int16_t* number) const { return fForms.FindNumber(form, number); }
  void RegisterMethodCode(int16_t methodID, TbHandle lines);
  void UnregisterMethodCode(TbHandle lines);
  void MarkMethodCode(TbHandle lines, int16_t methodID);
  void SetLineMarks(int16_t methodID, int32_t serial, int16_t line);
  void ClearLineMarks(int16_t methodID, int16_t line);

  // The breakpoint's properties dialog: its location, condition, skip count, disabled flag and
  // whether it is kept with the database; true when validated. A new breakpoint cannot be made
  // temporary there.
  bool EditBreakpoint(int32_t serial, bool isNew);

  // Persistence.
  void SaveBreakpoints();
  void SaveCatches();
  void LoadBreakpoints();
  void LoadCatches();
  void ClearAll();
  // A database opened: the lists of its current user read; closed: saved, then everything cleared.
  void DatabaseOpened();
  void DatabaseClosing();
  int32_t CountMemoryShortage();
  int32_t GetShortagesOfLastMinute() const { return fShortagesLastMinute; }

  ABreakDescArray& Breakpoints() { return fBreakpoints; }
  ACatchDescArray& Catches() { return fCatches; }
  int32_t& LiveProcesses() { return fLiveProcesses; }

 private:
  void ArmEveryLineChecks();

  AHandleRegistrator<const void*> fForms;
  AHandleRegistrator<TbHandle> fCode;
  ABreakDescArray fBreakpoints;
  ACatchDescArray fCatches;
  VMsgHandlerArray fListeners;
  int32_t fLiveProcesses = 0;
  int32_t fShortagesLastMinute = 0;
  int32_t fShortagesCounted = 0;
  uint32_t fMinuteStart;
};

ABreakManager& TheBreakManager();

// A line's mark, read from and written into the first word of its handle.
int16_t LineMark(TbHandle line);
void SetLineMark(TbHandle line, int16_t mark);
// The line handle of the code (an array of line handles), null beyond it.
TbHandle CodeLine(TbHandle code, int16_t line);
