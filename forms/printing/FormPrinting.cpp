// The printing loop keeps one page position, in pixels from the top of the printable area, where
// the next area prints; an area that does not fit above the footer (and the room a detail keeps
// for the per-page break area) starts a new page first. The values of the break criteria are kept
// as the text the field shows and, for numbers, as the number, so that a change is told the way the
// field's type compares.
#include "forms/printing/FormPrinting.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "forms/printing/BreakCriteria.h"
#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintJobs.h"
#include "forms/printing/PrintProgress.h"
#include "forms/printing/VPrintingFormContext.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/TextReferences.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "server/engine/EngineLanguageServices.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/ServiceHook.h"

namespace {

FormsPrintingState& S() { return CurrentFormsPrintingState(); }

// A break value as compared: its shown text, and its number when it has one.
struct BreakValue {
  std::string text;
  bool numeric = false;
  double number = 0;
  bool operator==(const BreakValue& o) const {
    if (numeric && o.numeric) return std::fabs(number - o.number) <= 1e-9 * std::max(1.0, std::fabs(number));
    return text == o.text;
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
    FormatForDisplay(raw, std::string(), &v.text, nullptr);
    v.text.resize(std::min<size_t>(v.text.size(), 80));
    v.numeric = LangValueNumber(raw, &v.number) && raw.tag != kLangShortString && raw.tag != kLangText;
  }
  DisposeValue(raw);
  return v;
}

class PrintRun {
 public:
  PrintRun(VPrintingFormContext& context, const FormAreas& areas, int16_t table, bool currentOnly)
      : fContext(context), fAreas(areas), fTable(table), fCurrentOnly(currentOnly) {}
  void Run();

 private:
  VPainter* Port() const { return PrintPort(); }
  int16_t Room() const { return int16_t(fPageHeight - fAreas.FooterHeight() - S().pagePosition); }
  void PrintArea(int16_t event, int16_t top, int16_t bottom);
  void PrintAt(int16_t event, int16_t top, int16_t bottom, int16_t position);
  void PrintHeader();
  void PrintFooter();
  void PageBreak();
  void BreakAreas(int16_t fromLevel);
  void BreakHeaders(int16_t fromLevel);
  void Detail(bool last);
  int16_t ChangedLevel();
  void StoreBreakValues();

