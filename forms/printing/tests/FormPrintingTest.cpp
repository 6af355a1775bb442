// A selection printed through its output form, checked on the pages an outside reader renders: each
// area's square stands where the areas' heights put it, computed here by hand from the markers
// (header 40, detail 20, break 30, closing 30, footer 30 pixels), and the break texts show the
// subtotals of the groups of a small table added up by hand.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "forms/printing/FormPrinting.h"
#include "forms/printing/PrintPreview.h"
#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/tests/PrintFixture.h"
#include "language/commands/CommandHostServices.h"
#include "language/commands/SelectionSorting.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/Scheduler.h"

namespace {

// Oslo: Ann 30, Bob 20 (50); Paris: Cid 5, Dee 7, Eve 11 (23); Rome: Fay 40 (40); in all 113.
const std::vector<std::pair<std::string, int>> kPeople{{"Eve", 11}, {"Ann", 30}, {"Fay", 40},
                                                       {"Cid", 5},  {"Bob", 20}, {"Dee", 7}};
const std::vector<std::string> kCities{"Paris", "Oslo", "Rome", "Paris", "Oslo", "Paris"};

class FormPrintingTest : public PrintFixture {};

TEST_F(FormPrintingTest, AreasStandWhereTheirHeightsPutThemAndBreaksShowTheirSubtotals) {
  std::vector<std::string> lines = People(kPeople, kCities);
  lines.push_back("%PRINT SELECTION%([1];>)");
  lines.push_back("printed:=OK");
  Outcome o = RunLines(lines, {"printed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["printed"], "1");
  ASSERT_EQ(PageCount(), 1);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page)) << "pdftoppm (poppler-utils) renders the page";
  const int pageHeight = page.height - kMarginTop - kMarginBottom;
  auto at = [](int position, const AreaSquare& s) { return kMarginTop + position + s.top; };
  struct Case {
    const AreaSquare& square;
    std::vector<int> tops;
  } const kCases[] = {
      {kHeaderSquare, {at(0, kHeaderSquare)}},
      // Ann, Bob | Oslo's break | Cid, Dee, Eve | Paris's break | Fay | Rome's break | closing.
      {kDetailSquare,
       {at(40, kDetailSquare), at(60, kDetailSquare), at(110, kDetailSquare), at(130, kDetailSquare),
        at(150, kDetailSquare), at(200, kDetailSquare)}},
      {kBreakSquare, {at(80, kBreakSquare), at(170, kBreakSquare), at(220, kBreakSquare)}},
      {kClosingSquare, {at(250, kClosingSquare)}},
      {kFooterSquare, {at(pageHeight - 30, kFooterSquare)}},
  };
  for (const Case& c : kCases) ExpectTops(RedRuns(page, c.square), c.tops, c.square.area);
  const std::string text = Text(1);
  for (const char* shown : {"Sub 50 level 1", "Sub 23 level 1", "Sub 40 level 1", "Total 113 level 0", "Page 1", "Ann",
                            "Fay"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_LT(text.find("Sub 50"), text.find("Sub 23")) << "Oslo's group before Paris's";
  EXPECT_NE(text.find("Sum 113 mean 18.8"), std::string::npos) << "the footer's statistics over the printed records:\n"
                                                               << text;
}

// A declared variable is accumulated like the fields: a variable of 1 counts each group's records.
TEST_F(FormPrintingTest, ADeclaredVariableHasItsSubtotalsLikeAField) {
  AddCode(kFormMethod, AssembleMethod({Commands("vSub:=%SUBTOTAL%(vOne)"), Commands("vLevel:=%BREAK LEVEL%"),
                                       Commands("vPage:=%PRINTING PAGE%"), Commands("vSum:=0"), Commands("vMean:=0")}));
  std::vector<std::string> lines = People(kPeople, kCities);
  lines.insert(lines.end(), {"vOne:=1", "%ACCUMULATE%(vOne;[1:2])", "%PRINT SELECTION%([1];>)"});
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  ASSERT_EQ(PageCount(), 1);
  const std::string text = Text(1);
  for (const char* shown : {"Sub 2 level 1", "Sub 3 level 1", "Sub 1 level 1", "Total 6 level 0"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
}

// A method prints its own job: the detail area of two records, then a marker's area, one below the
// other, and its page break ends the document; the height printed is each command's answer.
TEST_F(FormPrintingTest, AMethodPrintsFormAreasOfItsRecordsAndItsPageBreakEndsTheJob) {
  std::vector<std::string> lines = People(kPeople, kCities);
  lines.insert(lines.end(), {"%SELECTION TO FIRST%([1])", "h1:=%PRINT FORM AREA%([1];\"Output\")", "ok1:=OK",
                             "%SELECTION STEP FORWARD%([1])", "h2:=%PRINT FORM AREA%([1];\"Output\")",
                             "h3:=%PRINT FORM AREA%([1];\"Output\";3)", "h4:=%PRINT FORM AREA%([1];\"Output\";100;90)",
                             "missing:=%PRINT FORM AREA%([1];\"None\")", "okMissing:=OK", "%PAGE BREAK%"});
  Outcome o = RunLines(lines, {"h1", "ok1", "h2", "h3", "h4", "missing", "okMissing"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["h1"], std::to_string(kDetail - kHeader)) << "the detail area, by default";
  EXPECT_EQ(o.values["ok1"], "1");
  EXPECT_EQ(o.values["h2"], std::to_string(kDetail - kHeader));
  EXPECT_EQ(o.values["h3"], std::to_string(kBreak1 - kDetail)) << "marker 3, from the marker above it";
  EXPECT_EQ(o.values["h4"], "0") << "a bottom above the top prints nothing";
  EXPECT_EQ(o.values["missing"], "0");
  EXPECT_EQ(o.values["okMissing"], "0");
  ASSERT_EQ(PageCount(), 1) << "the page break ended the document";
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  // Two details from the page's top, then the break area below them.
  ExpectTops(RedRuns(page, kDetailSquare), {kMarginTop + kDetailSquare.top, kMarginTop + 20 + kDetailSquare.top},
             "detail");
  ExpectTops(RedRuns(page, kBreakSquare), {kMarginTop + 40 + kBreakSquare.top}, "break");
}

// A form's stored page set-up is the next job's.
TEST_F(FormPrintingTest, AFormsPageSetUpIsTheNextJobs) {
  std::array<uint8_t, kFormEntryPrintTemplateSize> letter{};
  auto word = [&](size_t at, int16_t value) { std::memcpy(letter.data() + at, &value, 2); };
  word(4, 72);
  word(6, 72);
  const int16_t page[4] = {0, 0, 756, 576}, paper[4] = {-18, -18, 774, 594};
  for (size_t i = 0; i < 4; ++i) word(8 + 2 * i, page[i]), word(16 + 2 * i, paper[i]);
  StoreFormList(letter);
  std::vector<std::string> lines = People(kPeople, kCities);
  lines.insert(lines.end(), {"%USE FORM PAGE SETUP%([1];\"Output\")", "taken:=OK", "%SELECTION TO FIRST%([1])",
                             "h:=%PRINT FORM AREA%([1];\"Output\")", "%PAGE BREAK%"});
  Outcome o = RunLines(lines, {"taken", "h"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["taken"], "1");
  EXPECT_EQ(o.values["h"], std::to_string(kDetail - kHeader));
  const std::string out = fOutput / "info.txt";
  ASSERT_EQ(std::system(("pdfinfo '" + Pdf() + "' > '" + out + "'").c_str()), 0);
  std::ifstream in(out);
  std::string size;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Page size:", 0) == 0) size = line;
  EXPECT_NE(size.find("612 x 792"), std::string::npos) << size;
}

// The page set-up taken from a form starts from every page and one copy, whatever job part the
// form's record was stored with (pages 2 to 3, four copies here).
TEST_F(FormPrintingTest, AFormsPageSetUpStartsFromEveryPageAndOneCopy) {
  std::array<uint8_t, kFormEntryPrintTemplateSize> letter{};
  auto word = [&](size_t at, int16_t value) { std::memcpy(letter.data() + at, &value, 2); };
  word(4, 72);
  word(6, 72);
  const int16_t page[4] = {0, 0, 756, 576}, paper[4] = {-18, -18, 774, 594};
  for (size_t i = 0; i < 4; ++i) word(8 + 2 * i, page[i]), word(16 + 2 * i, paper[i]);
  word(62, 2), word(64, 3), word(66, 4);
  StoreFormList(letter);
  Outcome o = RunLines({"%USE FORM PAGE SETUP%([1];\"Output\")", "taken:=OK"}, {"taken"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["taken"], "1");
  const std::vector<uint8_t>& setup = CurrentFormsPrintingState().pageSetup;
  ASSERT_GE(setup.size(), size_t(68));
  auto at = [&](size_t offset) { int16_t v = 0; std::memcpy(&v, setup.data() + offset, 2); return v; };
  EXPECT_EQ(at(62), 0) << "first page";
  EXPECT_EQ(at(64), 0) << "last page";
  EXPECT_EQ(at(66), 1) << "copies";
  EXPECT_EQ(at(4), 72) << "the rest of the record as stored";
}

// A sort by a formula breaks where the formula's result changes: the ages' decades group Cid and Dee
// (0: 12), Eve (1: 11), Bob (2: 20), Ann (3: 30) and Fay (4: 40), each group's subtotal in its break
// area, where the town order the selection had before shows no more.
TEST_F(FormPrintingTest, AFormulaCriterionBreaksWhereItsResultChanges) {
  Method("fill", People(kPeople, kCities), 2);
  const std::vector<uint8_t> code = AssembleLine(Commands("[1:2]\\10"));
  TbHandle decade = TbNewHandle(int32_t(code.size()));
  ASSERT_NE(decade, nullptr);
  std::memcpy(*decade, code.data(), code.size());
  bool sorted = false;
  RunInProcess([&](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x04" "fill"), &started);
    sorted = SortSelection(1, {SortCriterion{1, 0, 0, 0, decade}, SortCriterion{1, 1, kName, 1, nullptr}}, false,
                           false, false);
    PrintSelectionWithForm(1, true, true, false);
  });
  TbDisposeHandle(decade);
  ASSERT_TRUE(sorted);
  ASSERT_EQ(PageCount(), 1);
  const std::string text = Text(1);
  size_t at = 0;
  for (const char* shown : {"Cid", "Dee", "Sub 12 level 1", "Eve", "Sub 11 level 1", "Bob", "Sub 20 level 1", "Ann",
                            "Sub 30 level 1", "Fay", "Sub 40 level 1", "Total 113 level 0"}) {
    const size_t found = text.find(shown, at);
    ASSERT_NE(found, std::string::npos) << shown << " after the one before, in:\n" << text;
    at = found;
  }
}

// The output form's stored print settings set up the page: a print record of US letter (612 x 792
// points at 72 dots to the inch, its page 18 points inside the paper) gives pages of that size; the
// star option keeps the current settings, here the printer's A4.
TEST_F(FormPrintingTest, TheFormsStoredPrintSettingsSetUpThePageUnlessKept) {
  std::array<uint8_t, kFormEntryPrintTemplateSize> letter{};
  auto word = [&](size_t at, int16_t value) { std::memcpy(letter.data() + at, &value, 2); };
  word(4, 72);
  word(6, 72);
  const int16_t page[4] = {0, 0, 756, 576}, paper[4] = {-18, -18, 774, 594};
  for (size_t i = 0; i < 4; ++i) word(8 + 2 * i, page[i]), word(16 + 2 * i, paper[i]);
  StoreFormList(letter);
  auto pageSize = [this] {
    const std::string out = fOutput / "info.txt";
    if (std::system(("pdfinfo '" + Pdf() + "' > '" + out + "'").c_str()) != 0) return std::string("no pdfinfo");
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("Page size:", 0) == 0) return line;
    return std::string("no page size");
  };
  std::vector<std::string> lines = People(kPeople, kCities);
  lines.push_back("%PRINT SELECTION%([1];*)");
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  EXPECT_NE(pageSize().find("(A4)"), std::string::npos) << "kept: " << pageSize();
  std::filesystem::remove(Pdf());
  ASSERT_EQ(RunLines({"%SELECT WHOLE TABLE%([1])", "%PRINT SELECTION%([1];>)"}, {}).error, 0);
  ASSERT_EQ(PageCount(), 1) << "printed again";
  EXPECT_NE(pageSize().find("612 x 792 pts"), std::string::npos) << "the form's own: " << pageSize();
}

// Sixty people of one town: a page holds the header and as many 20-pixel details as fit above the
// footer; the next page starts with the header again, and each page shows its number.
TEST_F(FormPrintingTest, APageFullOfDetailsGoesOnAfterTheHeaderOfTheNextPage) {
  std::vector<std::pair<std::string, int>> people;
  for (int i = 0; i < 60; ++i) people.push_back({"P" + std::to_string(100 + i), i});
  std::vector<std::string> lines = People(people, std::vector<std::string>(60, "Oslo"));
  lines.push_back("%PRINT SELECTION%([1];>)");
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  DecodedImage first;
  ASSERT_TRUE(Render(1, &first));
  const int pageHeight = first.height - kMarginTop - kMarginBottom;
  const int perPage = (pageHeight - kHeader - (kFooter - kBreak2)) / (kDetail - kHeader);
  const int pages = (60 + perPage - 1) / perPage;
  ASSERT_GT(pages, 1);
  // The last page also holds the group's break and the closing area, unless they fall on a page of their own.
  const int lastDetails = 60 - (pages - 1) * perPage;
  const int room = pageHeight - kHeader - (kFooter - kBreak2) - lastDetails * (kDetail - kHeader);
  const int expectedPages = pages + (room < 2 * (kBreak1 - kDetail) ? 1 : 0);
  ASSERT_EQ(PageCount(), expectedPages);
  for (int p = 1; p <= expectedPages; ++p) {
    DecodedImage page;
    ASSERT_TRUE(Render(p, &page));
    std::vector<int> details;
    const int onPage = p < pages ? perPage : p == pages ? lastDetails : 0;
    for (int d = 0; d < onPage; ++d) details.push_back(kMarginTop + kHeader + d * (kDetail - kHeader) + kDetailSquare.top);
    ExpectTops(RedRuns(page, kHeaderSquare), {kMarginTop + kHeaderSquare.top}, "header");
    ExpectTops(RedRuns(page, kDetailSquare), details, "detail");
    ExpectTops(RedRuns(page, kFooterSquare), {kMarginTop + pageHeight - 30 + kFooterSquare.top}, "footer");
    EXPECT_NE(Text(p).find("Page " + std::to_string(p)), std::string::npos) << "page " << p;
  }
  EXPECT_NE(Text(expectedPages).find("Total 1770"), std::string::npos) << "0 + 1 + ... + 59";
}

// The current record alone: one detail, and neither a group's break nor the closing area.
TEST_F(FormPrintingTest, PrintingTheCurrentRecordPrintsOneDetailAndNoBreaks) {
  std::vector<std::string> lines = People(kPeople, kCities);
  lines.insert(lines.end(), {"%SELECTION TO FIRST%([1])", "%PRINT RECORD%([1];>)"});
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  ExpectTops(RedRuns(page, kDetailSquare), {kMarginTop + kHeader + kDetailSquare.top}, "detail");
  ExpectTops(RedRuns(page, kBreakSquare), {}, "break");
  ExpectTops(RedRuns(page, kClosingSquare), {}, "closing");
  EXPECT_NE(Text(1).find("Ann"), std::string::npos) << Text(1);
}

// Without break processing the first break area closes every page and the last one the whole run.
TEST_F(FormPrintingTest, WithoutBreaksTheFirstBreakAreaClosesEachPageAndTheLastOneTheRun) {
  std::vector<std::string> lines = People(kPeople, kCities);
  lines.insert(lines.end(), {"%SET BREAKS%(0)", "%PRINT SELECTION%([1];>)"});
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  ASSERT_EQ(PageCount(), 1);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  std::vector<int> details;
  for (int d = 0; d < 6; ++d) details.push_back(kMarginTop + kHeader + d * 20 + kDetailSquare.top);
  ExpectTops(RedRuns(page, kDetailSquare), details, "detail");
  ExpectTops(RedRuns(page, kBreakSquare), {}, "break");
  ExpectTops(RedRuns(page, kClosingSquare), {kMarginTop + kHeader + 6 * 20 + kClosingSquare.top}, "closing");
}

// With no printer but the PDF printer and no file asked for, the job is a PDF named after the table
// in the documents folder.
TEST_F(FormPrintingTest, WithoutACupsPrinterTheJobIsAPdfInTheDocumentsFolder) {
  TempFolder documents;
  setenv("XDG_DOCUMENTS_DIR", documents.Path().c_str(), 1);
  SetPrintOutputFile("");
  std::vector<std::string> lines = People(kPeople, kCities);
  lines.push_back("%PRINT SELECTION%([1];>)");
  const int16_t error = RunLines(lines, {}).error;
  unsetenv("XDG_DOCUMENTS_DIR");
  ASSERT_EQ(error, 0);
  EXPECT_TRUE(std::filesystem::exists(documents / "People.pdf"));
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(documents.Path())) files += f.is_regular_file();
  EXPECT_EQ(files, 1) << "no partial file is left beside it";
}

// A job whose document cannot be opened ends at once: the OK variable says so and no file is left.
TEST_F(FormPrintingTest, AJobThatCannotWriteItsDocumentEndsWithOkAtZero) {
  const std::string missing = fOutput / "gone/people.pdf";
  SetPrintOutputFile(missing);
  std::vector<std::string> lines = People(kPeople, kCities);
  lines.insert(lines.end(), {"%PRINT SELECTION%([1];>)", "printed:=OK"});
  Outcome o = RunLines(lines, {"printed"});
  EXPECT_EQ(o.values["printed"], "0");
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(PrinterOwner(), 0) << "the printer is free again";
}

// A print killed while it writes leaves only its partial file, never a file under the final name.
TEST_F(FormPrintingTest, APrintKilledMidwayLeavesNoFileUnderItsName) {
  std::vector<std::pair<std::string, int>> people;
  for (int i = 0; i < 3000; ++i) people.push_back({"P" + std::to_string(i), i});
  std::vector<std::string> lines = People(people, std::vector<std::string>(3000, "Oslo"));
  lines.push_back("%PRINT SELECTION%([1];>)");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RunLines(lines, {});
    _exit(0);
  }
  auto partial = [this] {
    for (const auto& f : std::filesystem::directory_iterator(fOutput.Path()))
      if (f.path().filename().string().rfind(".people.pdf.partial-", 0) == 0 && f.file_size() > 0) return true;
    return false;
  };
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool seen = false;
  while (!(seen = partial()) && !std::filesystem::exists(Pdf()) && std::chrono::steady_clock::now() < limit) usleep(1000);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(seen) << "the print was under way";
  EXPECT_FALSE(std::filesystem::exists(Pdf())) << "the final name holds no half-written file";
}

// A job a method left with a document under way is ended by FinishPendingPrintJob, its PDF written
// and the printer free; a job without a document is left as it is.
TEST_F(FormPrintingTest, APendingDocumentIsFinishedAndAJobWithoutOneIsLeft) {
  bool heldWithout = false, heldAfter = true;
  RunInProcess([&](LanguageTask*) {
    OpenPrintJob();
    FinishPendingPrintJob();
    heldWithout = HoldsPrinter();
    BeginPrintPage();
    FinishPendingPrintJob();
    heldAfter = HoldsPrinter();
  });
  EXPECT_TRUE(heldWithout) << "no document under way: the job stays";
  EXPECT_FALSE(heldAfter) << "the document ended the job";
  EXPECT_EQ(PageCount(), 1) << "the pending page was written";
}

// Aborting a method stopped in the debugger while it prints ends its job when a page is open (the
// page written, the printer free); a job between pages is left to the method.
TEST_F(FormPrintingTest, TheDebuggersAbortEndsAJobWhosePageIsOpen) {
  bool heldBetweenPages = false, heldAfter = true;
  RunInProcess([&](LanguageTask*) {
    OpenPrintJob();
    Installed<CommandHostServices>().endPrintJobWithOpenPage();
    heldBetweenPages = HoldsPrinter();
    BeginPrintPage();
    Installed<CommandHostServices>().endPrintJobWithOpenPage();
    heldAfter = HoldsPrinter();
  });
  EXPECT_TRUE(heldBetweenPages) << "no page open: the job stays";
  EXPECT_FALSE(heldAfter) << "the open page ended the job";
  EXPECT_EQ(PageCount(), 1) << "the open page was written";
}

// Two processes set their print settings one after the other and then print: each page stands in
// its own process's margins, and the second's preview flag leaves the first printing to the file.
TEST_F(FormPrintingTest, EachProcessPrintsWithItsOwnMarginsAndPreviewFlag) {
  ASSERT_EQ(RunLines(People(kPeople, kCities), {}).error, 0);
  Method("print", {"%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1];[1:5];>;[1:1];>)", "%PRINT SELECTION%([1];>)"}, 2);
  constexpr int16_t kSecondLeft = 200, kSecondTop = 300;
  bool secondSet = false, firstPrinted = false, secondMayPrint = false, firstPreview = true;
  std::string firstOK, secondOK;
  auto print = [](std::string* ok) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x05print"), &started);
    *ok = Read("OK");
  };
  const int16_t first = Spawn([&](LanguageTask*) {
    SetPrintMargins(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom);
    while (!secondSet) YieldToScheduler();
    firstPreview = PrintingToPreview();
    print(&firstOK);
    firstPrinted = true;
  });
  const int16_t second = Spawn([&](LanguageTask*) {
    SetPrintMargins(kSecondLeft, kSecondTop, kMarginRight, kMarginBottom);
    SetPrintPreview(true);
    secondSet = true;
    while (!secondMayPrint) YieldToScheduler();
    SetPrintPreview(false);
    print(&secondOK);
  });
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_TRUE(Pass([&] { return firstPrinted; }, 1000000));
  EXPECT_FALSE(firstPreview) << "the other process's preview flag is its own";
  EXPECT_EQ(firstOK, "1");
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  ExpectTops(RedRuns(page, kHeaderSquare), {kMarginTop + kHeaderSquare.top}, "first process's header");
  secondMayPrint = true;
  ASSERT_TRUE(Pass([&] { return !ProcessIsAlive(first) && !ProcessIsAlive(second); }, 1000000));
  EXPECT_EQ(secondOK, "1");
  ASSERT_TRUE(Render(1, &page));
  ExpectTops(RedTopsAt(page, kSecondLeft + kHeaderSquare.left + kSquare / 2), {kSecondTop + kHeaderSquare.top},
             "second process's header");
  EXPECT_TRUE(RedRuns(page, kHeaderSquare).empty()) << "nothing at the first process's margins";
}

}  // namespace
