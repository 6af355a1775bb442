// A quick-report area on a running input form, with the program's built-in plug-ins registered: the
// form's area is started through the quick report's own entry, which makes its view inside the form's
// window at the area's rectangle; the view's toolbars and grid are drawn there and nowhere beside it,
// a click on a line's header selects the line, a column's title clicked twice takes the form's focus
// from its entry field and is typed over, and the view goes when the form closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/PluginLoading.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/commands/DispatcherServices.h"
#include "language/core/TableDescriptors.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/quickreport/CQR_BuilderListView.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQuickReportPackage.h"
#include "services/quickreport/QuickReportState.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr int16_t kTable = 1;
constexpr ObjectRect kAreaRect{40, 30, 300, 520};  // top, left, bottom, right

class QuickReportFormArea : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    SetAlertsAllowed(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    TbHandle d = NewTableDescriptor(kTable, 2);
    SetFieldType(d, 1, kFieldLong);
    SetFieldType(d, 2, kFieldAlpha);
    SetTableDescriptor(kTable, d);
    ASSERT_TRUE(RegisterBuiltInPlugins());
  }
  void TearDown() override {
    Close();
    UnloadPlugins();
    if (QuickReportPackage()) QuickReportEntry(-220, nullptr, &CurrentQuickReportState().started.packageCell, nullptr);
    DisposeMemHandle(GetTableDescriptor(kTable));
    ForgetTableDescriptors();
    fStructure.reset();
    WindowScreen::TearDown();
  }
  // The input form of the table with the quick report's area, in a window of its own.
  void Open(int16_t pages = 1, int16_t areaPage = 1, bool hidden = false) {
    auto form = EmptyForm(pages, 560, 340);
    form->pages[1].push_back(ActiveRecord(kActiveEnterable, ObjectRect{8, 30, 28, 200}, "vName", "Name"));
    form->pages[size_t(areaPage)].push_back(
        ActiveRecord(kActivePluginArea, kAreaRect, "vReport", "Report area", "QuickReport"));
    if (hidden) form->pages[size_t(areaPage)].back()->flags |= kRecordFlagHidden;
    form->LinkChains();
    context = std::make_unique<EntryTestContext>();
    context->SetForm(std::move(form), kTable);
    window = new VFormWindow(&task, context.get(), 40, 60, "People");
    context->OpenForm();
    for (VFormObject* o : context->AllObjects())
      if (o->GetRecord()->name == "Report area") area = dynamic_cast<VFormObject_Plugin*>(o);
  }
  void Close() {
    if (!window) return;
    context->CloseForm();
    delete window;
    window = nullptr;
    area = nullptr;
  }
  CQR_BuilderPlugin* View() const { return area ? FindQuickReportArea(area->AreaData()) : nullptr; }
  HDC Screen() const { return TbGetPortHDCOf(&window->GetMacWindow()->port); }
  // Pixels of a rectangle of the window that differ from the colour given.
  int Differing(const TbRect& r, COLORREF from) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += GetPixel(Screen(), x, y) != from;
    return n;
  }
  // Distinct colours of a rectangle of the window, up to a few.
  int Colours(const TbRect& r) const {
    std::vector<COLORREF> seen;
    for (int y = r.top; y < r.bottom && seen.size() < 8; ++y)
      for (int x = r.left; x < r.right && seen.size() < 8; ++x)
        if (std::find(seen.begin(), seen.end(), GetPixel(Screen(), x, y)) == seen.end())
          seen.push_back(GetPixel(Screen(), x, y));
    return int(seen.size());
  }

  std::unique_ptr<TemporaryStructure> fStructure;
  std::unique_ptr<EntryTestContext> context;
  VFormWindow* window = nullptr;
  VFormObject_Plugin* area = nullptr;
};

