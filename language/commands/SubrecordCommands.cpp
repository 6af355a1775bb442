// The subrecord commands over the record buffer of the running process: moves, appending, the
// sort of the subselection, a statement applied to each subrecord and a query that rebuilds the
// subselection, and the entry of a new or the current subrecord in a form of the subtable. Chain walks
// are bounded by the number of subrecords, so a damaged chain ends a walk.
#include "language/commands/SubrecordCommands.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/RecordEntryServices.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/MethodCode.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineProcess.h"
#include "server/records/RecordFormServices.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/ProgramKind.h"

namespace {

enum : int16_t {
  kCmdNoCurrentSubrecord = 37,
  kCmdFirstSubrecord = 61,
  kCmdNextSubrecord = 62,
  kCmdAppendSubrecord = 72,
  kCmdApplyToSubrecords = 73,
  kCmdSortSubrecords = 107,
  kCmdQuerySubrecords = 108,
  kCmdSelectAllSubrecords = 109,
  kCmdNoCurrentSubrecordAlt = 199,
  kCmdEnterNewSubrecord = 202,
  kCmdEditCurrentSubrecord = 203,
};

enum : int16_t {
  kErrorNotSubtableField = 6,
  kErrorNotOfSubtable = 22,
  kErrorTooManySortFields = 25,
  kMessageNoSubrecord = 64,
  kNoMemory = -108,
};

constexpr uint8_t kOperatorGreater = 5;
constexpr size_t kSortCriteriaLimit = 49;
constexpr size_t kFormNameLimit = 80;
constexpr int32_t kChainLimit = 1 << 20;

// The subtable field of parameter 1; error 6 when it is none.
bool SubtableParameter(CommandCall& call, SubrecordField* f, int16_t* subfield) {
  const ValueReference* r = call.paramCount >= 1 && call.params[0] && ParamIsReference(call, 0)
                                ? ParamReference(call, 0)
                                : nullptr;
  if (!r || r->kind != kReferenceField || !DatabaseReachable(call) ||
      !ResolveSubtableField(*r, DefaultTableOf(call), f, subfield) || *subfield != 0) {
    if (PendingRuntimeError() == 0) RaiseCommandError(kErrorNotSubtableField, call);
    return false;
  }
  return true;
}

std::vector<TbHandle> Chain(TbHandle head, int16_t which) {
  std::vector<TbHandle> chain;
  for (TbHandle s = head; s && chain.size() < size_t(kChainLimit); s = SubrecordLink(s, which)) chain.push_back(s);
  return chain;
}

void RebuildSubselection(const SubrecordField& f, const std::vector<TbHandle>& order) {
  for (size_t i = 0; i < order.size(); ++i)
    SetSubrecordLink(order[i], kLinkSubselection, i + 1 < order.size() ? order[i + 1] : nullptr);
  f.state->subselection = order.empty() ? nullptr : order.front();
  ++f.state->subselectionCounter;
  MakeCurrentSubrecord(f, f.state->subselection);
}

void CmdFirstSubrecord(CommandCall& call) {
  SubrecordField f;
  int16_t subfield = 0;
  if (SubtableParameter(call, &f, &subfield)) MakeCurrentSubrecord(f, f.state->subselection);
}

void CmdNextSubrecord(CommandCall& call) {
  SubrecordField f;
  int16_t subfield = 0;
  if (!SubtableParameter(call, &f, &subfield)) return;
  if (f.state->current) MakeCurrentSubrecord(f, SubrecordLink(f.state->current, kLinkSubselection));
}

void CmdSelectAllSubrecords(CommandCall& call) {
  SubrecordField f;
  int16_t subfield = 0;
  if (SubtableParameter(call, &f, &subfield)) RebuildSubselection(f, Chain(AllSubrecordsHead(f), kLinkAll));
}

void CmdAppendSubrecord(CommandCall& call) {
  SubrecordField f;
  int16_t subfield = 0;
  if (!SubtableParameter(call, &f, &subfield)) return;
  TbHandle made = Installed<RecordFormServices>().newSubrecord(f.subtable);
  if (!made) {
    ReportError(kMessageNoSubrecord, kNoMemory);
    return;
  }
  std::vector<TbHandle> all = Chain(AllSubrecordsHead(f), kLinkAll);
  if (all.empty()) SetAllSubrecordsHead(f, made);
  else SetSubrecordLink(all.back(), kLinkAll, made);
  std::vector<TbHandle> sub = Chain(f.state->subselection, kLinkSubselection);
  if (sub.empty()) f.state->subselection = made;
  else SetSubrecordLink(sub.back(), kLinkSubselection, made);
  ++f.state->subselectionCounter;
  MakeCurrentSubrecord(f, made);
  MarkCurrentRecordChanged(f.table);
}

void CmdNoCurrentSubrecord(CommandCall& call) {
  SetResultBoolean(call, true);
  SubrecordField f;
  int16_t subfield = 0;
  if (SubtableParameter(call, &f, &subfield)) SetResultBoolean(call, f.state->current == nullptr);
}

struct SubCriterion {
  int16_t field;
  bool ascending;
};

// An alphanumeric field's value, a short or a fixed string as the record form gives it.
void CopyAlphaValue(const LangValue& v, unsigned char* out) {
  const unsigned char* s = v.tag == kLangShortString ? v.string : v.tag == kLangFixedString ? v.fixed.string : nullptr;
  if (s) std::memcpy(out, s, size_t(s[0]) + 1);
}

// j against k on the criteria: true when j goes before k.
bool GoesBefore(TbHandle d, TbHandle j, TbHandle k, const std::vector<SubCriterion>& criteria) {
  const RecordFormServices& form = Installed<RecordFormServices>();
  bool before = false;
  for (const SubCriterion& c : criteria) {
    LangValue a, b;
    form.fieldValue(d, j, c.field, &a);
    form.fieldValue(d, k, c.field, &b);
    const uint8_t type = FieldType(d, c.field);
    int order = 0;
    if (type == kFieldAlpha) {
      unsigned char x[256] = {0}, y[256] = {0};
      CopyAlphaValue(a, x);
      CopyAlphaValue(b, y);
      const int16_t r = CompareText255(x, y, false);
      order = r == kCompareEqual ? 0 : r == kCompareBefore ? -1 : 1;
      before = order <= 0;
    } else {
      double x = 0, y = 0;
      if (type == kFieldDate) {
        x = a.date.year * 10000 + a.date.month * 100 + a.date.day;
        y = b.date.year * 10000 + b.date.month * 100 + b.date.day;
      } else {
        auto number = [](const LangValue& v) {
          return v.tag == kLangReal ? v.real : v.tag == kLangInteger ? v.integer
                                           : v.tag == kLangBoolean ? v.boolean
                                                                   : double(v.longValue);
        };
        x = number(a);
        y = number(b);
      }
      order = x < y ? -1 : x > y ? 1 : 0;
      before = order < 0;
    }
    DisposeValue(a);
    DisposeValue(b);
    if (!c.ascending) before = !before;
    if (order != 0) return before;
  }
  return before;
}

void CmdSortSubrecords(CommandCall& call) {
  SubrecordField f;
  int16_t subfield = 0;
  if (!SubtableParameter(call, &f, &subfield)) return;
  const ValueReference& parent = *ParamReference(call, 0);
  std::vector<SubCriterion> criteria;
  for (int16_t n = 2; n <= call.paramCount && PendingRuntimeError() == 0; ++n) {
    if (IsSignParameter(call, n)) {
      if (!criteria.empty()) criteria.back().ascending = SignOperator(call, n) == kOperatorGreater;
      continue;
    }
    const ValueReference* r = ParamIsReference(call, int16_t(n - 1)) ? ParamReference(call, int16_t(n - 1)) : nullptr;
    const bool ofSubtable = r && r->kind == kReferenceField && r->field.table == parent.field.table &&
                            r->field.field == parent.field.field && r->field.pathLength == parent.field.pathLength + 1;
    if (!ofSubtable) {
      RaiseCommandError(kErrorNotOfSubtable, call);
      continue;
    }
    // The list holds 49 criteria; a fiftieth is refused rather than written past its end.
    if (criteria.size() >= kSortCriteriaLimit) {
      RaiseCommandError(kErrorTooManySortFields, call);
      return;
    }
    criteria.push_back({r->field.path[r->field.pathLength - 1], true});
  }
  if (criteria.empty() || PendingRuntimeError() != 0) return;
  std::vector<TbHandle> sub = Chain(f.state->subselection, kLinkSubselection);
  std::vector<TbHandle> sorted;
  for (TbHandle j : sub) {
    size_t at = 0;
    while (at < sorted.size() && !GoesBefore(f.subtable, j, sorted[at], criteria)) ++at;
    sorted.insert(sorted.begin() + ptrdiff_t(at), j);
  }
  RebuildSubselection(f, sorted);
}

void CmdApplyToSubrecords(CommandCall& call) {
  SubrecordField f;
  int16_t subfield = 0;
  if (!SubtableParameter(call, &f, &subfield)) return;
  for (TbHandle s : Chain(f.state->subselection, kLinkSubselection)) {
    if (PendingRuntimeError() != 0) break;
    MakeCurrentSubrecord(f, s);
    RunCodeParameter(call, 2, true, nullptr);
  }
  MakeCurrentSubrecord(f, f.state->subselection);
  MarkCurrentRecordChanged(f.table);
}

void CmdQuerySubrecords(CommandCall& call) {
  SubrecordField f;
  int16_t subfield = 0;
  if (!SubtableParameter(call, &f, &subfield)) return;
  std::vector<TbHandle> found;
  for (TbHandle s : Chain(AllSubrecordsHead(f), kLinkAll)) {
    if (PendingRuntimeError() != 0) break;
    MakeCurrentSubrecord(f, s);
    LangValue result;
    RunCodeParameter(call, 2, false, &result);
    if (result.tag == kLangBoolean && result.boolean) found.push_back(s);
    DisposeValue(result);
  }
  RebuildSubselection(f, found);
}

// The field resolved again after an entry, which ran the process's events and methods: the same
// parent buffer, or false when the parent's record went meanwhile.
bool SameSubtableField(CommandCall& call, const SubrecordField& before, SubrecordField* after) {
  int16_t subfield = 0;
  return ResolveSubtableField(*ParamReference(call, 0), DefaultTableOf(call), after, &subfield) && subfield == 0 &&
         after->parent == before.parent && after->state == before.state;
}

// `copy` takes the place of `original` in both chains.
void ReplaceSubrecord(const SubrecordField& f, TbHandle original, TbHandle copy) {
  for (int16_t which : {kLinkAll, kLinkSubselection}) {
    SetSubrecordLink(copy, which, SubrecordLink(original, which));
    const TbHandle head = which == kLinkAll ? AllSubrecordsHead(f) : f.state->subselection;
    if (head == original) {
      if (which == kLinkAll) SetAllSubrecordsHead(f, copy);
      else f.state->subselection = copy;
      continue;
    }
    for (TbHandle s : Chain(head, which))
      if (SubrecordLink(s, which) == original) {
        SetSubrecordLink(s, which, copy);
        break;
      }
  }
}

// 202 enters a new subrecord, joining the chain's end when accepted; 203 the current one, on a
// working copy that takes its place only when accepted, so that a cancel leaves it as it was.
void EnterSubrecord(CommandCall& call, bool add) {
  SetOK(false);
  const RecordEntryServices& entries = Installed<RecordEntryServices>();
  if (entries.entriesForBrowser()) return;
  SubrecordField f;
  int16_t subfield = 0;
  if (!SubtableParameter(call, &f, &subfield)) return;
  if (!CurrentLanguageTask()->interfaceFlag || ProgramIsServer() || !entries.enterSubrecord) {
    RaiseCommandError(kErrorNotAvailable, call);
    return;
  }
  TbHandle original = add ? nullptr : f.state->current;
  if (!add && !original) return;
  TbHandle entered = add ? NewSubrecordOf(f.subtable) : CopySubrecord(f.subtable, original);
  if (!entered) {
    ReportError(kMessageNoSubrecord, kNoMemory);
    return;
  }
  unsigned char text[256] = {0};
  GetParamText(call, 2, text);
  const std::string name(reinterpret_cast<const char*>(text + 1), std::min<size_t>(text[0], kFormNameLimit));
  MakeCurrentSubrecord(f, entered);
  const bool accepted = entries.enterSubrecord(f.table, f.subtable, entered, name) == 1;
  SubrecordField now;
  if (!SameSubtableField(call, f, &now)) {
    DisposeSubrecordOf(f.subtable, entered);
    return;
  }
  if (!accepted) {
    DisposeSubrecordOf(f.subtable, entered);
    MakeCurrentSubrecord(now, original);
    return;
  }
  if (add) {
    const std::vector<TbHandle> all = Chain(AllSubrecordsHead(now), kLinkAll);
    if (all.empty()) SetAllSubrecordsHead(now, entered);
    else SetSubrecordLink(all.back(), kLinkAll, entered);
  } else {
    ReplaceSubrecord(now, original, entered);
    DisposeSubrecordOf(f.subtable, original);
  }
  MakeCurrentSubrecord(now, entered);
  MarkCurrentRecordChanged(now.table);
  SetOK(true);
}

void CmdEnterNewSubrecord(CommandCall& call) { EnterSubrecord(call, true); }
void CmdEditCurrentSubrecord(CommandCall& call) { EnterSubrecord(call, false); }

}  // namespace

void RegisterSubrecordCommands() {
  RegisterCommandRoutine(kCmdFirstSubrecord, CmdFirstSubrecord);
  RegisterCommandRoutine(kCmdNextSubrecord, CmdNextSubrecord);
  RegisterCommandRoutine(kCmdSelectAllSubrecords, CmdSelectAllSubrecords);
  RegisterCommandRoutine(kCmdAppendSubrecord, CmdAppendSubrecord);
  RegisterCommandRoutine(kCmdNoCurrentSubrecord, CmdNoCurrentSubrecord);
  RegisterCommandRoutine(kCmdNoCurrentSubrecordAlt, CmdNoCurrentSubrecord);
  RegisterCommandRoutine(kCmdSortSubrecords, CmdSortSubrecords);
  RegisterCommandRoutine(kCmdApplyToSubrecords, CmdApplyToSubrecords);
  RegisterCommandRoutine(kCmdQuerySubrecords, CmdQuerySubrecords);
  RegisterCommandRoutine(kCmdEnterNewSubrecord, CmdEnterNewSubrecord);
  RegisterCommandRoutine(kCmdEditCurrentSubrecord, CmdEditCurrentSubrecord);
}
