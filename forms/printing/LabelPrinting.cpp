// The printing keeps one slot counter, the number of the next cell of the sheet in fill order: the
// first sheet starts at the label's first label, a full sheet ends the page and the next page starts
// at slot 0. An object that does not lie inside the label is not printed, as the cell next to it
// would show it otherwise.
#include "forms/printing/LabelPrinting.h"

#include <algorithm>
#include <string>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "design/formeditor/TableForms.h"
#include "forms/printing/FormPrinting.h"
#include "forms/printing/LabelEditor.h"
#include "forms/printing/LabelSettingsFile.h"
#include "forms/printing/VPrintingFormContext.h"
#include "forms/runtime/FormEvents.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VEngine.h"

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelEditingArea.h"
#include "forms/printing/LabelModel.h"
#include "forms/printing/PrintDialogs.h"
#include "forms/printing/PrintJobs.h"
#include "forms/printing/PrintProgress.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/TextReferences.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/StructureCache.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/ServiceHook.h"

namespace {

FormsPrintingState& S() { return CurrentFormsPrintingState(); }

constexpr TbTypeCode kLabelFileType = TbFourCC("Q9ET");
constexpr char kLabelFileExtension[] = ".Q9LB";
constexpr int16_t kLabelFileErrorMessage = 71;
constexpr int32_t kLabelLoadedOlderVersion = -9999;  // the editor took it as an older label: loaded
constexpr int32_t kLabelNoMemory = -108;

// What goes between two fields of a field object on one line.
constexpr char kFieldSeparator[] = " ";
constexpr int16_t kRoundCorner = 16;

bool PatternShows(const uint8_t pattern[8]) {
  return std::any_of(pattern, pattern + 8, [](uint8_t bits) { return bits != 0; });
}

// The editor's colour popups give 255 + n for the n-th of the sixteen colours of the palette
// (white first, black last); 255 itself is the plain black of a frame.
constexpr COLORREF kPaletteColors[16] = {
    RGB(255, 255, 255), RGB(252, 243, 5),  RGB(255, 100, 2),   RGB(221, 8, 6),    RGB(242, 8, 132), RGB(70, 0, 165),
    RGB(0, 0, 212),     RGB(2, 171, 234),  RGB(31, 183, 20),   RGB(0, 100, 17),   RGB(86, 44, 5),   RGB(144, 113, 58),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),   RGB(0, 0, 0)};
constexpr int16_t kPaletteColorBase = 255;

COLORREF ColorOf(int16_t number) {
  if (number == kPaletteColorBase) return RGB(0, 0, 0);
  if (number > kPaletteColorBase && number <= kPaletteColorBase + 16) return kPaletteColors[number - kPaletteColorBase - 1];
  COLORREF color = RGB(0, 0, 0);
  ColorNumberToRGB(number, &color);
  return color;
}

int16_t HorizontalOfJustification(int16_t justification) {
  if (justification == 1) return 1;   // centred
  if (justification == -1) return 2;  // right
  return 0;
}

VStr<255> TextOf(const std::string& text) {
  VStr<255> value;
  value.FromCString(text.substr(0, 255).c_str(), kCharSetMac);
  return value;
}

// A field's value as the label shows it, formatted with the object's format.
std::string GetFieldValueText(const LabelObject& o, const LabelField& f) {
  LangValue raw;
  std::string text;
  if (ReadCurrentField(f.table, int16_t(f.field < 0 ? -f.field : f.field), raw))
    FormatForDisplay(raw, o.format, &text, nullptr);
  DisposeValue(raw);
  return text;
}

// A field after the first: its separator (a line break for one that starts a line) and its value;
// an empty field that starts a line hands its line break to the next field.
void AppendFieldText(std::string& result, const std::string& value, bool startsLine, bool* pendingBreak) {
  const bool newLine = startsLine || *pendingBreak;
  *pendingBreak = false;
  if (value.empty() && startsLine) {
    *pendingBreak = true;
    return;
  }
  result += newLine ? "\r" : kFieldSeparator;
  result += value;
}

