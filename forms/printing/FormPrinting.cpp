// The printing loop keeps one page position, in pixels from the top of the printable area, where
// the next area prints; an area that does not fit above the footer (and the room a detail keeps
// for the per-page break area) starts a new page first. The values of the break criteria are kept
// as the text the field shows and, for numbers, as the number, so that a change is told the way the
// field's type compares.
#include "forms/printing/FormPrinting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "forms/printing/BreakCriteria.h"
#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintDialogs.h"
#include "forms/printing/PrintJobs.h"
#include "forms/printing/PrintProgress.h"
#include "forms/printing/VPrintingFormContext.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/TextReferences.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/FieldReferences.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "language/core/RelationLinks.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineLanguageServices.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/ServiceHook.h"

namespace {

FormsPrintingState& S() { return CurrentFormsPrintingState(); }

// A break value as compared: its shown text, and its number when it has one. A number's text is
// made only when it meets a value with none, which is rare: every record compares its criteria.
struct BreakValue {
  mutable std::string text;
  bool numeric = false;
  double number = 0;
  uint8_t tag = kLangUndefined, marker = kLangMarkerNone;
  uint8_t payload[8] = {};  // a number's own bytes, for its text
  const std::string& Text() const {
    if (numeric && text.empty()) {
      LangValue raw;
      raw.tag = tag;
      raw.marker = marker;
      std::memcpy(raw.bytes, payload, sizeof payload);
      FormatForDisplay(raw, std::string(), &text, nullptr);
      text.resize(std::min<size_t>(text.size(), 80));
    }
    return text;
  }
  bool operator==(const BreakValue& o) const {
    if (numeric && o.numeric) return std::fabs(number - o.number) <= 1e-9 * std::max(1.0, std::fabs(number));
    return Text() == o.Text();
  }
};

// A field's value of the current record, or a formula's result evaluated in the printing process.
bool CriterionValue(const BreakCriterion& c, int16_t formTable, LangValue& raw) {
  if (c.formula) return Installed<EngineLanguageServices>().evaluateFormula(c.formula, formTable, &raw);
  return c.field != 0 && ReadCurrentField(c.table != 0 ? c.table : formTable, c.field, raw);
}

BreakValue CurrentBreakValue(const BreakCriterion& c, int16_t formTable) {
  BreakValue v;
  LangValue raw;
  if (CriterionValue(c, formTable, raw)) {
    v.numeric = LangValueNumber(raw, &v.number) && raw.tag != kLangShortString && raw.tag != kLangText;
    if (v.numeric) {
      v.tag = raw.tag;
      v.marker = raw.marker;
      std::memcpy(v.payload, raw.bytes, sizeof v.payload);
    } else {
      FormatForDisplay(raw, std::string(), &v.text, nullptr);
      v.text.resize(std::min<size_t>(v.text.size(), 80));
    }
  }
  DisposeValue(raw);
  return v;
}

// An area by its place in the form: its bounds are read again after its event, whose methods may
// have moved the markers.
enum class AreaKind : uint8_t { kHeader, kBreakHeader, kDetail, kBreak, kFooter };
struct Area {
  AreaKind kind;
  int16_t index = 0;  // the level of a break header, the area number of a break
};

// A detail object that grows with what it shows: a text field or variable marked to grow
// vertically prints its whole text at its width; a picture so marked keeps its frame's height. At
// a page's end either is cut between whole lines (slices of 16 pixels for a picture).
struct ExpandingObject {
  VFormObject_Control* object;
  int16_t lineHeight;
};

constexpr int16_t kPictureSlice = 16;

bool IsExpandingObject(VFormObject& object) {
  const RuntimeObjectRecord& r = *object.GetRecord();
  if (r.IsHidden() || !(r.resizing & kResizeGrowV)) return false;
  if (r.type != kRecordField && r.type != kRecordActive) return false;
  auto* control = dynamic_cast<VFormObject_Control*>(&object);
  if (!control || control->IsBooleanField()) return false;
  return control->IsPictureObject() || control->HasEntryArea() || (r.type == kRecordActive && r.kind == kActiveDisplay);
}

bool IsSubformObject(const VFormObject& object) {
  const RuntimeObjectRecord& r = *object.GetRecord();
  return r.type == kRecordSubform && !r.IsHidden();
}

// A subform of the detail being printed: the related records of the current record (selected in
// the related table) or the subrecords of its subtable field, and a context of the subform's form
// that prints them.
struct SubformPrint {
  VFormObject* object = nullptr;
  int16_t table = 0;  // the related table, or for subrecords the parent's
  std::unique_ptr<VPrintingFormContext> context;
  SubrecordField field;
  std::vector<TbHandle> subrecords;
  bool subtable = false;

