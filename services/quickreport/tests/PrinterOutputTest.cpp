// The printer output: a report printed by the print job of form printing into a PDF file, read back
// by pdftotext as an outside reader sees it: the titles, every city's break row with its count, the
// header text with its page number; a long report breaks its pages and prints the titles again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "forms/printing/PrintDialogs.h"
#include "forms/printing/PrintJobs.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayScreen.h"
#include "tests/DialogClicks.h"
#include "tests/PassesWhile.h"
#include "toolbox/system/ProgramKind.h"
#include "language/commands/tests/DocumentFiles.h"
#include "services/quickreport/CQR_Printer_Output.h"
#include "services/quickreport/tests/QuickReportFixture.h"

namespace {

class PrinterOutputTest : public QuickReportFixture {
 protected:
  static std::string PdfText(const std::string& pdf) {
    std::string text;
    if (FILE* pipe = popen(("pdftotext -layout " + pdf + " - 2>/dev/null").c_str(), "r")) {
      char buffer[4096];
      for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
      pclose(pipe);
    }
    return text;
  }

  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// The printer output asks the user through the program's own dialogs: the print dialog when a run
// begins (the report asks for it by default), the page set-up dialog for the editor's Page setup
// command; each answers what the user did, and a cancelled print dialog begins no run. The engine
// of these tests otherwise counts as the server, which asks no one.
TEST_F(PrinterOutputTest, ThePrintAndPageSetupDialogsAnswerWhatTheUserChose) {
  struct Case {
    const char* what;
    const char* dialog;  // a variable of the dialog that shows
    const char* button;
    bool expected;
  };
  const Case kCases[] = {{"the print dialog confirmed", "vCopies", "bOk", true},
                         {"the print dialog cancelled", "vCopies", "bCancel", false},
                         {"the page set-up confirmed", "vScale", "bOk", true},
                         {"the page set-up cancelled", "vScale", "bCancel", false}};
  for (const Case& c : kCases) {
    SetPrintOutputFile(Path("dialogs.pdf"));
    bool answer = !c.expected;
    const bool pageSetup = std::string(c.dialog) == "vScale";
    const int16_t n = Spawn([&answer, pageSetup](LanguageTask*) {
      SetProgramIsServer(false);
      CQR_BuilderPlugin area(kPeople, false);
      CQR_Document& r = area.Report();
      auto* output = new CQR_Printer_Output(r, false);
      r.SetOutput(output);
      if (pageSetup) {
        answer = area.DoCommand(2006);
      } else {
        answer = output->Begin();
        if (answer) output->End();
      }
      SetProgramIsServer(true);
    });
    ASSERT_GT(n, 0);
    const char* own = c.dialog;
    RunPassesWhile([own] {
      DialogContext* d = ShownPrintDialog();
      return !(d && d->form && static_cast<VFormContext*>(d->form)->FindFormObjectByVariable(own) &&
               DisplayPendingInputCount() == 0);
    });
    DialogContext* d = ShownPrintDialog();
    ASSERT_NE(d, nullptr) << c.what << ": the dialog shows";
    VFormObject* button = static_cast<VFormContext*>(d->form)->FindFormObjectByVariable(c.button);
    ASSERT_NE(button, nullptr) << c.what;
    const ObjectRect b = button->GetRecord()->rect;
    const TbPoint at = DialogPointToGlobal(d, int16_t((b.top + b.bottom) / 2), int16_t((b.left + b.right) / 2));
    DisplayInjectMouseDown(DisplayPoint{.v = at.v, .h = at.h});
    DisplayInjectMouseUp(DisplayPoint{.v = at.v, .h = at.h});
    RunPassesWhile([n] { return ProcessIsAlive(n); });
    ASSERT_FALSE(ProcessIsAlive(n)) << c.what;
    EXPECT_EQ(answer, c.expected) << c.what;
  }
}

TEST_F(PrinterOutputTest, APrintedReportShowsItsTitlesBreakRowsAndPageNumbers) {
  FillPeople(150, 4, {"Ann", "Bob"}, {"Lyon", "Oslo", "Rome"});
  const std::string pdf = Path("report.pdf");
  SetPrintOutputFile(pdf);
  int16_t pages = 0;
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    ASSERT_TRUE(r.InsertColumn(1, T("[People]Name")));
    r.SetTitle(1, T("Person"));
    r.SetSortOrder({1});
    r.SetBreakText(0, 0, T("Count in #:"));
    r.SetBreakOperations(1, 0, kQRCount);
    r.SetBandText(0, 2, T("Page #p"));
    auto* output = new CQR_Printer_Output(r, true);
    r.SetOutput(output);
    ASSERT_TRUE(r.Run());
    pages = output->PageCount();
  });
  const std::string text = PdfText(pdf);
  ASSERT_FALSE(text.empty()) << "no PDF at " << pdf;
  EXPECT_GT(pages, 1) << "150 lines fill more than a page";
  EXPECT_EQ(Count(text, "Person"), pages) << "the titles on every page";
  EXPECT_NE(text.find("Page 1"), std::string::npos);
  EXPECT_NE(text.find("Page " + std::to_string(pages)), std::string::npos);
  for (const auto& row : Query("SELECT city, COUNT(*) FROM people GROUP BY city")) {
    const size_t at = text.find("Count in " + row[0] + ":");
    ASSERT_NE(at, std::string::npos) << row[0] << "\n" << text;
    const size_t line = text.find('\n', at);
    EXPECT_NE(text.substr(at, line - at).find(row[1]), std::string::npos) << text.substr(at, line - at);
  }
}