// The printed text of a field object: the first field's value, then each further field's.
std::string BuildFieldObjectText(const LabelObject& o) {
  std::string result;
  bool pendingBreak = false;
  for (size_t i = 0; i < o.fields.size(); ++i) {
    const LabelField& f = o.fields[i];
    const std::string value = GetFieldValueText(o, f);
    if (i == 0) result += value;
    else AppendFieldText(result, value, f.field < 0, &pendingBreak);
  }
  return result;
}

std::string CaptionOf(const LabelObject& o) { return o.text; }

struct PixelRect {
  int32_t left, top, width, height;
};

PixelRect PixelsOf(const TbRect& r, int16_t originVertical, int16_t originHorizontal) {
  const int32_t left = LabelPointsToPixels(originHorizontal + r.left), top = LabelPointsToPixels(originVertical + r.top);
  return PixelRect{left, top, LabelPointsToPixels(originHorizontal + r.right) - left,
                   LabelPointsToPixels(originVertical + r.bottom) - top};
}

void PaintShape(VPainter& p, const LabelObject& o, const PixelRect& r) {
  // A clear pattern over a transparent background leaves the shape unpainted.
  if (!PatternShows(o.fillPattern) && o.fillBackColor < 0) return;
  p.SetFillPatternBits(o.fillPattern);
  p.SetFillRGB(ColorOf(o.fillColor));
  p.SetBackRGB(o.fillBackColor < 0 ? RGB(255, 255, 255) : ColorOf(o.fillBackColor));
  p.SetLineRGB(ColorOf(o.fillColor));
  switch (o.kind) {
    case kLabelRectangle:
      p.PaintRectCoords(r.left, r.top, r.width, r.height);
      break;
    case kLabelRoundRect:
      p.PaintRoundRect(VRoundRect(r.left, r.top, r.width, r.height, kRoundCorner, kRoundCorner));
      break;
    case kLabelOval:
      p.PaintOval(VOval(r.left, r.top, r.width, r.height));
      break;
    default:
      break;
  }
}

void FrameShape(VPainter& p, const LabelObject& o, const PixelRect& r, double scale) {
  if (o.lineThickness <= 0 || !PatternShows(o.framePattern)) return;
  p.SetLinePatternBits(o.framePattern);
  p.SetLineRGB(ColorOf(o.frameColor));
  p.SetLineSize(std::max<int32_t>(int32_t(o.lineThickness * scale), 1));
  switch (o.kind) {
    case kLabelRectangle:
      p.FrameRectCoords(r.left, r.top, r.width, r.height);
      break;
    case kLabelRoundRect:
      p.FrameRoundRect(VRoundRect(r.left, r.top, r.width, r.height, kRoundCorner, kRoundCorner));
      break;
    case kLabelOval:
      p.FrameOval(VOval(r.left, r.top, r.width, r.height));
      break;
    case kLabelLine:
      if (o.justification == 0) p.DrawLineCoords(r.left, r.top, r.left + r.width, r.top + r.height);
      else if (o.justification == 1) p.DrawLineCoords(r.left, r.top + r.height, r.left + r.width, r.top);
      else if (o.justification == 2) p.DrawLineCoords(r.left + 1, r.top, r.left + 1, r.top + r.height);
      else p.DrawLineCoords(r.left, r.top + 1, r.left + r.width, r.top + 1);
      break;
    default:
      break;
  }
  p.SetLineSize(1);
}

// Text sizes and pen sizes follow the page's pixels when printing and the editing zoom on the screen.
void DrawText(VPainter& p, const LabelObject& o, const PixelRect& r, const std::string& text, double scale) {
  if (text.empty()) return;
  SetTextFont(p, o.fontNumber, int16_t(std::max<int32_t>(int32_t(o.fontSize * scale), 6)), o.textStyle);
  p.SetTextRGB(ColorOf(o.fillColor));  // texts draw in the fill's foreground, over its background
  p.DrawTextInRect(TextOf(text), HorizontalOfJustification(o.justification), 0,
                   VRect(r.left, r.top, r.width, r.height), false);
}