TEST_F(QuickReportFormArea, TheAreasViewIsDrawnInTheFormWindowTakesClicksAndGoesWithTheForm) {
  Open();
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(area->IsActive()) << "the form's area is the quick report's";
  EXPECT_TRUE(area->TakesClicks());
  CQR_BuilderPlugin* view = View();
  ASSERT_NE(view, nullptr) << "the area's data word names its view";
  EXPECT_EQ(view->GetHostWindow(), window) << "the view lives in the form's own window";
  EXPECT_FALSE(view->OwnsHostWindow());
  EXPECT_EQ(view->GetDialog(), nullptr) << "no editor shows a running form's area";
  EXPECT_EQ(view->GetWindowX(), kAreaRect.left);
  EXPECT_EQ(view->GetWindowY(), kAreaRect.top);
  EXPECT_EQ(view->GetWidth(), kAreaRect.right - kAreaRect.left);
  ASSERT_NE(view->ListView(), nullptr);

  // The form's view drawn at once, as the form redraws itself, then the window's update.
  window->GetView()->Invalidate(kRedrawNow);
  Deliver();
  // The header of the grid's first line, and the view over the whole area.
  CQR_BuilderListView* list = view->ListView();
  int32_t x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(list->CellRect(0, 1, &x, &y, &w, &h));
  const int32_t left = list->GetWindowX() + x, top = list->GetWindowY() + y;
  const TbRect header{int16_t(top), int16_t(left), int16_t(top + h), int16_t(left + w)};
  ASSERT_GT(header.bottom, kAreaRect.top);
  ASSERT_LT(header.bottom, kAreaRect.bottom);
  EXPECT_GE(Colours(header), 2) << "the line's header cell is drawn";
  const TbRect inside{int16_t(kAreaRect.top + 4), int16_t(kAreaRect.left + 4), int16_t(kAreaRect.bottom - 4),
                      int16_t(kAreaRect.right - 4)};
  const COLORREF formBack = GetPixel(Screen(), kAreaRect.right + 10, kAreaRect.top + 10);
  EXPECT_GT(Differing(inside, formBack), (inside.right - inside.left) * (inside.bottom - inside.top) / 2)
      << "the view covers the area instead of an empty frame";
  const TbRect below{int16_t(kAreaRect.bottom + 2), kAreaRect.left, int16_t(kAreaRect.bottom + 30), kAreaRect.right};
  EXPECT_EQ(Differing(below, formBack), 0) << "nothing of the view is drawn outside the area";

  // A click on the header of the grid's first line selects the line.
  int32_t sx = 0, sy = 0;
  window->GetView()->GetScreenPosition(&sx, &sy);
  Click(int16_t(sx + left + w / 2), int16_t(sy + top + h / 2));
  EXPECT_EQ(list->Selection().left, 0);
  EXPECT_EQ(list->Selection().top, 1);
  EXPECT_EQ(list->Selection().bottom, 1) << "the click reached the grid";

  // A column's title clicked twice is typed over in place: the area takes the form's focus and its keys.
  VStr<63> formula;
  formula.FromCString("1", kCharSetMac);
  ASSERT_TRUE(view->Report().InsertColumn(0, formula));
  view->ReportChanged();
  window->Invalidate(kRedrawNow);
  Deliver();
  ASSERT_TRUE(list->CellRect(1, 1, &x, &y, &w, &h));
  const int16_t titleX = int16_t(sx + list->GetWindowX() + x + w / 2);
  const int16_t titleY = int16_t(sy + list->GetWindowY() + y + h / 2);
  VFormObject* name = context->FindFormObjectByName("Name");
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(context->SetFocusObject(name, kFocusByCode));
  Click(titleX, titleY);
  EXPECT_TRUE(list->Selection().IsOneCell(1, 1));
  Click(titleX, titleY);
  ASSERT_TRUE(view->IsEditingCell());
  EXPECT_TRUE(area->IsFocusObject()) << "the form gives the area the keys";
  EXPECT_TRUE(area->TakesKeyboard());
  for (char c : std::string("Town")) Key(uint8_t(c), 0);
  Key(9, 0x30);
  EXPECT_FALSE(view->IsEditingCell()) << "the tab ends the edit";
  EXPECT_EQ(list->CellText(1, 1), "Town") << "the keys reached the cell";

  const int32_t reference = view->Reference();
  Close();
  EXPECT_EQ(FindQuickReportArea(reference), nullptr) << "the view goes with the form";
  EXPECT_EQ(QuickReportPackage()->LiveViewCount(), 0);
}

// On a form of two pages with the area on the second, the area's view shows on that page only, goes
// when the area is hidden (as a method hides it) and comes back when it is shown again; where it is
// not shown the form's background is drawn and a click takes nothing.
TEST_F(QuickReportFormArea, TheViewShowsOnItsPageOnlyAndGoesWhileTheAreaIsHidden) {
  Open(2, 2);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(area->IsActive()) << "an area of another page starts with the form";
  CQR_BuilderPlugin* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetAreaPage(), 2) << "the start named the area's page";
  EXPECT_EQ(view->GetAreaRef(), kTable) << "and the form's table as its reference";
  const TbRect inside{int16_t(kAreaRect.top + 4), int16_t(kAreaRect.left + 4), int16_t(kAreaRect.bottom - 4),
                      int16_t(kAreaRect.right - 4)};
  const COLORREF formBack = GetPixel(Screen(), kAreaRect.right + 10, kAreaRect.top + 10);
  const int32_t most = (inside.right - inside.left) * (inside.bottom - inside.top) / 2;
  auto redraw = [&] {
    window->GetView()->Invalidate(kRedrawNow);
    Deliver();
  };
  struct Step {
    const char* what;
    int16_t page;
    bool hidden;
    bool shown;
  };
  const Step steps[] = {
      {"the first page", 1, false, false}, {"its page", 2, false, true},   {"hidden on its page", 2, true, false},
      {"hidden, first page", 1, true, false}, {"hidden, its page again", 2, true, false},
      {"shown again", 2, false, true},      {"back to the first page", 1, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.page != context->GetCurrentPage()) ASSERT_TRUE(context->ShowPage(step.page));
    area->SetHidden(step.hidden);
    redraw();
    EXPECT_EQ(view->IsVisible(), step.shown);
    if (step.shown)
      EXPECT_GT(Differing(inside, formBack), most) << "the view covers its area";
    else
      EXPECT_EQ(Differing(inside, formBack), 0) << "nothing of the view is drawn";
  }

  // Hidden on its page, the view takes no click on its grid's first line header.
  ASSERT_TRUE(context->ShowPage(2));
  CQR_BuilderListView* list = view->ListView();
  ASSERT_NE(list, nullptr);
  int32_t x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(list->CellRect(0, 1, &x, &y, &w, &h));
  int32_t sx = 0, sy = 0;
  window->GetView()->GetScreenPosition(&sx, &sy);
  const int16_t cx = int16_t(sx + list->GetWindowX() + x + w / 2), cy = int16_t(sy + list->GetWindowY() + y + h / 2);
  area->SetHidden(true);
  redraw();
  Click(cx, cy);
  EXPECT_NE(list->Selection().top, 1) << "a hidden view takes no click";
  area->SetHidden(false);
  redraw();
  Click(cx, cy);
  EXPECT_EQ(list->Selection().top, 1) << "shown again, it takes the click";
  EXPECT_EQ(list->Selection().left, 0);
}