// The line between two detail rows is their inner line: with none set, the rows of a list stand
// without lines between them, the title framed above and one line closing the last row at the
// page's end. The pages are read back as pixels: a run of dark pixels wider than any text is a line.
TEST_F(PrinterOutputTest, DetailRowsAreSeparatedByTheirInnerLineAndTheLastClosesThePage) {
  FillPeople(5, 3, {"Ann", "Bob"}, {"Lyon"});
  const std::string pdf = Path("lines.pdf");
  SetPrintOutputFile(pdf);
  auto linesOf = [this](const std::string& file, int* count) {
    const std::string base = Path("lines");
    EXPECT_EQ(std::system(("pdftoppm -gray -r 96 -f 1 -l 1 -singlefile " + file + " " + base).c_str()), 0);
    std::ifstream in(base + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, most = 0;
    in >> magic >> width >> height >> most;
    in.get();
    std::string pixels(size_t(width) * size_t(height), '\xff');
    in.read(pixels.data(), std::streamsize(pixels.size()));
    std::vector<int> lines;
    bool previous = false;
    for (int y = 0; y < height; ++y) {
      int run = 0, longest = 0;
      for (int x = 0; x < width; ++x) {
        run = uint8_t(pixels[size_t(y) * size_t(width) + size_t(x)]) < 160 ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      const bool line = longest >= 120;
      if (line && !previous) lines.push_back(y);
      previous = line;
    }
    *count = int(lines.size());
    return lines;
  };
  std::vector<int> found[2];
  const uint8_t kinds[2] = {kQRNoLine, kQROnePointLine};
  for (int k = 0; k < 2; ++k) {
    InProcess([&] {
      CQR_BuilderPlugin area(kPeople, true);
      CQR_Document& r = area.Report();
      ASSERT_TRUE(r.InsertColumn(0, T("[People]Name")));
      r.Column(0)->SetWidth(200);
      for (int32_t row : {-1, -2})
        for (int32_t side = 0; side < CQR_CellBorders::kSides; ++side) (*r.Border(0, row))[side].kind = kQROnePointLine;
      (*r.Border(0, -2))[CQR_CellBorders::kInnerHorizontal].kind = kinds[k];
      r.SetOutput(new CQR_Printer_Output(r, true));
      ASSERT_TRUE(r.Run());
    });
    int rows = 0;
    found[k] = linesOf(pdf, &rows);
  }
  // Five rows have four lines between them, and only those differ.
  ASSERT_EQ(found[1].size(), found[0].size() + 4) << ::testing::PrintToString(found[0]) << " and "
                                                  << ::testing::PrintToString(found[1]);
  for (int y : found[0])
    EXPECT_NE(std::find(found[1].begin(), found[1].end(), y), found[1].end()) << "the line at " << y << " stays";
  // Without inner lines, nothing stands between the first row's top and the last row's bottom.
  std::vector<int> between;
  for (int y : found[1])
    if (std::find(found[0].begin(), found[0].end(), y) == found[0].end()) between.push_back(y);
  const auto after = std::upper_bound(found[0].begin(), found[0].end(), between.front());
  ASSERT_NE(after, found[0].end());
  ASSERT_NE(after, found[0].begin());
  EXPECT_GT(*after, between.back()) << "the four lines lie between two lines of the list's frame";
}

}  // namespace

namespace {

// QUICK REPORT with a stored document: the document opened for the table and printed into its PDF;
// a name of no document leaves OK at 0 (the server program opens no editor for a table); QUICK REPORT CHECK refuses a table with records.
TEST_F(PrinterOutputTest, TheQuickReportCommandPrintsAStoredDocument) {
  FillPeople(20, 8, {"Ann"}, {"Lyon", "Oslo"});
  const std::string pdf = Path("stored.pdf");
  SetPrintOutputFile(pdf);
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    r.SetSortOrder({1});
    r.SetBreakText(0, 0, T("Seen in #"));
    ASSERT_TRUE(r.SaveDocument(Path("cities")));
  });
  Outcome o = RunLines({"%QUICK REPORT%([1];" + document_files::Quoted(Path("cities")) + ";*)", "done:=OK",
                        "%QUICK REPORT%([1];" + document_files::Quoted(Path("none")) + ")", "none:=OK"},
                       {"done", "none"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["done"], "1");
  EXPECT_EQ(o.values["none"], "0");
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Seen in Lyon"), std::string::npos) << text;
  EXPECT_NE(text.find("Seen in Oslo"), std::string::npos) << text;
  Outcome check = RunLines({"%QUICK REPORT CHECK%([1];*)"}, {});
  EXPECT_EQ(check.error, 51) << "a table whose selection holds records";
}

}  // namespace

