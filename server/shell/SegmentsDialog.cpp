// SegmentsDialog: the form runs one step at a time; after each step the lists are rebuilt from the
// segment array and the objects enabled from the selection, so that the form never shows a state the
// array does not hold. Only segments added while it is open (not yet open as segments) may go.
#include "server/shell/SegmentsDialog.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DataFileLayout.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/SegmentCreation.h"
#include "server/index/CacheWriter.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

constexpr char kFormName[] = "selectsegs";
constexpr char kList[] = "listbase";
constexpr char kListNumbers[] = "listbasex";
constexpr char kAdd[] = "badd";
constexpr char kRemove[] = "bdelete";
constexpr char kNoLimit[] = "rb_Seg_Size1";
constexpr char kLimit[] = "rb_Seg_Size2";
constexpr char kLimitText[] = "blocksize";
constexpr char kSetLimit[] = "bset";
constexpr int16_t kDialogWindowType = 5;
constexpr int32_t kListMargin = 20;
constexpr int32_t kListWidth = 396;  // the list object's width in the form
constexpr char kEllipsis[] = "...";

std::string Text(const unsigned char* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

void ToPascal(const std::string& text, unsigned char* pascal) {
  const size_t length = std::min<size_t>(text.size(), 255);
  pascal[0] = uint8_t(length);
  std::memcpy(pascal + 1, text.data(), length);
}

int32_t StringWidth(const std::string& text) {
  unsigned char pascal[256];
  ToPascal(text, pascal);
  return TbStringWidth(pascal);
}

std::string SegmentPath(const SegmentInfo& s) {
  char path[1024];
  return TbFileSpecToPath(&s.spec, path, sizeof path) == 0 ? std::string(path) : Text(s.path);
}

// The selected line (0 none): the list variable's current element.
int32_t SelectedLine(DialogContext* context) {
  int32_t line = 0;
  InDialogScope(context, kList, [&](const unsigned char* name) {
    LangValue value;
    ReadScopeVariable(name, value);
    if (value.array.count > 0 && value.array.current >= 1 && value.array.current <= value.array.count)
      line = value.array.current;
  });
  return line;
}

void SelectLine(DialogContext* context, int32_t line) {
  InDialogScope(context, kList, [&](const unsigned char* name) {
    LangValue value;
    ReadScopeVariable(name, value);
    value.array.current = int16_t(line);
    StoreScopeVariable(name, value);
  });
}

void FillLists(DialogContext* context, int32_t selected) {
  NewDialogTextArray(context, kList);
  NewDialogLongArray(context, kListNumbers);
  unsigned char line[256];
  for (int32_t n = 1; n <= SegmentCount(); ++n) {
    ToPascal(ShortenPathToWidth(BuildSegmentListLine(n), kListWidth - kListMargin, StringWidth), line);
    SetDialogArrayElementText(context, kList, n, line);
    SetDialogArrayElementNumber(context, kListNumbers, n, n);
  }
  SelectLine(context, selected <= SegmentCount() ? selected : 0);
}

// The selected segment's limit in the radio buttons and the field.
void ShowLimit(DialogContext* context, int32_t segment) {
  const SegmentInfo* s = Segment(segment);
  const int32_t limit = s ? s->sizeLimit : 0;
  SetDialogVariableLong(context, kNoLimit, limit == 0 ? 1 : 0);
  SetDialogVariableLong(context, kLimit, limit == 0 ? 0 : 1);
  unsigned char text[256];
  ToPascal(limit == 0 ? std::string() : std::to_string(limit / kSegmentLimitUnit), text);
  SetDialogVariableText(context, kLimitText, text);
}

void EnableObjects(DialogContext* context) {
  const int32_t line = SelectedLine(context);
  const SegmentInfo* s = Segment(line);
  EnableDialogObject(context, kAdd, SegmentCount() < kMaxSegments);
  EnableDialogObject(context, kRemove, s && !s->open);
  for (const char* name : {kNoLimit, kLimit, kSetLimit}) EnableDialogObject(context, name, s != nullptr);
  unsigned char field[32];
  CopyCStringToPascal(kLimitText, field);
  SetDialogObjectEnterable(context, field, s && GetDialogVariableLong(context, kLimit) != 0);
}

void ApplyLimit(DialogContext* context, int32_t segment) {
  unsigned char text[256];
  GetDialogVariableText(context, kLimitText, text);
  const bool limited = GetDialogVariableLong(context, kLimit) != 0;
  SetSegmentLimit(segment, limited, limited ? std::atoi(Text(text).c_str()) : 0);
}

void AddSegment(DialogContext* context, int16_t mode) {
  if (CreateSegment(mode, SegmentCount(), false)) {
    FillLists(context, SegmentCount());
    ShowLimit(context, SegmentCount());
  }
}

// One step's object: the radio buttons switch the field, the buttons act on the selection.
void HandleObject(DialogContext* context, const unsigned char* object, int16_t mode) {
  const int32_t line = SelectedLine(context);
  if (EqualPascalToCString(object, kNoLimit)) {
    SetDialogVariableLong(context, kLimit, 0);
  } else if (EqualPascalToCString(object, kLimit)) {
    SetDialogVariableLong(context, kNoLimit, 0);
  } else if (EqualPascalToCString(object, kSetLimit) && line > 0) {
    ApplyLimit(context, line);
    FillLists(context, line);
  } else if (EqualPascalToCString(object, kAdd)) {
    AddSegment(context, mode);
  } else if (EqualPascalToCString(object, kRemove) && line > 0) {
    if (RemoveSegment(mode, line)) FillLists(context, std::min(line, SegmentCount()));
    ShowLimit(context, SelectedLine(context));
  }
}

bool BeingEnded() { return gCurrentTaskUser && gCurrentTaskUser->fAbortRequested; }

}  // namespace