// The label's method, found by name among the project methods: 0 when it names none, or one whose
// access group leaves the user out.
int16_t LabelMethodNumber(const LabelRecord& label) {
  if (label.methodName.empty()) return 0;
  unsigned char name[32] = {0};
  name[0] = uint8_t(std::min<size_t>(label.methodName.size(), sizeof name - 1));
  std::copy_n(label.methodName.data(), name[0], name + 1);
  MethodSite site;
  const int16_t position = FindProjectMethod(name, site);
  if (position <= 0) return 0;
  const ProjectMethodEntry entry = ProjectMethodAt(position);
  if (entry.accessGroup != 0 && !Installed<ApplicationServices>().isUserInGroup(entry.accessGroup)) return 0;
  return entry.number;
}

// The player draws in the context's own units: a painter that scales its lengths (a printer's
// dots) has the rectangle scaled the same way first.
void PlayPictureIn(VPainter& p, const std::vector<uint8_t>& picture, const PixelRect& r) {
  const double sx = p.IsScaleActive() ? p.GetScaleX() : 1.0, sy = p.IsScaleActive() ? p.GetScaleY() : 1.0;
  const RECT place{int32_t(r.left * sx), int32_t(r.top * sy), int32_t((r.left + r.width) * sx),
                   int32_t((r.top + r.height) * sy)};
  PictPlayer player(p.GetDC(), place);
  player.Play(picture.data(), int32_t(picture.size()));
}

// A picture scaled into its bounds; without one, a black-patterned box crossed by its diagonals.
void DrawPictureObject(VPainter& p, const LabelObject& o, const PixelRect& r) {
  if (o.picture.size() > 10) {
    PlayPictureIn(p, o.picture, r);
    return;
  }
  p.SetFillRGB(ColorOf(o.fillColor));
  p.PaintRectCoords(r.left, r.top, r.width, r.height);
  p.SetLineRGB(ColorOf(o.frameColor));
  p.SetLineSize(1);
  p.FrameRectCoords(r.left, r.top, r.width, r.height);
  p.DrawLineCoords(r.left, r.top, r.left + r.width, r.top + r.height);
  p.DrawLineCoords(r.left, r.top + r.height, r.left + r.width, r.top);
}

bool InsideLabel(const LabelRecord& label, const LabelObject& o) {
  const TbRect& c = label.labelRect;
  return o.bounds.left >= c.left && o.bounds.top >= c.top && o.bounds.right - c.left <= label.labelWidth &&
         o.bounds.bottom - c.top <= label.labelHeight;
}

}  // namespace

int32_t LabelPointsToPixels(int32_t points) { return points * 96 / 72; }

uint32_t LabelColorOfNumber(int16_t number) { return ColorOf(number); }

LabelCell LabelCellAt(const LabelRecord& label, int32_t index) {
  const int32_t across = std::max<int16_t>(label.labelsAcross, 1), down = std::max<int16_t>(label.labelsDown, 1);
  const int32_t column = label.fillOrder == 0 ? index % across : index / down;
  const int32_t row = label.fillOrder == 0 ? index / across : index % down;
  return LabelCell{int16_t(label.leftMargin + column * (label.labelWidth + label.horizontalGap)),
                   int16_t(label.topMargin + row * (label.labelHeight + label.verticalGap))};
}