  int32_t Count() const { return subtable ? int32_t(subrecords.size()) : std::max(SelectionSizeOf(table), 0); }
  // The record of row j made the one the form's objects show.
  void Load(int32_t j) {
    if (!subtable) {
      SetSelectionPosition(table, j);
      LoadRecordAtPosition(table);
      return;
    }
    MakeCurrentSubrecord(field, subrecords[size_t(j)]);
    context->SetSubrecord(field.subtable, subrecords[size_t(j)]);
  }
};

// The form named so in the list, else the first one not in the trash.
const TableFormEntry* ChosenForm(const std::vector<TableFormEntry>& forms, const std::string& name) {
  for (const TableFormEntry& e : forms)
    if (!name.empty() && e.name == name) return &e;
  for (const TableFormEntry& e : forms)
    if (!e.InTrash()) return &e;
  return nullptr;
}

constexpr size_t kMostSubrecords = 1 << 20;
constexpr int kMostNestingLevels = 8;

// The subform's rows taken and its list form (else the first form of its table or subtable)
// loaded; false when the subform has nothing to print.
bool OpenSubform(VFormObject& object, int16_t parentTable, SubformPrint* s) {
  const SubformSettings& settings = object.GetRecord()->subform;
  if (settings.table == 0 || !HasCurrentRecord(parentTable)) return false;
  auto context = std::make_unique<VPrintingFormContext>();
  int16_t error = 0;
  if (settings.table > 0) {
    ValueReference reference;
    reference.kind = kReferenceField;
    reference.field.table = parentTable;
    reference.field.field = settings.table;
    int16_t subfield = 0;
    if (!ResolveSubtableField(reference, parentTable, &s->field, &subfield) || subfield != 0) return false;
    const std::vector<TableFormEntry> forms = DescriptorForms(s->field.subtable);
    const TableFormEntry* entry = ChosenForm(forms, settings.listForm);
    if (!entry || !context->LoadFormObjects(entry->formNumber, parentTable, &error)) return false;
    context->SetMarkers(*entry);
    for (TbHandle r = AllSubrecordsHead(s->field); r && s->subrecords.size() < kMostSubrecords; r = SubrecordLink(r, kLinkAll))
      s->subrecords.push_back(r);
    s->subtable = true;
    s->table = parentTable;
  } else {
    const int16_t table = int16_t(-settings.table);
    int16_t keyField = 0;
    const int16_t link = LinkFieldTo(table, parentTable, &keyField);
    LangValue key;
    if (link == 0 || !ReadCurrentField(parentTable, keyField, key)) return false;
    SelectRecordsWithValue(table, link, key);
    DisposeValue(key);
    const std::vector<TableFormEntry> forms = TableForms(table);
    const TableFormEntry* entry = ChosenForm(forms, settings.listForm);
    if (!entry || !context->LoadFormObjects(table, entry->name, &error)) return false;
    context->SetMarkers(*entry);
    s->table = table;
  }
  s->object = &object;
  s->context = std::move(context);
  return true;
}

}  // namespace

int16_t MeasureObjectHeight(VFormObject_Control& object, VPainter& painter, int16_t* lineHeight) {
  const ObjectRect& frame = object.GetRecord()->rect;
  if (object.IsPictureObject()) {
    *lineHeight = kPictureSlice;
    return int16_t(frame.bottom - frame.top);
  }
  return object.WholeTextHeight(painter, lineHeight);
}

namespace {

class PrintRun {
 public:
  PrintRun(VPrintingFormContext& context, int16_t table, bool currentOnly)
      : fContext(context), fAreas(context.Areas()), fTable(table), fCurrentOnly(currentOnly) {
    NoteObjectKinds();
  }
  // A subform's level: its records print below the parent's, at the subform's left.
  PrintRun(PrintRun& parent, SubformPrint& subform)
      : fContext(*subform.context), fAreas(subform.context->Areas()), fTable(subform.table), fCurrentOnly(false),
        fParent(&parent), fOffsetH(int16_t(parent.fOffsetH + subform.object->GetRecord()->rect.left)),
        fPageHeight(parent.fPageHeight), fReserve(parent.fReserve) {
    // The level's break area 1 closes each of its pages: the page keeps room for it.
    if (fAreas.BreakCount() > 0) fReserve = int16_t(fReserve + fAreas.BreakBottom(1) - fAreas.BreakTop(1));
    NoteObjectKinds();
  }
  void Run();

 private:
  VPainter* Port() const { return PrintPort(); }
  void NoteObjectKinds();
  int16_t Room() const { return int16_t(fPageHeight - fAreas.FooterHeight() - S().pagePosition); }
  void Bounds(Area area, int16_t* top, int16_t* bottom) const;
  void PrintArea(int16_t event, Area area);
  int16_t PrintAt(int16_t event, Area area);
  void PrintHeader();
  void PrintFooter();
  void PrintPageBreak();
  void PrintBreakAreas(int16_t fromLevel);
  void PrintBreakHeaders(int16_t fromLevel);
  void PrintDetailArea(bool last);
  void PrintDetailAreaOfRecord(bool last);
  std::vector<ExpandingObject> ExpandingObjects() const;
  bool DetailGrows() const;
  int16_t ExpandDetail(std::vector<ExpandingObject>& expanding);
  int16_t ComputeDetailHeight();
  int16_t CutAt(const std::vector<ExpandingObject>& expanding, int16_t from, int16_t limit) const;
  void PrintExpandingDetail(bool last);
  int16_t ChangedLevel();
  void StoreBreakValues();
  int16_t Left() const { return int16_t(GetPrintableRect().left + fOffsetH); }
  std::vector<VFormObject*> Subforms(bool expanding) const;
  void StartPluginAreas();
  void EndPluginAreas();
  void GrowTo(const ObjectRect& r, int32_t height, int32_t* grown);
  std::vector<VFormObject_Plugin*> ReportingAreas() const;
  void PrintAreaPieces(int16_t from, int16_t to);
  void PrintSubformInFrame(VFormObject& object, int16_t framePosition);
  void PrintSubformsInFrames(int16_t from, int16_t to, int16_t position);
  int16_t SubformLevelHeight(VFormObject& object);
  void PrintSubformLevel(VFormObject& object);

