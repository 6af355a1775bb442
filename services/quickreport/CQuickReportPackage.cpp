#include "services/quickreport/CQuickReportPackage.h"

#include <algorithm>

#include "platform/porting/TbResources.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQuickReportDialog.h"
#include "services/quickreport/QuickReportAreaTable.h"
#include "services/quickreport/QuickReportState.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

constexpr int16_t kPackageNumber = 14900;
constexpr int16_t kBuilderIcon = 14901;
constexpr int16_t kPackageTexts = 14903;
constexpr int16_t kViewsLeftText = 4;
constexpr int32_t kPackageCell = 1;  // what the data cell holds while the package is made
constexpr uint8_t kTabKey = 9, kEnterKey = 3;

}  // namespace

CQuickReportPackage::CQuickReportPackage() { SetResourceNumber(kPackageNumber); }

void CQuickReportPackage::Deinit() {
  if (fLiveViews.empty()) return;
  std::string text = TbIndText(kPackageTexts, kViewsLeftText);
  if (text.empty()) text = "Quick reports are still open; they are closed with the plug-in.";
  unsigned char message[256];
  message[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::copy_n(text.begin(), message[0], message + 1);
  ShowAlertWithoutForm(message);
}

VPlugIn* CQuickReportPackage::NewAreaView(int32_t, AreaCallData* block) {
  const unsigned char empty[1] = {0};
  // A running form's area is its own: neither the editor's nor shown by it.
  if (const int16_t table = CurrentQuickReportState().formAreaTable; table > 0)
    return new CQR_BuilderPlugin(nullptr, empty, block, table);
  CQuickReportDialog* editor = RunningQuickReportEditor();
  auto* view = new CQR_BuilderPlugin(editor, empty, block, editor ? editor->Table() : 0);
  if (editor) editor->AdoptArea(view);
  return view;
}

int32_t CQuickReportPackage::DispatchAreaEvent(VPlugIn* view, AreaCallData* block) {
  if (block && block->event && LiveViewIndex(view) >= 0) {
    const TbEventRecord& event = *block->event;
    const uint8_t key = uint8_t(event.message & 0xFF);
    auto* area = static_cast<CQR_BuilderPlugin*>(view);
    // The tab and the enter end the cell being edited in place rather than leave the area.
    if ((event.what == kAreaKeyDownEvent || event.what == kAreaAutoKeyEvent) && (key == kTabKey || key == kEnterKey) &&
        area->IsEditingCell())
      return area->EndEditing();
  }
  return VQ9_Package::DispatchAreaEvent(view, block);
}

VQ9_DesignPlugIn* CQuickReportPackage::NewDesignPlugIn(int32_t selector, AreaCallData* block) {
  return selector == kAreaSelector ? new CQR_BuilderDP(selector, block) : nullptr;
}

int32_t CQuickReportPackage::LiveViewIndex(const VPlugIn* view) const {
  for (size_t i = 0; i < fLiveViews.size(); ++i)
    if (static_cast<const VPlugIn*>(fLiveViews[i]) == view) return int32_t(i);
  return -1;
}

CQR_BuilderPlugin* CQuickReportPackage::FindLiveView(const void* area) const {
  for (CQR_BuilderPlugin* v : fLiveViews)
    if (v == area) return v;
  return nullptr;
}

void CQuickReportPackage::AddLiveView(CQR_BuilderPlugin* view) {
  if (view && !FindLiveView(view)) fLiveViews.push_back(view);
}

void CQuickReportPackage::RemoveLiveView(CQR_BuilderPlugin* view) {
  std::erase(fLiveViews, view);
  if (GetFocusedView() == view) SetFocusedView(nullptr);
}

CQR_BuilderDP::CQR_BuilderDP(int32_t selector, AreaCallData* block) : VQ9_DesignPlugIn(selector, block) {
  fIconNumber = kBuilderIcon;
}

CQuickReportPackage* QuickReportPackage() { return CurrentQuickReportState().started.package; }

CQuickReportPackage* EnsureQuickReportPackage() {
  QuickReportStartedState& s = CurrentQuickReportState().started;
  // A package the host released took the editor's cell with it.
  if (!s.package) {
    s.packageCell = 0;
    QuickReportEntry(-200, nullptr, &s.packageCell, nullptr);
  } else if (s.packageCell == 0) {
    // The host made the one package on its own cell: the editor's cell names it too.
    s.packageCell = kPackageCell;
  }
  return s.package;
}

void QuickReportEntry(int32_t selector, void* parameters, int32_t* dataCell, void* extra) {
  if (!dataCell) return;
  QuickReportStartedState& s = CurrentQuickReportState().started;
  auto* block = static_cast<AreaCallData*>(parameters);
  if (*dataCell == 0 && (selector == -200 || selector == -1)) {
    // A second host cell finds the package made already: one package for the program.
    if (!s.package) {
      s.package = new CQuickReportPackage;
      s.package->Init();
    }
    *dataCell = kPackageCell;
  }
  if (s.package && *dataCell == kPackageCell) s.package->Dispatch(selector, block, extra);
  if (selector == -220 || selector == -2) {
    if (*dataCell == kPackageCell && s.package) {
      delete s.package;
      s.package = nullptr;
    }
    *dataCell = 0;
  }
}

namespace {

// An area of a running form: its data word names its view by the view's reference, which the
// host keeps for it (a view's address does not fit the word). A word naming no live view stands for
// none. What the form's fifth word carries (a drop, a web answer) is no record of the package's.
void RunFormArea(AreaCallData& call, int32_t* dataWord, void* extra) {
  if (!dataWord) return;
  QuickReportState& s = CurrentQuickReportState();
  CQR_BuilderPlugin* found = *dataWord != 0 ? FindQuickReportArea(*dataWord) : nullptr;
  VPlugIn* view = found && QuickReportPackage()->FindLiveView(found) ? found : nullptr;
  call.panelSlot = &view;
  const int16_t savedTable = s.formAreaTable;
  s.formAreaTable = CalledAreaTable() > 0 ? CalledAreaTable() : 1;
  QuickReportEntry(kAreaSelector, &call, &s.started.packageCell, extra);
  s.formAreaTable = savedTable;
  // The close deleted the view and emptied the cell; a view made answers by its reference.
  *dataWord = view ? static_cast<CQR_BuilderPlugin*>(view)->Reference() : 0;
}

}  // namespace

void QuickReportPluginEntry(int32_t selector, void* parameters, int32_t* dataCell, void* extra) {
  if (selector < 0) {
    QuickReportEntry(selector, nullptr, dataCell, extra);
    return;
  }
  if (selector != kQuickReportAreaItem || !parameters) return;
  void* const* block = static_cast<void* const*>(parameters);
  auto* event = static_cast<TbEventRecord*>(block[0]);
  const auto* rect = static_cast<const TbRect*>(block[1]);
  if (!event || !rect) return;
  bool design = false;
  switch (event->what) {
    case kDesignDrawEvent:
    case kDesignEditProperties:
    case kDesignReleaseProperties:
    case kDesignHasProperties: design = true; break;
    default: break;
  }
  // The form editor may draw before any database made the package.
  if (!EnsureQuickReportPackage()) return;
  int16_t corners[4] = {rect->top, rect->left, rect->bottom, rect->right};
  AreaCallData call;
  call.event = event;
  call.rectangle = corners;
  call.name = static_cast<const unsigned char*>(block[2]);
  if (design) {
    call.record = block[4];
    QuickReportEntry(kAreaSelector, &call, &CurrentQuickReportState().started.packageCell, extra);
    return;
  }
  RunFormArea(call, static_cast<int32_t*>(block[3]), extra);
}