  VPrintingFormContext& fContext;
  const FormAreas& fAreas;
  int16_t fTable;
  bool fCurrentOnly;
  int16_t fPageHeight = 0;
  int16_t fReserve = 0;
  std::vector<BreakCriterion> fCriteria;
  std::vector<BreakValue> fStored;
  bool fFirst = true;
};

void PrintRun::PrintAt(int16_t event, int16_t top, int16_t bottom, int16_t position) {
  const TbRect printable = GetPrintableRect();
  fContext.SetPrintOrigin(printable.left, int16_t(printable.top + position - top));
  fContext.SendAreaEvent(event, top, bottom);
  if (PendingRuntimeError() != 0) S().abort = true;
  if (VPainter* port = Port()) fContext.DrawArea(*port, top, bottom);
  CheckPrintError();
}

void PrintRun::PrintArea(int16_t event, int16_t top, int16_t bottom) {
  if (S().abort || bottom <= top) return;
  PrintAt(event, top, bottom, S().pagePosition);
  S().pagePosition = int16_t(S().pagePosition + bottom - top);
  PrintIdleProc();
}

void PrintRun::PrintHeader() { PrintArea(kEventHeader, 0, fAreas.header); }

void PrintRun::PrintFooter() {
  if (S().abort || fAreas.FooterHeight() <= 0) return;
  PrintAt(kEventPrintingFooter, fAreas.FooterTop(), fAreas.footer, int16_t(fPageHeight - fAreas.FooterHeight()));
}

void PrintRun::PageBreak() {
  if (S().abort) return;
  if (!S().breakProcessing && fAreas.BreakCount() > 0) PrintArea(kEventPrintingBreak, fAreas.BreakTop(1), fAreas.BreakBottom(1));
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

void PrintRun::BreakAreas(int16_t fromLevel) {
  for (int16_t level = S().breakLevels; level >= fromLevel && !S().abort; --level) {
    S().currentBreakLevel = level;
    const int16_t area = fAreas.AreaOfLevel(level);
    if (area < 1 || area > fAreas.BreakCount()) continue;
    const int16_t top = fAreas.BreakTop(area), bottom = fAreas.BreakBottom(area);
    if (Room() < bottom - top) PageBreak();
    PrintArea(kEventPrintingBreak, top, bottom);
  }
}

void PrintRun::BreakHeaders(int16_t fromLevel) {
  const int16_t count = int16_t(fAreas.breakHeaders.size());
  for (int16_t level = fromLevel; level <= S().breakLevels && !S().abort; ++level) {
    S().currentBreakLevel = level;
    if (level > count) continue;
    const int16_t top = level == 1 ? fAreas.header : fAreas.breakHeaders[size_t(level - 2)];
    const int16_t bottom = fAreas.breakHeaders[size_t(level - 1)];
    if (Room() < bottom - top) PageBreak();
    PrintArea(kEventHeader, top, bottom);
  }
}

void PrintRun::Detail(bool last) {
  const int16_t top = fAreas.DetailTop(), height = int16_t(fAreas.detail - top);
  bool breakAfter = false;
  if (fPageHeight - fReserve - S().pagePosition < height && S().pagePosition > fAreas.header) PageBreak();
  if (fPageHeight - fAreas.header - fReserve < height) breakAfter = true;
  PrintArea(kEventPrintingDetail, top, fAreas.detail);
  if (breakAfter && !last) PageBreak();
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
  fReserve = int16_t(fAreas.FooterHeight() +
                     (!S().breakProcessing && fAreas.BreakCount() > 0 ? fAreas.BreakBottom(1) - fAreas.BreakTop(1) : 0));
  if (!fCurrentOnly) SetSelectionPosition(fTable, BeforeSelectionPosition);
  PrintHeader();

  fCriteria = SortCriteriaOf(fTable);
  if (S().breakLevelsExplicit) S().breakLevels = int16_t(std::min<size_t>(S().breakLevels, fCriteria.size()));
  else S().breakLevels = int16_t(std::max<int32_t>(int32_t(fCriteria.size()) - 1, 0));
  S().breakLevels = std::min<int16_t>(S().breakLevels, kMostBreakLevels);
  fStored.assign(size_t(S().breakLevels), BreakValue{});
  S().accumulators.Collect(fTable, S().breakLevels);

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
        BreakAreas(changed);
        if (S().pageBreakLevel >= changed) PageBreak();
        SetSelectionPosition(fTable, i);
        LoadRecordAtPosition(fTable);
      }
    }
    PendingRuntimeError() = 0;
    if (fFirst || changed <= S().breakLevels) BreakHeaders(fFirst ? 1 : changed);
    S().accumulators.AccumulateSummaries();
    S().accumulators.AccumulateSubtotals(fFirst ? 0 : changed);
    Detail(i + 1 == count);
    if (S().breakProcessing) StoreBreakValues();
    fFirst = false;
  }
  if (!S().abort && S().breakProcessing && !fFirst && !fCurrentOnly) BreakAreas(0);
  if (!fCurrentOnly) SetSelectionPosition(fTable, count);
  if (!S().breakProcessing && !S().abort && fAreas.BreakCount() > 0) {
    const int16_t area = fAreas.BreakCount();
    const int16_t top = fAreas.BreakTop(area), bottom = fAreas.BreakBottom(area);
    if (Room() < bottom - top) PageBreak();
    PrintArea(kEventPrintingBreak, top, bottom);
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

FormAreas AreasOfForm(const TableFormEntry& form) {
  FormAreas a;
  a.header = std::max<int16_t>(form.markers[kMarkerHeader], 0);
  const int16_t headers = int16_t(std::clamp<int32_t>(form.headerCount, 0, kMostHeaderMarkers));
  int16_t last = a.header;
  for (int16_t c = 0; c < headers; ++c) {
    last = std::max(last, form.markers[size_t(kMarkerFirstExtraHeader + c)]);
    a.breakHeaders.push_back(last);
  }
  a.detail = form.markers[kMarkerDetail] > last ? form.markers[kMarkerDetail] : int16_t(last + 1);
  const int16_t breaks = int16_t(std::clamp<int32_t>(form.breakCount, 0, kMostBreakMarkers));
  last = a.detail;
  for (int16_t k = 0; k < breaks; ++k) {
    last = std::max(last, form.markers[size_t(kMarkerFirstBreak + k)]);
    a.breaks.push_back(last);
  }
  a.footer = std::max(form.markers[kMarkerFooter], a.FooterTop());
  return a;
}

// One area of the form for the current record at the job's page position; a page that has not the
// room left begins first. The job stays open for the method's next areas and its page break.
int32_t PrintFormAreaOfRecord(int16_t table, const TableFormEntry& form, int16_t top, int16_t bottom) {
  auto context = std::make_unique<VPrintingFormContext>();
  int16_t error = 0;
  if (!context->LoadFormObjects(table, form.name, &error)) return -1;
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
  if (VPainter* port = PrintPort()) context->DrawArea(*port, top, bottom);
  S().printingProcess = printing;
  S().pagePosition = int16_t(std::max<int16_t>(S().pagePosition, 0) + height);
  return height;
}

bool IsPrintingSelection() { return S().printingProcess != 0 && S().printingProcess == CurrentProcessNumber(); }

// This platform shows no page set-up or print dialog (both answer as cancelled), so the run goes on
// as with noDialogs. Unless kept, the form's own print settings (when it has any) set up the page.
bool PrintSelectionWithForm(int16_t table, bool, bool keepPrintSettings, bool currentRecordOnly) {
  int32_t output = -1;
  const std::vector<TableFormEntry> forms = TableForms(table, nullptr, &output);
  if (output < 0 || output >= int32_t(forms.size())) return false;
  const TableFormEntry& entry = forms[size_t(output)];
  if (!S().pageFinished && HoldsPrinter()) EndPrintJob();
  auto context = std::make_unique<VPrintingFormContext>();
  int16_t error = 0;
  if (!context->LoadFormObjects(table, entry.name, &error)) return false;
  // The run's state is the printer's: it is set only once this process holds the printer, which
  // another process's job may keep a while.
  OpenPrintJob();
  if (!HoldsPrinter()) {
    SetOK(false);
    return true;
  }
  if (!keepPrintSettings) SetCurrentPrintSettings(entry.printTemplate.data(), entry.printTemplate.size());
  if (!S().breakLevelsExplicit) S().pageBreakLevel = 0;
  S().printingProcess = CurrentProcessNumber();
  S().abort = false;
  S().lastPrintError = kPrintNoError;
  unsigned char name[256] = {0};
  StructureTableName(table, name);
  SetPrintDocumentName(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  if (currentRecordOnly ? HasCurrentRecord(table) : SelectionSizeOf(table) > 0)
    PrintRun(*context, AreasOfForm(entry), table, currentRecordOnly).Run();
  ClosePrintJob();
  context.reset();
  S().currentBreakLevel = 0;
  SetOK(!S().abort && S().lastPrintError == kPrintNoError);
  S().printingProcess = 0;
  S().abort = false;
  return true;
}