  VPrintingFormContext& fContext;
  const FormAreas& fAreas;
  int16_t fTable;
  bool fCurrentOnly;
  PrintRun* fParent = nullptr;
  int16_t fOffsetH = 0;  // the level's left on the page, from the printable left
  int16_t fPageHeight = 0;
  int16_t fReserve = 0;
  int16_t fHeaderEnd = 0;  // where the level's header ended on the page
  // The row where each subform marked to continue stopped in its frame, for the record's next pass.
  std::map<const VFormObject*, int32_t> fContinueFrom;
  bool fContinue = false;  // a frame has rows left: the detail prints again on the next page
  int16_t fContinuePage = 0;
  std::vector<BreakCriterion> fCriteria;
  std::vector<BreakValue> fStored;
  bool fFirst = true;
  std::vector<VFormObject_Plugin*> fAreasStarted;  // the form's plug-in areas, for the record's detail
  struct ReportingArea {
    VFormObject_Plugin* area;
    uint8_t resizing;  // as the form has it
  };
  std::vector<ReportingArea> fReporting;  // those of the detail that report their own height
  // An object's kind stays what the form gives it: a form with no subform or plug-in area is not
  // searched for them at every record.
  bool fHasSubforms = false;
  bool fHasPluginAreas = false;
};

void PrintRun::NoteObjectKinds() {
  for (VFormObject* o : fContext.AllObjects()) {
    if (o->GetRecord()->type == kRecordSubform) fHasSubforms = true;
    if (o->IsPluginArea()) fHasPluginAreas = true;
  }
}

void PrintRun::Bounds(Area area, int16_t* top, int16_t* bottom) const {
  switch (area.kind) {
    case AreaKind::kHeader: *top = 0, *bottom = fAreas.header; break;
    case AreaKind::kBreakHeader:
      *top = area.index == 1 ? fAreas.header : fAreas.breakHeaders[size_t(area.index - 2)];
      *bottom = fAreas.breakHeaders[size_t(area.index - 1)];
      break;
    case AreaKind::kDetail: *top = fAreas.DetailTop(), *bottom = fAreas.detail; break;
    case AreaKind::kBreak: *top = fAreas.BreakTop(area.index), *bottom = fAreas.BreakBottom(area.index); break;
    case AreaKind::kFooter: *top = fAreas.FooterTop(), *bottom = fAreas.footer; break;
  }
}

// The footer stands at the page's bottom, every other area at the page position; the height printed.
int16_t PrintRun::PrintAt(int16_t event, Area area) {
  const TbRect printable = GetPrintableRect();
  const bool footer = area.kind == AreaKind::kFooter;
  int16_t top = 0, bottom = 0;
  Bounds(area, &top, &bottom);
  auto place = [&] {
    const int16_t position = footer ? int16_t(fPageHeight - (bottom - top)) : S().pagePosition;
    fContext.SetPrintOrigin(int16_t(printable.left + fOffsetH), int16_t(printable.top + position - top));
  };
  place();
  fContext.SendAreaEvent(event, top, bottom);
  if (PendingRuntimeError() != 0) S().abort = true;
  Bounds(area, &top, &bottom);
  place();
  if (VPainter* port = Port()) fContext.DrawFormArea(*port, top, bottom);
  CheckPrintError();
  return int16_t(std::max(bottom - top, 0));
}

void PrintRun::PrintArea(int16_t event, Area area) {
  int16_t top = 0, bottom = 0;
  Bounds(area, &top, &bottom);
  if (S().abort || bottom <= top) return;
  const int16_t height = PrintAt(event, area);
  S().pagePosition = int16_t(S().pagePosition + height);
  PrintIdleProc();
}

void PrintRun::PrintHeader() {
  PrintArea(kEventHeader, {AreaKind::kHeader});
  fHeaderEnd = S().pagePosition;
}

void PrintRun::PrintFooter() {
  if (fParent || S().abort || fAreas.FooterHeight() <= 0) return;
  PrintAt(kEventPrintingFooter, {AreaKind::kFooter});
}

void PrintRun::PrintPageBreak() {
  if (S().abort) return;
  if (fParent) {
    // This level's break area 1 closes its page; the outer levels end the page and begin the
    // next; this level's header follows theirs.
    if (fAreas.BreakCount() > 0) PrintArea(kEventPrintingBreak, {AreaKind::kBreak, 1});
    if (S().abort) return;
    fParent->PrintPageBreak();
    if (!S().abort) PrintHeader();
    return;
  }
  if (!S().breakProcessing && fAreas.BreakCount() > 0) PrintArea(kEventPrintingBreak, {AreaKind::kBreak, 1});
  PrintFooter();
  const int32_t last = S().session ? S().session->GetLastPage() : -1;
  if (last > 0 && S().pageNumber >= last) {
    S().abort = true;
    return;
  }
  EndPrintPage();
  CheckPrintError();
  if (S().abort) return;
  BeginPrintPage();
  CheckPrintError();
  PrintHeader();
}

void PrintRun::PrintBreakAreas(int16_t fromLevel) {
  for (int16_t level = S().breakLevels; level >= fromLevel && !S().abort; --level) {
    S().currentBreakLevel = level;
    const int16_t area = fAreas.AreaOfLevel(level);
    if (area < 1 || area > fAreas.BreakCount()) continue;
    const int16_t top = fAreas.BreakTop(area), bottom = fAreas.BreakBottom(area);
    if (Room() < bottom - top) PrintPageBreak();
    PrintArea(kEventPrintingBreak, {AreaKind::kBreak, area});
  }
}

void PrintRun::PrintBreakHeaders(int16_t fromLevel) {
  const int16_t count = int16_t(fAreas.breakHeaders.size());
  for (int16_t level = fromLevel; level <= S().breakLevels && !S().abort; ++level) {
    S().currentBreakLevel = level;
    if (level > count) continue;
    const int16_t top = level == 1 ? fAreas.header : fAreas.breakHeaders[size_t(level - 2)];
    const int16_t bottom = fAreas.breakHeaders[size_t(level - 1)];
    if (Room() < bottom - top) PrintPageBreak();
    PrintArea(kEventHeader, {AreaKind::kBreakHeader, level});
  }
}

// The detail's expanding objects, from the top down.
std::vector<ExpandingObject> PrintRun::ExpandingObjects() const {
  std::vector<ExpandingObject> found;
  const int16_t top = fAreas.DetailTop(), bottom = fAreas.detail;
  for (VFormObject* o : fContext.CurrentObjects()) {
    const ObjectRect& r = o->GetRecord()->rect;
    if (r.top >= top && r.top < bottom && IsExpandingObject(*o))
      found.push_back({static_cast<VFormObject_Control*>(o), 1});
  }
  std::stable_sort(found.begin(), found.end(), [](const ExpandingObject& a, const ExpandingObject& b) {
    return a.object->GetRecord()->rect.top < b.object->GetRecord()->rect.top;
  });
  return found;
}

// Whether the detail has an object that grows with what it shows or a subform that grows with its
// records: every record asks, so one pass over the objects answers, without the lists.
bool PrintRun::DetailGrows() const {
  const int16_t top = fAreas.DetailTop(), bottom = fAreas.detail;
  bool growingSubform = false;
  for (VFormObject* o : fContext.CurrentObjects()) {
    const RuntimeObjectRecord& r = *o->GetRecord();
    if (r.rect.top < top || r.rect.top >= bottom) continue;
    if (IsExpandingObject(*o)) return true;
    if ((r.resizing & kResizeGrowV) && IsSubformObject(*o)) growingSubform = true;
  }
  return growingSubform && !Subforms(true).empty();
}

// The object of the rectangle takes the height it shows and what lies below it moves down; the
// detail's growth in all stays within 30000.
void PrintRun::GrowTo(const ObjectRect& r, int32_t height, int32_t* grown) {
  const int32_t growth = height - (r.bottom - r.top);
  if (growth <= 0) return;
  const int16_t delta = int16_t(std::min<int32_t>(growth, 30000 - *grown));
  fContext.ShiftFormObjects(int16_t(r.bottom - 1), delta, true);
  *grown += delta;
}

// Each expanding object takes the height of what it shows, and each plug-in area that reports its
// height what it has left to print; the growth in all.
int16_t PrintRun::ExpandDetail(std::vector<ExpandingObject>& expanding) {
  int32_t grown = 0;
  if (VPainter* port = Port())
    for (ExpandingObject& e : expanding)
      GrowTo(e.object->GetRecord()->rect, MeasureObjectHeight(*e.object, *port, &e.lineHeight), &grown);
  for (const ReportingArea& a : fReporting) GrowTo(a.area->GetRecord()->rect, a.area->RemainingPrintHeight(), &grown);
  return int16_t(grown);
}

// The plug-in areas of the form are started for the record; those of the detail that report their
// own height print piece by piece with it.
void PrintRun::StartPluginAreas() {
  EndPluginAreas();
  if (!fHasPluginAreas) return;
  const int16_t top = fAreas.DetailTop(), bottom = fAreas.detail;
  for (VFormObject* o : fContext.AllObjects()) {
    if (!o->IsPluginArea()) continue;
    auto* area = static_cast<VFormObject_Plugin*>(o);
    fAreasStarted.push_back(area);
    const ObjectRect& r = o->GetRecord()->rect;
    if (!area->StartPrinting() || r.top < top || r.top >= bottom || o->GetRecord()->IsHidden()) continue;
    // It grows with what it reports, as a text marked so grows with its text.
    fReporting.push_back({area, o->GetRecord()->resizing});
    o->GetRecord()->resizing |= kResizeGrowV;
  }
}

void PrintRun::EndPluginAreas() {
  for (const ReportingArea& a : fReporting) a.area->GetRecord()->resizing = a.resizing;
  for (VFormObject_Plugin* area : fAreasStarted) area->EndPrinting();
  fAreasStarted.clear();
  fReporting.clear();
}

std::vector<VFormObject_Plugin*> PrintRun::ReportingAreas() const {
  std::vector<VFormObject_Plugin*> areas;
  for (const ReportingArea& a : fReporting) areas.push_back(a.area);
  return areas;
}

// The part of each reporting area in the band [from, to), while it has more to print.
void PrintRun::PrintAreaPieces(int16_t from, int16_t to) {
  VPainter* port = Port();
  if (!port) return;
  for (const ReportingArea& a : fReporting) {
    VFormObject_Plugin* area = a.area;
    const ObjectRect& r = area->GetRecord()->rect;
    const int16_t top = std::max(r.top, from), bottom = std::min(r.bottom, to);
    if (bottom <= top || area->RemainingPrintHeight() <= 0) continue;
    area->PrintPiece(*port, fContext.LocalToWindow(ObjectRect{top, r.left, bottom, r.right}, -1));
  }
}

int16_t PrintRun::ComputeDetailHeight() {
  const int16_t top = fAreas.DetailTop();
  fContext.SendAreaEvent(kEventLoad, top, fAreas.detail);
  fContext.BeginDetailShifts();
  std::vector<ExpandingObject> expanding = ExpandingObjects();
  int32_t grown = ExpandDetail(expanding);
  for (VFormObject* o : Subforms(true)) {
    const ObjectRect& r = o->GetRecord()->rect;
    grown += std::max(SubformLevelHeight(*o) - (r.bottom - r.top), 0);
  }
  fContext.EndDetailShifts();
  return int16_t(std::clamp<int32_t>(fAreas.detail - top + grown, 0, 32000));
}

// Where a slice of the detail that must end by the limit ends: between two whole lines of an
// expanding object the limit falls in, unless that gives no room at all.
int16_t PrintRun::CutAt(const std::vector<ExpandingObject>& expanding, int16_t from, int16_t limit) const {
  int16_t cut = limit;
  for (const ExpandingObject& e : expanding) {
    const ObjectRect& r = e.object->GetRecord()->rect;
    if (r.top >= limit || r.bottom <= limit) continue;
    const int16_t lines = int16_t(std::max<int32_t>(limit - r.top - 1, 0) / std::max<int16_t>(e.lineHeight, 1));
    const int16_t at = int16_t(r.top + 1 + lines * e.lineHeight);
    if (at > from && at < cut) cut = at;
  }
  return cut;
}

void PrintRun::PrintExpandingDetail(bool last) {
  const int16_t height = ComputeDetailHeight();
  bool breakAfter = false;
  if (fPageHeight - fReserve - S().pagePosition < height && S().pagePosition > fHeaderEnd) PrintPageBreak();
  if (fPageHeight - fHeaderEnd - fReserve < height) breakAfter = true;
  if (S().abort) return;
  const TbRect printable = GetPrintableRect();
  fContext.SetPrintOrigin(Left(), int16_t(printable.top + S().pagePosition - fAreas.DetailTop()));
  fContext.SendAreaEvent(kEventPrintingDetail, fAreas.DetailTop(), fAreas.detail);
  if (PendingRuntimeError() != 0) {
    S().abort = true;
    return;
  }
  // Measured again: the event's methods may have changed what the objects show or the markers.
  fContext.BeginDetailShifts();
  std::vector<ExpandingObject> expanding = ExpandingObjects();
  const int16_t top = fAreas.DetailTop();
  const int16_t bottom = int16_t(std::min<int32_t>(fAreas.detail + ExpandDetail(expanding), 32000));
  std::vector<VFormObject*> whole;
  for (const ExpandingObject& e : expanding)
    if (!e.object->IsPictureObject()) whole.push_back(e.object);
  // A subform that grows prints its records in its frame's place: the band stops at its top and
  // goes on from its bottom below them.
  std::vector<VFormObject*> levels = Subforms(true);
  std::stable_sort(levels.begin(), levels.end(), [](VFormObject* a, VFormObject* b) {
    return a->GetRecord()->rect.top < b->GetRecord()->rect.top;
  });
  size_t next = 0;
  for (int16_t at = top; at < bottom && !S().abort;) {
    while (next < levels.size() && levels[next]->GetRecord()->rect.top < at) ++next;
    int32_t room = fPageHeight - fReserve - S().pagePosition;
    if (room <= 0) room = fPageHeight - S().pagePosition;
    int16_t end = room <= 0 || bottom - at <= room ? bottom : CutAt(expanding, at, int16_t(at + room));
    VFormObject* level = next < levels.size() && levels[next]->GetRecord()->rect.top <= end ? levels[next] : nullptr;
    if (level) end = level->GetRecord()->rect.top;
    fContext.SetPrintOrigin(Left(), int16_t(printable.top + S().pagePosition - at));
    if (VPainter* port = Port()) fContext.DrawFormArea(*port, at, end, whole, ReportingAreas());
    PrintAreaPieces(at, end);
    PrintSubformsInFrames(at, end, S().pagePosition);
    CheckPrintError();
    S().pagePosition = int16_t(S().pagePosition + (end - at));
    at = end;
    if (level) {
      const int16_t resume = std::max(level->GetRecord()->rect.bottom, at);
      const int16_t before = S().pagePosition;
      const int16_t page = S().pageNumber;
      fContext.PutObjectsBack();
      PrintSubformLevel(*level);
      fContext.ReapplyVerticalShifts();
      // Like an expanding text, it grows but keeps at least its frame's height.
      if (S().pageNumber == page) S().pagePosition = std::max<int16_t>(S().pagePosition, int16_t(before + resume - at));
      at = resume;
      ++next;
      continue;
    }
    if (at < bottom) {
      // The other areas print where they stand: their objects are not moved by the detail's growth.
      fContext.PutObjectsBack();
      PrintPageBreak();
      fContext.ReapplyVerticalShifts();
    }
  }
  fContext.EndDetailShifts();
  PrintIdleProc();
  if (breakAfter && !last) PrintPageBreak();
}

// A record's detail; while a frame marked to continue has rows left, the detail prints again on
// the next page and the frame goes on from the row where it stopped.
void PrintRun::PrintDetailArea(bool last) {
  fContinueFrom.clear();
  for (;;) {
    fContinue = false;
    StartPluginAreas();
    PrintDetailAreaOfRecord(last);
    EndPluginAreas();
    if (!fContinue || S().abort) break;
    if (S().pageNumber == fContinuePage) PrintPageBreak();
    if (S().abort) break;
  }
  fContinueFrom.clear();
}

void PrintRun::PrintDetailAreaOfRecord(bool last) {
  if (!fReporting.empty() || DetailGrows()) {
    PrintExpandingDetail(last);
    return;
  }
  const int16_t top = fAreas.DetailTop(), height = int16_t(fAreas.detail - top);
  bool breakAfter = false;
  if (fPageHeight - fReserve - S().pagePosition < height && S().pagePosition > fHeaderEnd) PrintPageBreak();
  if (fPageHeight - fHeaderEnd - fReserve < height) breakAfter = true;
  const int16_t position = S().pagePosition;
  PrintArea(kEventPrintingDetail, {AreaKind::kDetail});
  if (!S().abort) PrintSubformsInFrames(fAreas.DetailTop(), fAreas.detail, position);
  if (breakAfter && !last) PrintPageBreak();
}

// The detail's subforms that grow with their records, or those that print inside their frames.
// One over a table that an outer level prints is left out: selecting its related records would
// replace the selection that level goes through (and a relation back would never end).
std::vector<VFormObject*> PrintRun::Subforms(bool expanding) const {
  std::vector<VFormObject*> found;
  if (!fHasSubforms) return found;
  int depth = 0;
  for (const PrintRun* level = this; level; level = level->fParent) ++depth;
  if (depth >= kMostNestingLevels) return found;
  auto printed = [this](int16_t table) {
    for (const PrintRun* level = this; level; level = level->fParent)
      if (level->fTable == table) return true;
    return false;
  };
  const int16_t top = fAreas.DetailTop(), bottom = fAreas.detail;
  for (VFormObject* o : fContext.CurrentObjects()) {
    const RuntimeObjectRecord& r = *o->GetRecord();
    if (r.rect.top >= top && r.rect.top < bottom && IsSubformObject(*o) && ((r.resizing & kResizeGrowV) != 0) == expanding &&
        !(r.subform.table < 0 && printed(int16_t(-r.subform.table))))
      found.push_back(o);
  }
  return found;
}

// The subforms whose frames begin in the band [from, to) printed at page position for from.
void PrintRun::PrintSubformsInFrames(int16_t from, int16_t to, int16_t position) {
  for (VFormObject* o : Subforms(false)) {
    const int16_t top = o->GetRecord()->rect.top;
    if (top >= from && top < to && !S().abort) PrintSubformInFrame(*o, int16_t(position + top - from));
  }
}

// The related records that fit in the frame (and on the page), each the detail of the subform's form.
void PrintRun::PrintSubformInFrame(VFormObject& object, int16_t framePosition) {
  SubformPrint s;
  if (!OpenSubform(object, fTable, &s)) return;
  const FormAreas& areas = s.context->Areas();
  const int16_t top = areas.DetailTop(), height = int16_t(areas.detail - top);
  const ObjectRect& frame = object.GetRecord()->rect;
  const int32_t limit = std::min<int32_t>(framePosition + (frame.bottom - frame.top), fPageHeight - fReserve);
  const TbRect printable = GetPrintableRect();
  const int32_t count = s.Count();
  const auto stopped = fContinueFrom.find(&object);
  const int32_t first = stopped == fContinueFrom.end() ? 0 : std::min(stopped->second, count);
  int32_t y = framePosition, j = first;
  for (; j < count && height > 0 && y + height <= limit && !S().abort; ++j, y += height) {
    s.Load(j);
    s.context->SetPrintOrigin(int16_t(Left() + frame.left), int16_t(printable.top + y - top));
    s.context->SendAreaEvent(kEventPrintingDetail, top, areas.detail);
    if (PendingRuntimeError() != 0) S().abort = true;
    if (VPainter* port = Port()) s.context->DrawFormArea(*port, top, areas.detail);
    CheckPrintError();
  }
  // A frame that took no row would take none on the next page either.
  if ((object.GetRecord()->subform.flags & kSubformPrintContinues) && j < count && j > first && !S().abort) {
    fContinueFrom[&object] = j;
    fContinue = true;
    fContinuePage = S().pageNumber;
  } else {
    fContinueFrom.erase(&object);
  }
}

// What a growing subform's records need: the header of its form and each record's detail, until
// that reaches the page's height.
int16_t PrintRun::SubformLevelHeight(VFormObject& object) {
  SubformPrint s;
  if (!OpenSubform(object, fTable, &s)) return 0;
  PrintRun level(*this, s);
  const FormAreas& areas = s.context->Areas();
  int32_t height = areas.header + (areas.BreakCount() >= 2 ? areas.BreakBottom(2) - areas.BreakTop(2) : 0);
  const int32_t count = s.Count();
  for (int32_t j = 0; j < count && height < fPageHeight; ++j) {
    s.Load(j);
    height += level.ComputeDetailHeight();
  }
  return int16_t(std::min<int32_t>(height, 32000));
}

// A growing subform's records as a level of their own: its header, then every related record's
// detail below the page position, with the page breaks of all levels, and its break area 2 once
// after them (as the main form's closing area).
void PrintRun::PrintSubformLevel(VFormObject& object) {
  SubformPrint s;
  if (!OpenSubform(object, fTable, &s)) return;
  PrintRun level(*this, s);
  level.PrintHeader();
  const int32_t count = s.Count();
  for (int32_t j = 0; j < count && !S().abort; ++j) {
    PrintIdleProc();
    s.Load(j);
    level.PrintDetailArea(j + 1 == count);
  }
  const FormAreas& areas = s.context->Areas();
  if (S().abort || areas.BreakCount() < 2) return;
  // Once it is printed, the level's page needs no room for its break area 1.
  if (fPageHeight - fReserve - S().pagePosition < areas.BreakBottom(2) - areas.BreakTop(2)) level.PrintPageBreak();
  level.PrintArea(kEventPrintingBreak, {AreaKind::kBreak, 2});
}

int16_t PrintRun::ChangedLevel() {
  for (int16_t k = 1; k <= S().breakLevels; ++k)
    if (!(CurrentBreakValue(fCriteria[size_t(k - 1)], fTable) == fStored[size_t(k - 1)])) return k;
  return int16_t(S().breakLevels + 1);
}

void PrintRun::StoreBreakValues() {
  for (int16_t k = 1; k <= S().breakLevels; ++k) fStored[size_t(k - 1)] = CurrentBreakValue(fCriteria[size_t(k - 1)], fTable);
}

void PrintRun::Run() {
  UpdatePrintableRect();
  BeginPrintPage();
  CheckPrintError();
  const TbRect printable = GetPrintableRect();
  fPageHeight = int16_t(printable.bottom - printable.top);
  fHeaderEnd = fAreas.header;
  fReserve = int16_t(fAreas.FooterHeight() +
                     (!S().breakProcessing && fAreas.BreakCount() > 0 ? fAreas.BreakBottom(1) - fAreas.BreakTop(1) : 0));
  if (!fCurrentOnly) SetSelectionPosition(fTable, BeforeSelectionPosition);
  PrintHeader();

  fCriteria = SortCriteriaOf(fTable);
  if (S().breakLevelsExplicit) S().breakLevels = int16_t(std::min<size_t>(S().breakLevels, fCriteria.size()));
  else S().breakLevels = int16_t(std::max<int32_t>(int32_t(fCriteria.size()) - 1, 0));
  S().breakLevels = std::min<int16_t>(S().breakLevels, kMostBreakLevels);
  fStored.assign(size_t(S().breakLevels), BreakValue{});
  // The methods whose aggregate calls get accumulators: the objects' (fields and active objects),
  // the form's and the table's.
  std::vector<int16_t> objectMethods, formMethods;
  for (VFormObject* o : fContext.AllObjects()) {
    const RuntimeObjectRecord& r = *o->GetRecord();
    if ((r.type == kRecordField || r.type == kRecordActive) && r.methodNumber != 0) objectMethods.push_back(r.methodNumber);
  }
  if (const FormRecord* form = fContext.GetForm()) formMethods.push_back(form->methodNumber);
  if (TbHandle descriptor = DescriptorOf(fTable)) formMethods.push_back(DescriptorTriggerMethod(descriptor));
  S().accumulators.Collect(fTable, S().breakLevels, formMethods, objectMethods);

  const int32_t count = fCurrentOnly ? 1 : SelectionSizeOf(fTable);
  for (int32_t i = 0; i < count && !S().abort; ++i) {
    if (!fCurrentOnly) {
      SetSelectionPosition(fTable, i);
      LoadRecordAtPosition(fTable);
    }
    int16_t changed = int16_t(S().breakLevels + 1);
    if (S().breakProcessing && !fFirst && !fCurrentOnly) {
      changed = ChangedLevel();
      if (changed <= S().breakLevels) {
        // The closing areas of the group that ended show its record's values.
        SetSelectionPosition(fTable, i - 1);
        LoadRecordAtPosition(fTable);
        PrintBreakAreas(changed);
        if (S().pageBreakLevel >= changed) PrintPageBreak();
        SetSelectionPosition(fTable, i);
        LoadRecordAtPosition(fTable);
      }
    }
    PendingRuntimeError() = 0;
    if (fFirst || changed <= S().breakLevels) PrintBreakHeaders(fFirst ? 1 : changed);
    S().accumulators.AccumulateRecord(fFirst ? 0 : changed);
    PrintDetailArea(i + 1 == count);
    if (S().breakProcessing) StoreBreakValues();
    fFirst = false;
  }
  if (!S().abort && S().breakProcessing && !fFirst && !fCurrentOnly) PrintBreakAreas(0);
  if (!fCurrentOnly) SetSelectionPosition(fTable, count);
  if (!S().breakProcessing && !S().abort && fAreas.BreakCount() > 0) {
    const int16_t area = fAreas.BreakCount();
    const int16_t top = fAreas.BreakTop(area), bottom = fAreas.BreakBottom(area);
    if (Room() < bottom - top) PrintPageBreak();
    PrintArea(kEventPrintingBreak, {AreaKind::kBreak, area});
  }
  PrintFooter();
  EndPrintPage();
  CheckPrintError();
  ClosePrintDocument();
  CheckPrintError();
  ClosePrintProgress();
}

}  // namespace