#include "forms/printing/PrintPreview.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayScreen.h"
#include "tests/DialogClicks.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "tests/PassesWhile.h"

namespace {

// A preview run on the headless screen: the report's first page is shown in the preview dialog, its
// Stop ends the run, and the report has its own output back.
TEST_F(PrinterOutputTest, APreviewShowsTheFirstPageAndStopEndsTheRun) {
  FillPeople(150, 4, {"Ann", "Bob"}, {"Lyon", "Oslo", "Rome"});
  bool ran = false;
  CQR_Output* own = nullptr;
  CQR_Output* after = nullptr;
  const int16_t process = Spawn([&](LanguageTask*) {
    SelectEveryRecord(kPeople);
    CQR_BuilderPlugin area(kPeople, true);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    ASSERT_TRUE(r.InsertColumn(1, T("[People]Name")));
    own = r.Output();
    ran = r.RunPreview();
    after = r.Output();
  });
  ASSERT_GT(process, 0);
  Pass([] { return PrintPreviewDialog() != nullptr; }, 2000);
  ASSERT_NE(PrintPreviewDialog(), nullptr) << "the preview opens on the first page";
  EXPECT_EQ(ShownPreviewPage(), 1);
  VFormObject* stop = PrintPreviewDialog()->form->FindFormObjectByVariable("b2");
  ASSERT_NE(stop, nullptr);
  const ObjectRect r = stop->GetRecord()->rect;
  const TbPoint at = DialogPointToGlobal(PrintPreviewDialog(), int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
  DisplayInjectMouseDown(DisplayPoint{.v = at.v, .h = at.h});
  DisplayInjectMouseUp(DisplayPoint{.v = at.v, .h = at.h});
  RunPassesWhile([&] { return !(DisplayPendingInputCount() == 0 && !ProcessIsAlive(process)); });
  EXPECT_FALSE(ProcessIsAlive(process)) << "Stop ends the run";
  EXPECT_TRUE(ran);
  EXPECT_EQ(after, own) << "the report's output is its own again";
  EXPECT_EQ(PrintPreviewDialog(), nullptr);
}

}  // namespace
