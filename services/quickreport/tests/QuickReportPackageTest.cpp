// The quick report as the plug-in host drives it through its entry: the package made once and
// released, the process count, the area views made, routed and released by the area events, the
// keyboard focus moved between two areas, the area's title in the form editor and the advanced
// properties block accepted only under the package's signature.
#include <gtest/gtest.h>

#include <cstring>

#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQuickReportPackage.h"
#include "services/quickreport/QuickReportState.h"
#include "services/quickreport/tests/QuickReportFixture.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

// One area of a form as the host hands it to the entry.
struct HostArea {
  explicit HostArea(const char* areaName, int16_t left = 10) {
    rect[0] = 20, rect[1] = left, rect[2] = 220, rect[3] = int16_t(left + 300);
    name[0] = uint8_t(std::strlen(areaName));
    std::memcpy(name + 1, areaName, name[0]);
    data.event = &event;
    data.rectangle = rect;
    data.name = name;
    data.panelSlot = &view;
  }
  void Send(int32_t* cell, int16_t what, uint32_t message = 0, uint16_t modifiers = 0) {
    event = TbEventRecord{};
    event.what = what;
    event.message = message;
    event.modifiers = modifiers;
    QuickReportEntry(kAreaSelector, &data, cell, nullptr);
  }
  TbEventRecord event{};
  int16_t rect[4];
  unsigned char name[64];
  VPlugIn* view = nullptr;
  AreaCallData data;
};

class QuickReportPackageTest : public QuickReportFixture {
 protected:
  void SetUp() override {
    QuickReportFixture::SetUp();
    // An editor of an earlier test made the package on its own cell.
    QuickReportStartedState& s = CurrentQuickReportState().started;
    if (s.package) QuickReportEntry(-220, nullptr, &s.packageCell, nullptr);
  }
  void TearDown() override {
    if (cell) QuickReportEntry(-220, nullptr, &cell, nullptr);
    QuickReportFixture::TearDown();
  }
  int32_t cell = 0;
};

TEST_F(QuickReportPackageTest, TwoInitialisingCallsMakeOnePackageWhichTheReleaseDeletes) {
  ASSERT_EQ(QuickReportPackage(), nullptr);
  QuickReportEntry(-200, nullptr, &cell, nullptr);
  CQuickReportPackage* made = QuickReportPackage();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(cell, 0);
  EXPECT_EQ(made->GetResourceNumber(), 14900);
  QuickReportEntry(-1, nullptr, &cell, nullptr);
  EXPECT_EQ(QuickReportPackage(), made) << "the second call only dispatches";
  // A second host cell finds the same package.
  int32_t other = 0;
  QuickReportEntry(-1, nullptr, &other, nullptr);
  EXPECT_EQ(QuickReportPackage(), made);

  QuickReportEntry(-201, nullptr, &cell, nullptr);
  QuickReportEntry(-201, nullptr, &cell, nullptr);
  QuickReportEntry(-202, nullptr, &cell, nullptr);
  EXPECT_EQ(made->GetProcessCount(), 1);

  QuickReportEntry(-220, nullptr, &cell, nullptr);
  EXPECT_EQ(QuickReportPackage(), nullptr);
  EXPECT_EQ(cell, 0);
  // Calls without a package are ignored.
  HostArea area("qr");
  area.Send(&cell, kAreaInitEvent, 0, 1);
  EXPECT_EQ(area.view, nullptr);

  // An editor opened after the host released the package makes it again on its own cell.
  CQuickReportPackage* again = EnsureQuickReportPackage();
  ASSERT_NE(again, nullptr);
  QuickReportEntry(-220, nullptr, &CurrentQuickReportState().started.packageCell, nullptr);
  EXPECT_EQ(QuickReportPackage(), nullptr);
  CurrentQuickReportState().started.packageCell = 1;  // as the host's release leaves an editor's cell
  EXPECT_NE(EnsureQuickReportPackage(), nullptr);
}