// An area of page 0 shows on every page; hidden, by a method or by the form from the start, its view
// goes on every page until it is shown again.
TEST_F(QuickReportFormArea, AnAreaOfEveryPageShowsOnEachAndGoesWhileHidden) {
  const TbRect inside{int16_t(kAreaRect.top + 4), int16_t(kAreaRect.left + 4), int16_t(kAreaRect.bottom - 4),
                      int16_t(kAreaRect.right - 4)};
  const int32_t most = (inside.right - inside.left) * (inside.bottom - inside.top) / 2;
  struct Step {
    const char* what;
    int16_t page;
    bool hidden;
    bool shown;
  };
  const Step steps[] = {
      {"the first page", 1, false, true},         {"the second page", 2, false, true},
      {"hidden on the second", 2, true, false},   {"hidden, first page", 1, true, false},
      {"hidden, second page", 2, true, false},    {"shown again", 2, false, true},
      {"the first page again", 1, false, true},
  };
  for (const bool hiddenAtStart : {false, true}) {
    SCOPED_TRACE(hiddenAtStart ? "hidden in the form" : "shown in the form");
    Open(2, 0, hiddenAtStart);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->IsActive());
    CQR_BuilderPlugin* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetAreaPage(), 0) << "the start named page 0";
    const COLORREF formBack = GetPixel(Screen(), kAreaRect.right + 10, kAreaRect.top + 10);
    auto redraw = [&] {
      window->GetView()->Invalidate(kRedrawNow);
      Deliver();
    };
    redraw();
    EXPECT_EQ(view->IsVisible(), !hiddenAtStart) << "as the form opens";
    if (hiddenAtStart) {
      EXPECT_EQ(Differing(inside, formBack), 0) << "nothing of the view is drawn";
    }
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      if (step.page != context->GetCurrentPage()) {
        ASSERT_TRUE(context->ShowPage(step.page));
      }
      area->SetHidden(step.hidden);
      redraw();
      EXPECT_EQ(view->IsVisible(), step.shown);
      if (step.shown) {
        EXPECT_GT(Differing(inside, formBack), most) << "the view covers its area";
      } else {
        EXPECT_EQ(Differing(inside, formBack), 0) << "nothing of the view is drawn";
      }
    }
    Close();
  }
}

// The object-property command hides the area by its name as the method's form designates it, and
// shows it again: the view of an area of every page follows on the page shown.
TEST_F(QuickReportFormArea, TheVisiblePropertyHidesAndShowsTheAreasView) {
  Open(2, 0);
  ASSERT_NE(area, nullptr);
  CQR_BuilderPlugin* view = View();
  ASSERT_NE(view, nullptr);
  const TbRect inside{int16_t(kAreaRect.top + 4), int16_t(kAreaRect.left + 4), int16_t(kAreaRect.bottom - 4),
                      int16_t(kAreaRect.right - 4)};
  const COLORREF formBack = GetPixel(Screen(), kAreaRect.right + 10, kAreaRect.top + 10);
  FormObjectDesignation objects;
  objects.byName = true;
  const std::string name = "Report@";
  objects.name[0] = uint8_t(name.size());
  std::memcpy(objects.name + 1, name.data(), name.size());
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    ObjectPropertyValue value;
    value.flag = shown;
    Installed<DispatcherServices>().applyObjectProperty(context.get(), objects, kPropertyShown, value);
    ASSERT_TRUE(context->ShowPage(2));
    window->GetView()->Invalidate(kRedrawNow);
    Deliver();
    EXPECT_EQ(area->GetRecord()->IsHidden(), !shown);
    EXPECT_EQ(view->IsVisible(), shown);
    EXPECT_EQ(Differing(inside, formBack) == 0, !shown) << "the view drawn only while shown";
    ASSERT_TRUE(context->ShowPage(1));
  }
}

}  // namespace