void DrawLabelObject(VPainter& painter, int16_t index, int16_t originVertical, int16_t originHorizontal,
                     bool printing) {
  const LabelRecord* label = ProgramLabel();
  if (!label || index < 1 || index > label->ObjectCount()) return;
  const LabelObject& o = label->objects[size_t(index)];
  PixelRect r{};
  if (printing) {
    // Objects are kept from the label rectangle's corner in the editor.
    const TbRect& corner = label->labelRect;
    const TbRect b{int16_t(o.bounds.top - corner.top), int16_t(o.bounds.left - corner.left),
                   int16_t(o.bounds.bottom - corner.top), int16_t(o.bounds.right - corner.left)};
    r = PixelsOf(b, originVertical, originHorizontal);
  } else {
    const TbRect z = ZoomRect(o.bounds);
    r = PixelRect{z.left, z.top, z.right - z.left, z.bottom - z.top};
  }
  const double scale = printing ? 96.0 / 72.0 : label->editingZoom != 0 ? label->editingZoom : 1.0;
  switch (o.kind) {
    case kLabelStaticText:
      // An opaque text box shows its fill behind the text; an empty text draws nothing at all.
      if (!o.text.empty() && o.fillBackColor >= 0) {
        painter.SetFillRGB(ColorOf(o.fillBackColor));
        painter.SetLineRGB(ColorOf(o.fillBackColor));
        painter.PaintRectCoords(r.left, r.top, r.width, r.height);
      }
      DrawText(painter, o, r, o.text, scale);
      break;
    case kLabelFieldObject:
      if (!printing) {
        // The editor frames a field object so that an empty one can still be found.
        painter.SetLineRGB(RGB(128, 128, 128));
        painter.SetLineSize(1);
        painter.FrameRectCoords(r.left - 1, r.top - 1, r.width + 2, r.height + 2);
      }
      DrawText(painter, o, r, printing ? BuildFieldObjectText(o) : CaptionOf(o), scale);
      break;
    case kLabelPicture:
      DrawPictureObject(painter, o, r);
      break;
    default:
      PaintShape(painter, o, r);
      FrameShape(painter, o, r, scale);
      break;
  }
}

void DrawLabelObjects(VPainter& painter) {
  const LabelRecord* label = ProgramLabel();
  if (!label) return;
  const std::vector<uint8_t>& layout = CurrentFormsPrintingState().labelEditor.layoutPicture;
  if (label->layoutFormNumber >= 0 && !layout.empty()) {
    // The layout form's picture at its own size, centred in the editing area.
    const TbRect frame = PictureFrame(layout), a = label->editingArea;
    const int32_t w = frame.right - frame.left, h = frame.bottom - frame.top;
    const int32_t left = a.left + (a.right - a.left - w) / 2, top = a.top + (a.bottom - a.top - h) / 2;
    PlayPictureIn(painter, layout, PixelRect{left, top, w, h});
    return;
  }
  for (int16_t i = 1; i <= label->ObjectCount(); ++i) DrawLabelObject(painter, i, 0, 0, false);
}

namespace {

// One printing run of labels; the page is open while slots are filled.
// A form's area drawn for the current record in a cell of the page (pixels), clipped to the cell;
// the area's objects and the form method get the detail's event first.
void DrawFormInCell(VPrintingFormContext& form, int16_t top, int16_t bottom, const PixelRect& cell) {
  VPainter* port = PrintPort();
  if (!port || bottom <= top) return;
  form.SetPrintOrigin(int16_t(cell.left), int16_t(cell.top - top));
  form.SendAreaEvent(kEventPrintingDetail, top, bottom);
  port->PushClip(false);
  port->ClipRect(VRect(cell.left, cell.top, cell.width, cell.height), true);
  form.DrawFormArea(*port, top, bottom);
  port->PopClip();
}

// The printing context of the table's form at that place of its list (from 1), or null.
std::unique_ptr<VPrintingFormContext> FormAtPosition(int16_t table, int16_t position) {
  const std::vector<TableFormEntry> forms = TableForms(table);
  if (position < 1 || size_t(position) > forms.size()) return nullptr;
  auto context = std::make_unique<VPrintingFormContext>();
  int16_t error = 0;
  if (!context->LoadFormObjects(table, forms[size_t(position - 1)].name, &error)) return nullptr;
  context->SetMarkers(forms[size_t(position - 1)]);
  return context;
}

class LabelRun {
 public:
  LabelRun(const LabelRecord& label, int16_t table) : fLabel(label), fTable(table) {}
  void Run();