TEST_F(QuickReportPackageTest, TheAreaEventsMakeRouteAndReleaseTheViews) {
  QuickReportEntry(-200, nullptr, &cell, nullptr);
  CQuickReportPackage* package = QuickReportPackage();
  const int32_t before = QuickReportAreaCount();
  HostArea area("qr");
  struct Case {
    uint32_t message;
    uint16_t modifiers;
    bool made;
  };
  // A view already there, or an area not shown at run time, makes none.
  for (const Case& c : {Case{7, 1, false}, Case{0, 0, false}, Case{0, 1, true}}) {
    area.Send(&cell, kAreaInitEvent, c.message, c.modifiers);
    EXPECT_EQ(area.view != nullptr, c.made) << c.message << " " << c.modifiers;
  }
  ASSERT_NE(area.view, nullptr);
  auto* view = static_cast<CQR_BuilderPlugin*>(area.view);
  EXPECT_EQ(package->FindLiveView(view), view);
  EXPECT_EQ(QuickReportAreaCount(), before + 1);
  ASSERT_NE(view->Surface(), nullptr);
  EXPECT_NE(view->FindToolBar(14901), nullptr) << "the editor's toolbars are built";
  EXPECT_GT(view->GetTopHeight(), 0);

  // A tab in an area that edits no cell goes on to the panel.
  area.Send(&cell, kAreaKeyDownEvent, 9);
  EXPECT_NE(uint32_t(area.event.message), 9u);  // a copy: the event is packed

  area.Send(&cell, kAreaCloseEvent);
  EXPECT_EQ(area.view, nullptr);
  EXPECT_EQ(package->FindLiveView(view), nullptr);
  EXPECT_EQ(QuickReportAreaCount(), before);
}

TEST_F(QuickReportPackageTest, AClickOnASecondAreaMovesTheFocusToIt) {
  QuickReportEntry(-200, nullptr, &cell, nullptr);
  CQuickReportPackage* package = QuickReportPackage();
  HostArea first("one", 10), second("two", 400);
  first.Send(&cell, kAreaInitEvent, 0, 1);
  second.Send(&cell, kAreaInitEvent, 0, 1);
  ASSERT_NE(first.view, nullptr);
  ASSERT_NE(second.view, nullptr);
  EXPECT_EQ(package->GetFocusedView(), nullptr);

  package->DispatchAreaEvent(first.view, &first.data);  // the init's record: no focus change
  first.event = TbEventRecord{};
  first.event.what = kAreaMouseDownEvent;
  EXPECT_EQ(package->DispatchAreaEvent(first.view, &first.data), package->LiveViewIndex(first.view));
  EXPECT_EQ(package->GetFocusedView(), first.view);
  second.event = TbEventRecord{};
  second.event.what = kAreaMouseDownEvent;
  EXPECT_EQ(package->DispatchAreaEvent(second.view, &second.data), package->LiveViewIndex(second.view));
  EXPECT_EQ(package->GetFocusedView(), second.view);

  // A focus-out flagged 1 leaves the focus; a plain one drops it.
  second.event = TbEventRecord{};
  second.event.what = kAreaFocusOut;
  second.event.message = 1;
  package->DispatchAreaEvent(second.view, &second.data);
  EXPECT_EQ(package->GetFocusedView(), second.view);
  second.event.message = 0;
  package->DispatchAreaEvent(second.view, &second.data);
  EXPECT_EQ(package->GetFocusedView(), nullptr);

  // A view that goes takes the focus with it.
  second.event.what = kAreaFocusIn;
  package->DispatchAreaEvent(second.view, &second.data);
  EXPECT_EQ(package->GetFocusedView(), second.view);
  second.Send(&cell, kAreaCloseEvent);
  EXPECT_EQ(package->GetFocusedView(), nullptr);
  first.Send(&cell, kAreaCloseEvent);
}

TEST_F(QuickReportPackageTest, TheFormEditorsFrameIsTitledByTheAreaAndItsField) {
  struct Case {
    const char* name;
    bool interprocess;
    const char* title;
  };
  for (const Case& c : {Case{"<>report", true, "<>report"}, Case{"<>report", false, "report"},
                        Case{"report", false, "report"}}) {
    HostArea area(c.name);
    area.event.what = kDesignDrawEvent;
    area.event.where.v = c.interprocess ? 1 : 0;
    area.event.modifiers = uint16_t(kPeople);
    CQR_BuilderDP frame(kAreaSelector, &area.data);
    std::string title;
    frame.GetTitle(title, nullptr, 0);
    EXPECT_EQ(title, c.title) << c.name;
    EXPECT_EQ(frame.GetWidth(), 300);
    EXPECT_EQ(frame.GetHeight(), 200);
    // No field of the people is named after the area: the BLOB it would take is named in the title.
    EXPECT_EQ(frame.BindingState(), 7);
    EXPECT_EQ(frame.DocMgr()->GetBoundField(), 0);
    frame.GetTitle(title, nullptr, 7);
    EXPECT_NE(title.find("report_"), std::string::npos) << title;
  }
}

class SignedDocMgr : public VQ9_PlugInDocMgr {
 public:
  int32_t GetSignature() override { return 0x51523031; }
  int32_t GetVersion() override { return 3; }
};

