// MarkedFormScreen: a form with the four output markers and the width marker at given places, open in
// the layout editor on the headless screen with its rulers and markers shown and the form at the
// window's corner; with the window points of the markers' tabs and the black pixels of their lines.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "design/formeditor/FormMenus.h"
#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/TableForms.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "tests/PlainLayoutView.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/tests/WindowScreen.h"

class MarkedFormScreen : public WindowScreen {
 protected:
  struct MarkerPlaces {
    int16_t header, detail, firstBreak, footer, width;
  };
  static constexpr int16_t kMarkedForm = 6;

  // Table 1 of the structure, its form list numbered list holding the one form named so.
  void OpenMarkedForm(int16_t list, const char* name, MarkerPlaces places) {
    SetAlertsAllowed(false);
    // The rulers as a new editor has them, the form at the window's corner.
    fPlain = std::make_unique<PlainLayoutView>(
        std::initializer_list<int16_t>{PlainLayoutView::kFormArea, PlainLayoutView::kPageLimits});
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    SetTableOfFields(1, list, {kFieldLong, kFieldAlpha});
    TableFormEntry entry = FormEntry(name, kMarkedForm);
    entry.markers[kMarkerHeader] = places.header;
    entry.markers[kMarkerDetail] = places.detail;
    entry.markers[kMarkerFirstBreak] = places.firstBreak;
    entry.markers[kMarkerFooter] = places.footer;
    entry.widthMarker = places.width;
    entry.display = LayoutEditor::kShowRulers | LayoutEditor::kShowMarkers;
    ASSERT_TRUE(StoreTableFormList(list, {entry}));
    ASSERT_TRUE(StoreForm(kMarkedForm, EmptyFormBytes()));
    ASSERT_TRUE(OpenLayoutWindow(1, kMarkedForm));
    fWindow = LayoutEditorWindow();
    fEditor = CurrentLayoutEditor();
    ASSERT_TRUE(fWindow && fEditor);
    RefreshLayoutWindow();
  }
  void TearDown() override {
    CloseLayoutWindow();
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
    fStructure.reset();
    fPlain.reset();
    WindowScreen::TearDown();
  }

  using WindowScreen::Global;
  DisplayPoint Global(TbPoint local) const { return Global(fWindow, local); }

  // A marker's tab in the vertical ruler, where a press takes it.
  TbPoint Tab(int16_t position) const {
    return TbPoint{fEditor->FormToWindow(position, false), int16_t(fEditor->vRulerRect.left + 9)};
  }
  int Black(const TbRect& r) const {
    HDC dc = TbGetPortHDCOf(&fWindow->port);
    int n = 0;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y) n += GetPixel(dc, x, y) == RGB(0, 0, 0);
    return n;
  }
  // The black pixels of the marker line's row across the view, clear of the labels.
  int LineAt(int16_t position) const {
    const int16_t v = fEditor->FormToWindow(position, false);
    return Black(TbRect{v, 320, int16_t(v + 1), int16_t(fEditor->viewRect.right - 1)});
  }

  std::unique_ptr<PlainLayoutView> fPlain;
  std::unique_ptr<TemporaryStructure> fStructure;
  TbWindowPtr fWindow = nullptr;
  LayoutEditor* fEditor = nullptr;
};