 private:
  void PrintLabel();
  const LabelRecord& fLabel;
  int16_t fTable;
  std::unique_ptr<VPrintingFormContext> fForm;  // the layout form, when the label names one
  int16_t fMethod = 0;
  int32_t fSlot = 0;
  int32_t fPerSheet = 1;
};

void LabelRun::PrintLabel() {
  if (fSlot >= fPerSheet) {
    EndPrintPage();
    CheckPrintError();
    const int32_t last = S().session ? S().session->GetLastPage() : -1;
    if (S().abort || (last > 0 && S().pageNumber >= last)) {
      S().abort = true;
      return;
    }
    BeginPrintPage();
    CheckPrintError();
    fSlot = 0;
  }
  if (fMethod != 0 && fLabel.methodMode == kRunOncePerLabel) RunProjectMethod(fMethod, 0, nullptr);
  VPainter* port = PrintPort();
  const LabelCell cell = LabelCellAt(fLabel, fSlot);
  if (fForm) {
    // The layout form shows the record from its top, as far as the label reaches.
    int16_t width = 0, height = 0;
    fForm->GetFormSize(&width, &height);
    const PixelRect place{LabelPointsToPixels(cell.left), LabelPointsToPixels(cell.top),
                          LabelPointsToPixels(fLabel.labelWidth), LabelPointsToPixels(fLabel.labelHeight)};
    DrawFormInCell(*fForm, 0, height, place);
    ++fSlot;
    return;
  }
  for (int16_t i = 1; i <= fLabel.ObjectCount() && port; ++i)
    if (InsideLabel(fLabel, fLabel.objects[size_t(i)])) DrawLabelObject(*port, i, cell.top, cell.left, true);
  ++fSlot;
}

void LabelRun::Run() {
  fPerSheet = int32_t(std::max<int16_t>(fLabel.labelsAcross, 1)) * std::max<int16_t>(fLabel.labelsDown, 1);
  fSlot = std::clamp<int32_t>(fLabel.firstLabel - 1, 0, fPerSheet - 1);
  fMethod = LabelMethodNumber(fLabel);
  if (fLabel.layoutFormNumber >= 1) fForm = FormAtPosition(fTable, fLabel.layoutFormNumber);
  UpdatePrintableRect();
  BeginPrintPage();
  CheckPrintError();
  UnloadCurrentRecord(fTable);
  const int32_t count = SelectionSizeOf(fTable);
  const int16_t perRecord = std::max<int16_t>(fLabel.labelsPerRecord, 1);
  for (int32_t k = 0; k < count && !S().abort; ++k) {
    SetSelectionPosition(fTable, k);
    LoadRecordAtPosition(fTable);
    if (!HasCurrentRecord(fTable)) continue;
    if (fMethod != 0 && fLabel.methodMode == kRunOncePerRecord) RunProjectMethod(fMethod, 0, nullptr);
    for (int16_t n = 0; n < perRecord && !S().abort; ++n) PrintLabel();
    PrintIdleProc();
  }
  UnloadCurrentRecord(fTable);
  EndPrintPage();
  CheckPrintError();
  ClosePrintDocument();
  CheckPrintError();
  ClosePrintProgress();
}

// The table's label grid over the printable area, each cell the output form's detail area for its
// record, across then down; a full page starts the next.
class GridRun {
 public:
  GridRun(VPrintingFormContext& form, const TableLabelGrid& grid, int16_t table)
      : fForm(form), fGrid(grid), fTable(table) {}
  void Run();