TEST_F(QuickReportPackageTest, APropertiesBlockIsTakenOnlyUnderTheSignatureAsStoredOrSwapped) {
  HostArea area("qr");
  CQR_BuilderDP frame(kAreaSelector, &area.data);
  SignedDocMgr dm;
  auto swap = [](int32_t v) { return int32_t(__builtin_bswap32(uint32_t(v))); };
  struct Case {
    int32_t signature, version, size;
    bool taken;
  };
  const Case cases[] = {
      {0x51523031, 3, 12, true},             {swap(0x51523031), swap(2), 12, true},
      {0x51523031, 4, 12, false},            {0x12345678, 1, 12, false},
      {0x51523031, 1, 6, false},
  };
  for (const Case& c : cases) {
    int32_t block[3] = {c.signature, c.version, 77};
    VQ9_PropertiesRecord record{block, c.size};
    {
      VQ9_PlugInProperties properties(&frame, &dm, &record);
      TbHandle h = properties.GetPropertiesHandle();
      ASSERT_EQ(h != nullptr, c.taken) << c.signature << " " << c.version;
      if (h) EXPECT_EQ(std::memcmp(*h, block, size_t(c.size)), 0) << "copied as stored";
    }
    // The block goes back into the record as a copy, or the record is cleared.
    EXPECT_EQ(record.data != nullptr, c.taken);
    EXPECT_EQ(record.size, c.taken ? c.size : 0);
    if (record.data) {
      EXPECT_NE(record.data, static_cast<void*>(block));
      EXPECT_EQ(std::memcmp(record.data, block, size_t(c.size)), 0);
      gDefaultMemoryMgr->DisposePtr(record.data);
    }
  }
}

}  // namespace

namespace {

// A design event as the form editor hands it to the plug-in's entry: the host's five-word block.
TbEventRecord SendDesignEvent(int16_t what, void* record, int32_t* hostCell) {
  TbEventRecord event{};
  event.what = what;
  TbRect rect{20, 10, 220, 310};
  unsigned char name[] = "\x06report";
  int32_t areaData = 0;
  void* block[5] = {&event, &rect, name, &areaData, record};
  QuickReportPluginEntry(kQuickReportAreaItem, block, hostCell, nullptr);
  return event;
}

}  // namespace

// The form editor's events reach the package through the plug-in's own entry: the drawing is
// answered as drawn, the question of advanced properties as yes, an edit with nothing to edit hands
// no block back; the area's run-time events through this entry make no view.
TEST_F(QuickReportPackageTest, TheDesignEventsReachThePackageThroughThePlugInsEntry) {
  int32_t host = 0;
  QuickReportPluginEntry(-1, nullptr, &host, nullptr);
  ASSERT_NE(QuickReportPackage(), nullptr);
  // The record's fields are packed: each is copied out before the comparison takes it by reference.
  const uint32_t drawn = SendDesignEvent(kDesignDrawEvent, nullptr, &host).message;
  EXPECT_EQ(drawn, uint32_t(kAreaDesignDrawn));
  const uint32_t answered = SendDesignEvent(kDesignHasProperties, nullptr, &host).message;
  EXPECT_EQ(answered, kAreaDesignAnswersProperties);
  uint8_t block[12] = {1, 2, 3};
  AreaPropertiesRecord record{block, int32_t(sizeof block)};
  const uint16_t editedMark = SendDesignEvent(kDesignEditProperties, &record, &host).modifiers;
  EXPECT_NE(editedMark, kAreaDesignPropertiesEdited);
  EXPECT_EQ(record.data, nullptr);
  EXPECT_EQ(record.size, 0);
  const int32_t views = QuickReportPackage()->LiveViewCount();
  const uint32_t initAnswer = SendDesignEvent(kAreaInitEvent, nullptr, &host).message;
  EXPECT_EQ(initAnswer, 0u);
  EXPECT_EQ(QuickReportPackage()->LiveViewCount(), views);
  QuickReportPluginEntry(-2, nullptr, &host, nullptr);
  EXPECT_EQ(QuickReportPackage(), nullptr);
}

// The package the host made on its own cell is the one an editor's area reaches: its events are not
// dropped for want of the editor's cell.
TEST_F(QuickReportPackageTest, AnAreaReachesThePackageTheHostMade) {
  int32_t host = 0;
  QuickReportPluginEntry(-1, nullptr, &host, nullptr);
  CQuickReportPackage* package = QuickReportPackage();
  ASSERT_NE(package, nullptr);
  CurrentQuickReportState().started.packageCell = 0;
  ASSERT_EQ(EnsureQuickReportPackage(), package);
  HostArea area("qr");
  area.Send(&CurrentQuickReportState().started.packageCell, kAreaInitEvent, 0, 1);
  ASSERT_NE(area.view, nullptr);
  EXPECT_GE(package->LiveViewIndex(area.view), 0);
  area.Send(&CurrentQuickReportState().started.packageCell, kAreaCloseEvent);
  EXPECT_EQ(area.view, nullptr);
  QuickReportPluginEntry(-2, nullptr, &host, nullptr);
}
