// The spreadsheet destination of a quick report: refused while the spreadsheet plug-in is not
// loaded; with it (a stand-in plug-in of number 13000) the editor's command and the destination
// command choose it, and each run opens a window with the plug-in's area "_Q9 View" and hands the
// area the report's SYLK text.
#include <gtest/gtest.h>

#include <cstring>

#include "language/callback/PluginCommands.h"
#include "language/callback/QuickReportSelectorServices.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/QuickReportCodes.h"
#include "services/quickreport/QuickReportState.h"
#include "services/quickreport/tests/AreaWindowsProbe.h"
#include "services/quickreport/tests/QuickReportFixture.h"
#include "toolbox/system/PluginTable.h"

namespace {

using SheetTextsProc = int32_t (*)(int32_t* area, char* text, int32_t room);

class SpreadsheetAreaTest : public QuickReportFixture {
 protected:
  void TearDown() override {
    if (fLibrary) {
      area_windows::UnloadAll();
      FreeLibrary(fLibrary);
    }
    QuickReportFixture::TearDown();
  }
  void LoadSheetPlugin() {
    fLibrary = LoadLibraryA(Q9_TEST_PLUGINS "SpreadsheetPlugin.so");
    ASSERT_NE(fLibrary, nullptr);
    fTexts = reinterpret_cast<SheetTextsProc>(GetProcAddress(fLibrary, "SheetTexts"));
    PluginEntry e{};
    e.resFile = -1;
    e.active = 1;
    e.number = 13000;
    e.library = LoadLibraryA(Q9_TEST_PLUGINS "SpreadsheetPlugin.so");  // released by the unloading
    e.entry = GetProcAddress(fLibrary, "Q9Pack");
    fPlugin = AddPluginEntry(e);
    ASSERT_TRUE(AddPluginCommand(20000, fPlugin, 1, reinterpret_cast<const unsigned char*>("\x0a%_Q9 View")));
    // Whether the destination is available is asked once, after the plug-ins loaded.
    CurrentQuickReportState().spreadsheetDestination = -1;
  }
  // The SYLK text the area of the report's last run was given, with the area's data word.
  std::string TakeText(int32_t* calls, int32_t* area) {
    std::vector<char> text(1 << 16);
    *calls = fTexts(area, text.data(), int32_t(text.size()));
    return text.data();
  }
  // The same report's text through the call-back, for comparison.
  static std::string SylkOfReport() {
    const QuickReportSelectorServices& services = Installed<QuickReportSelectorServices>();
    const uint32_t report = services.newReport(kPeople);
    services.addColumn(report, kPeople, kCity, true);
    services.addColumn(report, kPeople, kAge, false);
    TbHandle sylk = nullptr;
    EXPECT_TRUE(services.runReport(report, kPeople, &sylk));
    std::string text = sylk ? std::string(*sylk, size_t(TbGetHandleSize(sylk))) : std::string();
    if (sylk) TbDisposeHandle(sylk);
    services.disposeReport(report);
    return text;
  }
  HMODULE fLibrary = nullptr;
  SheetTextsProc fTexts = nullptr;
  int16_t fPlugin = 0;
};

const std::vector<std::string> kDestinationLines = {
    "a:=%QR NEW OFFSCREEN AREA%", "ERROR:=0",
    "%QR SET DESTINATION%(a;3)", "code:=ERROR", "%QR GET DESTINATION%(a;kind)", "%QR DELETE OFFSCREEN AREA%(a)"};

TEST_F(SpreadsheetAreaTest, WithoutThePlugInTheSpreadsheetDestinationIsRefused) {
  Outcome o = RunLines(kDestinationLines, {"code", "kind"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["code"], "9852");
  EXPECT_NE(o.values["kind"], "3");
  InProcess([this] {
    CQR_BuilderPlugin area(kPeople, false);
    EXPECT_FALSE(area.CanRunCommand(kQRSpreadsheetOutput)) << "the editor's command is disabled";
    area.Report().SetOutput(NewOutputOfKind(kQRSpreadsheetOutput, area.Report()));
    ASSERT_TRUE(area.Report().InsertColumn(0, T("[People]City")));
    ASSERT_TRUE(area.Report().SaveDocument(Path("sheet")));
    // A document keeps the output; opened where the plug-in is missing it runs without a window.
    CQR_BuilderPlugin other(kPeople, true);
    ASSERT_TRUE(other.Report().OpenDocument(Path("sheet.q9qr")));
    ASSERT_NE(other.Report().Output(), nullptr);
    EXPECT_EQ(other.Report().Output()->KindCode(), kQRSpreadsheetOutput);
    other.Report().Run();
    EXPECT_EQ(area_windows::Count(), 0);
  });
}

TEST_F(SpreadsheetAreaTest, EachRunOpensTheSpreadsheetAreaWithTheReportsText) {
  FillPeople(25, 4, {"Ann", "Bob"}, {"Lyon", "Oslo", "Rome"});
  LoadSheetPlugin();
  Outcome o = RunLines(kDestinationLines, {"code", "kind"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["code"], "0") << "the destination is taken";
  EXPECT_EQ(o.values["kind"], "3");
  InProcess([this] {
    const std::string expected = SylkOfReport();
    ASSERT_GT(expected.size(), 20u);
    CQR_BuilderPlugin area(kPeople, false);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    ASSERT_TRUE(r.InsertColumn(1, T("[People]Age")));
    r.SetSortOrder({1});
    ASSERT_TRUE(area.CanRunCommand(kQRSpreadsheetOutput));
    ASSERT_TRUE(area.DoCommand(kQRSpreadsheetOutput));
    ASSERT_NE(r.Output(), nullptr);
    EXPECT_EQ(r.Output()->KindCode(), kQRSpreadsheetOutput);
    for (int run = 1; run <= 2; ++run) {
      ASSERT_TRUE(r.Run()) << "run " << run;
      ASSERT_EQ(area_windows::Count(), run) << "a new window each run";
      EXPECT_EQ(area_windows::Title(int16_t(run)), "Quick report " + std::to_string(run));
      int32_t calls = 0, given = 0;
      EXPECT_EQ(TakeText(&calls, &given), expected) << "run " << run;
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(given, area_windows::AreaData(int16_t(run))) << "the text went to the new window's area";
    }
    DisablePlugin(fPlugin);
    EXPECT_FALSE(area.CanRunCommand(kQRSpreadsheetOutput)) << "a disabled plug-in gives no destination";
    area_windows::CloseAll();
  });
}

}  // namespace