std::string BuildSegmentListLine(int32_t segment) {
  const SegmentInfo* s = Segment(segment);
  if (!s) return {};
  std::string line = SegmentPath(*s);
  if (s->sizeLimit != 0) {
    unsigned char before[256], after[256];
    TbGetIndString(before, kSegmentTextList, kSegmentTextLimitBefore);
    TbGetIndString(after, kSegmentTextList, kSegmentTextLimitAfter);
    line += Text(before) + std::to_string(s->sizeLimit / kSegmentLimitUnit) + Text(after);
  }
  return line;
}

std::string ShortenPathToWidth(const std::string& path, int32_t width,
                               const std::function<int32_t(const std::string&)>& measure) {
  if (measure(path) <= width) return path;
  const size_t first = path.find('/', 1);
  if (first == std::string::npos) return path;
  const std::string head = path.substr(0, first + 1);
  std::string rest = path.substr(first + 1);
  for (;;) {
    const size_t next = rest.find('/');
    if (next == std::string::npos) return kEllipsis + rest;
    rest = rest.substr(next + 1);
    const std::string candidate = head + kEllipsis + "/" + rest;
    if (measure(candidate) <= width) return candidate;
  }
}

bool RunSegmentsDialog(int16_t mode, bool addFirst) {
  if (!gCurrentTaskUser || BeingEnded()) return false;
  DialogContext* context = NewDialogContext(true);
  if (!context) return false;
  const int32_t atStart = SegmentCount();
  FillLists(context, 1);
  ShowLimit(context, 1);
  TbPort* savedPort = TbGetPort();
  DialogContext* opened = OpenDialog(kFormName, nullptr, kDialogModal, kDialogWindowType, false, context, false);
  if (!opened) {
    DiscardDialogContext(context);
    return false;
  }
  bool cancelled = true;
  if (!opened->closed) {
    if (addFirst) AddSegment(opened, mode);
    EnableObjects(opened);
    unsigned char object[32];
    int32_t shown = SelectedLine(opened);
    cancelled = false;
    while (!RunDialogStep(opened, object, &cancelled)) {
      if (BeingEnded()) {
        cancelled = true;
        break;
      }
      HandleObject(opened, object, mode);
      if (const int32_t line = SelectedLine(opened); line != shown) {
        ShowLimit(opened, line);
        shown = line;
      }
      EnableObjects(opened);
    }
  }
  InitSegments(atStart, mode, cancelled);
  CloseDialog(opened, false);
  TbSetPort(savedPort);
  if (cancelled) {
    DeriveSegmentBaseName();
  } else {
    unsigned char base[256];
    GetSegmentBaseName(base);
  }
  return !cancelled;
}

bool AddSegmentAfterFullDataFile() {
  const int32_t before = SegmentCount();
  if (!RunSegmentsDialog(kSegmentsCreateFiles, true) || SegmentCount() <= before) return false;
  CacheWriteSoon();
  return true;
}