int16_t FormAreas::AreaOfLevel(int16_t level) const {
  return int16_t(std::max<int32_t>(BreakCount() - level, 1));
}

FormAreas AreasOfForm(const TableFormEntry& form) { return AreasOfMarkers(form.markers, form.headerCount, form.breakCount); }

FormAreas AreasOfMarkers(const std::array<int16_t, kFormMarkerCount>& markers, int16_t headerCount, int16_t breakCount) {
  FormAreas a;
  a.header = std::max<int16_t>(markers[kMarkerHeader], 0);
  const int16_t headers = int16_t(std::clamp<int32_t>(headerCount, 0, kMostHeaderMarkers));
  int16_t last = a.header;
  for (int16_t c = 0; c < headers; ++c) {
    last = std::max(last, markers[size_t(kMarkerFirstExtraHeader + c)]);
    a.breakHeaders.push_back(last);
  }
  a.detail = markers[kMarkerDetail] > last ? markers[kMarkerDetail] : int16_t(last + 1);
  const int16_t breaks = int16_t(std::clamp<int32_t>(breakCount, 0, kMostBreakMarkers));
  last = a.detail;
  for (int16_t k = 0; k < breaks; ++k) {
    last = std::max(last, markers[size_t(kMarkerFirstBreak + k)]);
    a.breaks.push_back(last);
  }
  a.footer = std::max(markers[kMarkerFooter], a.FooterTop());
  return a;
}