 private:
  VPrintingFormContext& fForm;
  const TableLabelGrid& fGrid;
  int16_t fTable;
};

void GridRun::Run() {
  UpdatePrintableRect();
  const TbRect page = GetPrintableRect();
  const int32_t across = std::max<int16_t>(fGrid.across, 1), down = std::max<int16_t>(fGrid.down, 1);
  const int32_t left = page.left + LabelPointsToPixels(fGrid.left), top = page.top + LabelPointsToPixels(fGrid.top);
  const int32_t width = std::max<int32_t>((page.right - page.left - LabelPointsToPixels(fGrid.left) -
                                           LabelPointsToPixels(fGrid.right)) / across, 1);
  const int32_t height = std::max<int32_t>((page.bottom - page.top - LabelPointsToPixels(fGrid.top) -
                                            LabelPointsToPixels(fGrid.bottom)) / down, 1);
  const FormAreas& areas = fForm.Areas();
  BeginPrintPage();
  CheckPrintError();
  UnloadCurrentRecord(fTable);
  const int32_t count = SelectionSizeOf(fTable);
  int32_t column = 0, row = 0;
  for (int32_t k = 0; k < count && !S().abort; ++k) {
    SetSelectionPosition(fTable, k);
    LoadRecordAtPosition(fTable);
    if (!HasCurrentRecord(fTable)) continue;
    if (row >= down) {
      EndPrintPage();
      CheckPrintError();
      if (S().abort) break;
      BeginPrintPage();
      CheckPrintError();
      row = 0;
    }
    DrawFormInCell(fForm, areas.DetailTop(), areas.detail,
                   PixelRect{left + column * width, top + row * height, width, height});
    if (++column >= across) column = 0, ++row;
    PrintIdleProc();
  }
  UnloadCurrentRecord(fTable);
  EndPrintPage();
  CheckPrintError();
  ClosePrintDocument();
  CheckPrintError();
  ClosePrintProgress();
}

// The dialogs a label job has the user confirm before it prints: none (a document given, or the
// caller asked for none), the print-job dialog after the label editor, or both without a document.
enum class LabelJobDialogs : uint8_t { kNone, kPrintJob, kPageSetupAndPrintJob };

bool ConfirmLabelJobDialogs(LabelJobDialogs dialogs) {
  if (dialogs == LabelJobDialogs::kNone || ProgramIsServer()) return true;
  if (dialogs == LabelJobDialogs::kPageSetupAndPrintJob && !RunPrintSettingsDialog()) return false;
  return RunPrintJobDialog(false);
}

// The job of one label run: the printer taken (an earlier job of the process ended first), the
// dialogs confirmed, the document named after the table, the OK variable set from how it ended.
template <typename Run>
bool RunLabelJob(int16_t table, LabelJobDialogs dialogs, Run&& run, const std::function<void()>& beforeRun = {}) {
  if (!S().pageFinished && HoldsPrinter()) EndPrintJob();
  OpenPrintJob();
  if (!HoldsPrinter()) {
    SetOK(false);
    return false;
  }
  if (beforeRun) beforeRun();
  S().printingProcess = CurrentProcessNumber();
  S().abort = false;
  S().lastPrintError = kPrintNoError;
  unsigned char name[256] = {0};
  StructureTableName(table, name);
  SetPrintDocumentName(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  if (ConfirmLabelJobDialogs(dialogs)) run();
  else S().abort = true;
  ClosePrintJob();
  const bool printed = !S().abort && S().lastPrintError == kPrintNoError;
  SetOK(printed);
  S().printingProcess = 0;
  S().abort = false;
  return printed;
}

bool Refused() {
  SetOK(false);
  return false;
}

bool PrintLabelsOfSelection(int16_t table, LabelJobDialogs dialogs) {
  if (!ProgramLabel()) NewLabelRecord();
  const LabelRecord* label = ProgramLabel();
  if (!label || SelectionSizeOf(table) <= 0) return Refused();
  return RunLabelJob(table, dialogs, [&] { LabelRun(*label, table).Run(); });
}

}  // namespace

bool CanPrintLabelsOf(int16_t table) {
  if (table < 1 || !VEngine::IsTableVisible(table, false)) return false;
  const int16_t fields = VEngine::CountFields(table, false);
  for (int16_t f = 1; f <= fields; ++f)
    if (VEngine::IsFieldVisible(table, f, false)) return true;
  return false;
}

bool LoadLabelDocument(const std::string& name, LabelRequest* request) {
  if (name == kNoLabelDocument) {
    request->document = false;
    request->askDialog = true;
    return true;
  }
  std::string path = name;
  if (path.empty()) {
    if (request->noDialogs) return false;
    FileDialogRequest ask;
    ask.filters.push_back(FileDialogFilter{"Label settings", "", kLabelFileType, true, {}});
    FileDialogAnswer answer;
    if (VSystem::SelectFileToOpen(ask, &answer) != 0 || answer.path.empty()) return false;
    path = answer.path;
  } else {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
      path = std::filesystem::path(name).replace_extension(kLabelFileExtension).string();
      if (!std::filesystem::is_regular_file(path, error)) {
        request->document = false;
        return true;
      }
    }
  }
  const int32_t result = LoadLabelSettingsFile(path);
  if (result == kLabelFileCannotOpen) {
    // Gone since it was found: as a missing file, silently; any other failure is told.
    if (errno != ENOENT) ReportError(kLabelFileErrorMessage, int16_t(-errno));
    return false;
  }
  if (result >= 0 || result == kLabelLoadedOlderVersion) {
    request->document = true;
    return true;
  }
  TbSysBeep(5);
  return false;
}