// One area of the form for the current record at the job's page position; a page that has not the
// room left begins first. The job stays open for the method's next areas and its page break.
int32_t PrintFormAreaOfRecord(int16_t table, const TableFormEntry& form, int16_t top, int16_t bottom) {
  auto context = std::make_unique<VPrintingFormContext>();
  int16_t error = 0;
  if (!context->LoadFormObjects(table, form.name, &error)) return -1;
  context->SetMarkers(form);
  OpenPrintJob();
  if (!HoldsPrinter()) return -1;
  UpdatePrintableRect();
  if (!PrintPort() || S().pageFinished) {
    BeginPrintPage();
    if (GetPrintError() != kPrintNoError) return -1;
  }
  const TbRect printable = GetPrintableRect();
  const int16_t pageHeight = int16_t(printable.bottom - printable.top), height = int16_t(bottom - top);
  if (S().pagePosition > 0 && pageHeight - S().pagePosition < height) {
    EndPrintPage();
    BeginPrintPage();
    if (GetPrintError() != kPrintNoError) return -1;
  }
  if (height <= 0) return 0;
  // The area's methods print as a selection's do: their break and subtotal functions answer.
  const int16_t printing = S().printingProcess;
  S().printingProcess = CurrentProcessNumber();
  context->SetPrintOrigin(printable.left, int16_t(printable.top + std::max<int16_t>(S().pagePosition, 0) - top));
  context->SendAreaEvent(kEventPrintingDetail, top, bottom);
  if (VPainter* port = PrintPort()) context->DrawFormArea(*port, top, bottom);
  S().printingProcess = printing;
  S().pagePosition = int16_t(std::max<int16_t>(S().pagePosition, 0) + height);
  return height;
}