bool RunLabelDialog(LabelRequest* request) {
  if (request->document || !request->askDialog) return true;
  if (!CanPrintLabelsOf(request->table)) return false;
  TbPort* saved = TbGetPort();
  const bool accepted = RunLabelEditor(request->table);
  TbSetPort(saved);
  if (!accepted) return false;
  // The sheet the user laid out is also the table's grid for the jobs without a document.
  const LabelRecord& l = *ProgramLabel();
  TableLabelGrid& grid = S().tableLabelGrids[request->table];
  grid.top = l.topMargin, grid.left = l.leftMargin, grid.bottom = l.bottomMargin, grid.right = l.rightMargin;
  grid.across = l.labelsAcross, grid.down = l.labelsDown;
  request->document = true;
  request->askJobDialog = true;
  return true;
}

bool PrintLabels(int16_t table, bool noDialogs, bool document, const std::string& name) {
  const bool keepPrintSettings = table < 0;
  table = int16_t(std::abs(table));
  if (!ProgramLabel()) NewLabelRecord();
  if (!ProgramLabel()) {
    S().labelError = kLabelNoMemory;
    return Refused();
  }
  TableFormEntry output;
  if (!ProcessOutputForm(table, &output)) return Refused();
  LabelRequest request{table, noDialogs, document, false};
  if (request.document) {
    if (!LoadLabelDocument(name, &request)) return Refused();
    if (!name.empty() && !request.document && !RunLabelDialog(&request)) return Refused();
  }
  if (SelectionSizeOf(table) <= 0) return Refused();
  if (request.document)
    return PrintLabelsOfSelection(table, request.askJobDialog ? LabelJobDialogs::kPrintJob : LabelJobDialogs::kNone);
  auto form = std::make_unique<VPrintingFormContext>();
  int16_t error = 0;
  if (!form->LoadFormObjects(table, output.name, &error)) return Refused();
  form->SetMarkers(output);
  const TableLabelGrid& grid = S().tableLabelGrids[table];
  return RunLabelJob(
      table, noDialogs ? LabelJobDialogs::kNone : LabelJobDialogs::kPageSetupAndPrintJob,
      [&] { GridRun(*form, grid, table).Run(); },
      [&] {
        if (!keepPrintSettings && SetCurrentPrintSettings(output.printTemplate.data(), output.printTemplate.size()))
          ResetPrintJobRange();
      });
}

bool PrintLabelsOfSelection(int16_t table) { return PrintLabelsOfSelection(table, LabelJobDialogs::kNone); }