bool ProcessOutputForm(int16_t table, TableFormEntry* form) {
  int32_t output = -1;
  const std::vector<TableFormEntry> forms = TableForms(table, nullptr, &output);
  // The process's own output form of the table, when it chose one that is still in the list.
  const int16_t chosen = CommandState().Table(table).outputForm.formNumber;
  for (size_t i = 0; chosen != 0 && i < forms.size(); ++i)
    if (forms[i].formNumber == chosen) output = int32_t(i);
  if (output < 0 || output >= int32_t(forms.size())) return false;
  *form = forms[size_t(output)];
  return true;
}

bool IsPrintingSelection() { return S().printingProcess != 0 && S().printingProcess == CurrentProcessNumber(); }

// Unless kept, the form's own print settings (when it has any) set up the page; unless told not to,
// or the print settings were chosen already, the page set-up and print dialogs ask first (the
// server has none). A cancelled dialog prints nothing and leaves OK at 0.
bool PrintSelectionWithForm(int16_t table, bool noDialogs, bool keepPrintSettings, bool currentRecordOnly) {
  TableFormEntry entry;
  if (!ProcessOutputForm(table, &entry)) return false;
  if (!S().pageFinished && HoldsPrinter()) EndPrintJob();
  auto context = std::make_unique<VPrintingFormContext>();
  int16_t error = 0;
  if (!context->LoadFormObjects(table, entry.name, &error)) return false;
  context->SetMarkers(entry);
  // The run's state is the printer's: it is set only once this process holds the printer, which
  // another process's job may keep a while.
  OpenPrintJob();
  if (!HoldsPrinter()) {
    SetOK(false);
    return true;
  }
  if (!keepPrintSettings && SetCurrentPrintSettings(entry.printTemplate.data(), entry.printTemplate.size()))
    ResetPrintJobRange();
  if (!S().breakLevelsExplicit) S().pageBreakLevel = 0;
  S().printingProcess = CurrentProcessNumber();
  S().abort = false;
  S().lastPrintError = kPrintNoError;
  unsigned char name[256] = {0};
  StructureTableName(table, name);
  SetPrintDocumentName(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  if (currentRecordOnly ? HasCurrentRecord(table) : SelectionSizeOf(table) > 0) {
    const bool ask = !noDialogs && !S().printSettingsChosen && !ProgramIsServer();
    if (!ask || (RunPrintSettingsDialog() && RunPrintJobDialog(true))) PrintRun(*context, table, currentRecordOnly).Run();
    else S().abort = true;
  }
  ClosePrintJob();
  context.reset();
  S().currentBreakLevel = 0;
  SetOK(!S().abort && S().lastPrintError == kPrintNoError);
  S().printingProcess = 0;
  S().abort = false;
  return true;
}
