// The printer and its options as methods choose and read them, and the jobs that follow printing
// with them; the printing commands a method uses around a job of its own (page breaks, the page
// number, the printable area and margins) and their refusals outside printing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/tests/PrintFixture.h"

namespace {

// Runs short command scripts through RunLines and checks the variables they leave, the error code
// of the run and, for jobs that print, the page size of the PDF written. OK holds the result of
// the last command that set it, so the scripts copy it into a variable of their own before the
// next command can change it. The printer and its options outlive a run within a test: a later
// script goes on with what an earlier one chose, unless the state is reset in between. Page sizes
// are read by an outside program, so the checks see the file as written and not the settings held
// in memory.
class PrinterOptionCommandsTest : public PrintFixture {
 protected:
  // Gives back the whole line that pdfinfo prints for the page size, so callers search it for the
  // part they need. A failure comes back as a text that no expected size matches, and it then
  // shows up in the message of the failed check.
  std::string PageSize() const {
    const std::string out = fOutput / "info.txt";
    // The output goes through a file because std::system returns only a status. The quotes keep a
    // path with spaces in one piece.
    if (std::system(("pdfinfo '" + Pdf() + "' > '" + out + "'").c_str()) != 0) return "no pdfinfo";
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("Page size:", 0) == 0) return line;
    return "no page size";
  }
};

// Each name goes with the town at the same place in kTowns, so the two lists must stay equally
// long.
const std::vector<std::pair<std::string, int>> kTwo{{"Ann", 30}, {"Bob", 20}};
const std::vector<std::string> kTowns{"Oslo", "Oslo"};

// Each row sets one option and reads an option back in the same run. The last six rows are
// refused, and what they read must be the printer's own value, not the refused one.
TEST_F(PrinterOptionCommandsTest, OptionsSetAreReadBackAndRefusedOnesChangeNothing) {
  struct Case {
    const char* set;
    const char* get;
    // Text after the last bar means that b is compared too: "1|299|399" is a size read back into a
    // and b, while "1|2|" leaves b unchecked.
    const char* expected;  // "ok|value|value"
  } const kCases[] = {
      {"%SET PRINT OPTION%(2;2)", "%GET PRINT OPTION%(2;a)", "1|2|"},
      {"%SET PRINT OPTION%(3;50)", "%GET PRINT OPTION%(3;a)", "1|50|"},
      {"%SET PRINT OPTION%(4;3)", "%GET PRINT OPTION%(4;a)", "1|3|"},
      {"%SET PRINT OPTION%(6;1)", "%GET PRINT OPTION%(6;a)", "1|1|"},
      {"%SET PRINT OPTION%(11;1;1)", "%GET PRINT OPTION%(11;a;b)", "1|1|1"},
      {"%SET PRINT OPTION%(11;0)", "%GET PRINT OPTION%(11;a;b)", "1|0|0"},
      {"%SET PRINT OPTION%(1;\"A5\")", "%GET PRINT OPTION%(1;t)", "1|A5|"},
      {"%SET PRINT OPTION%(1;300;400)", "%GET PRINT OPTION%(1;a;b)", "1|299|399"},
      {"%SET PRINT OPTION%(5;1)", "%GET PRINT OPTION%(5;a)", "1|1|"},
      {"%SET PRINT OPTION%(12;\"kept\")", "%GET PRINT OPTION%(12;t)", "1|kept|"},
      {"%SET PRINT OPTION%(14;7)", "%GET PRINT OPTION%(14;a)", "1|7|"},
      // Refused: the option stays as the printer has it.
      {"%SET PRINT OPTION%(1;\"No such paper\")", "%GET PRINT OPTION%(1;t)", "0|A4|"},
      {"%SET PRINT OPTION%(11;1;2)", "%GET PRINT OPTION%(11;a;b)", "0|0|0"},
      {"%SET PRINT OPTION%(3;0)", "%GET PRINT OPTION%(3;a)", "0|100|"},
      {"%SET PRINT OPTION%(2;9)", "%GET PRINT OPTION%(2;a)", "0|1|"},
      {"%SET PRINT OPTION%(13;1)", "%GET PRINT OPTION%(2;a)", "0|1|"},
      {"%SET PRINT OPTION%(5;\"No such bin\")", "%GET PRINT OPTION%(5;a)", "0|1|"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.set);
    // Without the reset a row could read what an earlier one set: the refused scale of 0 expects
    // 100, not the 50 of the second row.
    ResetFormsPrintingState();
    Outcome o = RunLines({"%SET CURRENT PRINTER%(\"PDF file\")", "a:=0", "b:=0", "t:=\"\"", c.set, "setOk:=OK", c.get,
                          "getOk:=OK"},
                         {"setOk", "a", "b", "t", "getOk"});
    ASSERT_EQ(o.error, 0);
    // True when the expected text ends in a bar, that is, when only OK and one value are compared.
    const bool two = std::string(c.expected).back() == '|';
    // Every row starts with t empty, and only the rows that read a text fill it, so an empty t
    // means that the answer is the number in a.
    const std::string value = o.values["t"].empty() ? o.values["a"] : o.values["t"];
    EXPECT_EQ(o.values["setOk"] + "|" + value + "|" + (two ? "" : o.values["b"]), c.expected);
    // Reading succeeds even after a refused setting.
    EXPECT_EQ(o.values["getOk"], "1");
  }
}

// The kind of the variable is checked against the option: a size needs numbers in both variables
// and option 12 needs a text.
TEST_F(PrinterOptionCommandsTest, ReadingIntoAVariableOfTheWrongKindIsARuntimeError) {
  EXPECT_EQ(RunLines({"a:=0", "t:=\"\"", "%GET PRINT OPTION%(1;a;t)"}, {}).error, 7) << "a size into a text";
  EXPECT_EQ(RunLines({"a:=0", "%GET PRINT OPTION%(12;a)"}, {}).error, 8) << "the kept text into a number";
  // Starting from "x" tells a variable that was emptied from one that was never written.
  Outcome o = RunLines({"t:=\"x\"", "%GET PRINT OPTION%(12;t)", "ok:=OK"}, {"t", "ok"});
  EXPECT_EQ(o.values["t"], "") << "nothing kept yet";
  EXPECT_EQ(o.values["ok"], "1");
}

// The arrays filled by one call run in parallel: the place of "A4" among the papers also finds its
// width and height.
TEST_F(PrinterOptionCommandsTest, PrintersAndTheirPapersAreListedAndOnlyAKnownPrinterIsChosen) {
  Outcome o = RunLines({"%DECLARE TEXT ARRAY%(names;0)", "%DECLARE TEXT ARRAY%(drivers;0)", "%PRINTERS LIST%(names;drivers)",
                        "listed:=OK", "first:=names{1}", "driver:=drivers{1}", "%SET CURRENT PRINTER%(\"No such printer\")",
                        "refused:=OK", "%SET CURRENT PRINTER%(\"PDF file\")", "chosen:=OK",
                        "current:=%GET CURRENT PRINTER%", "%DECLARE TEXT ARRAY%(papers;0)",
                        "%DECLARE LONG ARRAY%(widths;0)", "%DECLARE LONG ARRAY%(heights;0)",
                        "%PRINT OPTION VALUES%(1;papers;widths;heights)", "papersOk:=OK", "count:=%ARRAY SIZE%(papers)",
                        "i:=%FIND IN ARRAY%(papers;\"A4\")", "w:=widths{i}", "h:=heights{i}",
                        "%PRINT OPTION VALUES%(3;papers)", "otherOk:=OK", "%DECLARE TEXT ARRAY%(bins;0)",
                        "%DECLARE LONG ARRAY%(binNumbers;0)", "%PRINT OPTION VALUES%(5;bins;binNumbers)", "bin:=bins{1}"},
                       {"listed", "first", "driver", "refused", "chosen", "current", "papersOk", "count", "w", "h",
                        "otherOk", "bin"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["listed"], "1");
  EXPECT_EQ(o.values["first"], "PDF file");
  EXPECT_EQ(o.values["driver"], "PDF");
  EXPECT_EQ(o.values["refused"], "0");
  EXPECT_EQ(o.values["chosen"], "1");
  EXPECT_EQ(o.values["current"], "PDF file");
  EXPECT_EQ(o.values["papersOk"], "1");
  EXPECT_GE(std::stoi(o.values["count"]), 5);
  // A4 is 595.276 x 841.89 points, and the lists hold the whole part of each.
  EXPECT_EQ(o.values["w"], "595") << "A4 in points";
  EXPECT_EQ(o.values["h"], "841");
  EXPECT_EQ(o.values["otherOk"], "0") << "only papers and sources are listed";
  EXPECT_EQ(o.values["bin"], "Automatic");
}

// The options reach the jobs that follow: landscape A5 pages, then letter pages, then a file of
// the method's choosing.
TEST_F(PrinterOptionCommandsTest, TheJobsThatFollowPrintWithTheOptions) {
  std::vector<std::string> lines = People(kTwo, kTowns);
  lines.insert(lines.end(), {"%SET CURRENT PRINTER%(\"PDF file\")", "%SET PRINT OPTION%(1;\"A5\")",
                             "%SET PRINT OPTION%(2;2)", "%PRINT SELECTION%([1];*)"});
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  // Upright A5 is 419.528 wide and 595.276 high; option 2 set to 2 swaps the two.
  EXPECT_NE(PageSize().find("595.276 x 419.528"), std::string::npos) << "A5 turned: " << PageSize();
  // With the first file gone, the size read next can only come from the second job.
  std::filesystem::remove(Pdf());
  // Orientation is set back to 1 because the 2 of the first run would still hold.
  Outcome second = RunLines({"%SET PRINT OPTION%(2;1)", "o1:=OK", "%SET PRINT OPTION%(1;\"Letter\")", "o2:=OK",
                             "t:=\"\"", "%GET PRINT OPTION%(1;t)", "%SELECT WHOLE TABLE%([1])", "%PRINT SELECTION%([1];*)"},
                            {"o1", "o2", "t"});
  ASSERT_EQ(second.error, 0);
  EXPECT_EQ(second.values["o1"] + second.values["o2"] + second.values["t"], "11Letter");
  EXPECT_NE(PageSize().find("612 x 792"), std::string::npos) << "letter, upright: " << PageSize();
}

// A job ends with its session: the next job, keeping the current settings, prints on the
// printer's paper and not on the paper a form's own settings gave the job before.
TEST_F(PrinterOptionCommandsTest, AFormsOwnSettingsEndWithItsJob) {
  std::array<uint8_t, kFormEntryPrintTemplateSize> letter{};
  // Writes a 16-bit value at a byte offset, in the byte order of the machine; bytes not written
  // stay zero.
  auto word = [&](size_t at, int16_t value) { std::memcpy(letter.data() + at, &value, 2); };
  word(4, 72);
  word(6, 72);
  // Both rectangles run top, left, bottom, right. The paper is 774 + 18 = 792 high and 594 + 18 =
  // 612 wide, the letter size expected below; the page lies 18 inside it on every side.
  const int16_t page[4] = {0, 0, 756, 576}, paper[4] = {-18, -18, 774, 594};
  // The page's four words land at offsets 8 to 14 and the paper's at 16 to 22.
  for (size_t i = 0; i < 4; ++i) word(8 + 2 * i, page[i]), word(16 + 2 * i, paper[i]);
  StoreFormList(letter);
  std::vector<std::string> lines = People(kTwo, kTowns);
  lines.push_back("%PRINT SELECTION%([1];>)");
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  EXPECT_NE(PageSize().find("612 x 792"), std::string::npos) << "the form's letter: " << PageSize();
  std::filesystem::remove(Pdf());
  // The star keeps the current settings, where the job before took those stored with the form.
  ASSERT_EQ(RunLines({"%SELECT WHOLE TABLE%([1])", "%PRINT SELECTION%([1];*)"}, {}).error, 0);
  EXPECT_NE(PageSize().find("(A4)"), std::string::npos) << "the printer's own: " << PageSize();
}

// The margins are given as left, top, right, bottom, but the area is read height first. A margin
// of -2 refuses the whole call, so the four stored before it are still read back; -1 is accepted
// and brings back the printer's own margins.
TEST_F(PrinterOptionCommandsTest, MarginsAreCheckedAndTheAreaIsThePaperLessThem) {
  Outcome o = RunLines({"%SET CURRENT PRINTER%(\"PDF file\")", "%SET PRINTABLE MARGINS%(10;20;30;40)", "ok1:=OK",
                        "%SET PRINTABLE MARGINS%(-2;0;0;0)", "ok2:=OK", "l:=0", "t:=0", "r:=0", "b:=0",
                        "%GET PRINTABLE MARGINS%(l;t;r;b)", "hgt:=0", "wid:=0", "%GET PRINTABLE AREA%(hgt;wid)",
                        "%SET PRINTABLE MARGINS%(-1;-1;-1;-1)", "%GET PRINTABLE MARGINS%(l2;t2;r2;b2)",
                        "%GET PRINTABLE AREA%(h2;w2)"},
                       {"ok1", "ok2", "l", "t", "r", "b", "hgt", "wid", "l2", "t2", "r2", "b2", "h2", "w2"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["ok1"], "1");
  EXPECT_EQ(o.values["ok2"], "0") << "-2 is no margin: nothing stored";
  EXPECT_EQ(o.values["l"] + " " + o.values["t"] + " " + o.values["r"] + " " + o.values["b"], "10 20 30 40");
  // A4 at 96 pixels to the inch: 793 x 1122.
  EXPECT_EQ(o.values["hgt"], std::to_string(1122 - 20 - 40));
  // 793 less the left 10 and the right 30 leaves 753; the height above loses the top 20 and the
  // bottom 40, leaving 1062.
  EXPECT_EQ(o.values["wid"], std::to_string(793 - 10 - 30));
  EXPECT_EQ(o.values["l2"] + " " + o.values["t2"] + " " + o.values["r2"] + " " + o.values["b2"], "0 0 0 0")
      << "a PDF page has no edge a printer cannot reach";
  EXPECT_EQ(o.values["h2"], "1122");
  EXPECT_EQ(o.values["w2"], "793");
}

// Three outcomes are told apart: a zero with OK at 0, a runtime error, and a command that does
// nothing without an error. Each call expected to fail has a run of its own, so the code returned
// belongs to it.
TEST_F(PrinterOptionCommandsTest, OutsidePrintingThePageIsZeroAndTheBreakFunctionsAreErrors) {
  Outcome o = RunLines({"p:=%PRINTING PAGE%", "ok:=OK"}, {"p", "ok"});
  EXPECT_EQ(o.values["p"], "0");
  EXPECT_EQ(o.values["ok"], "0");
  EXPECT_EQ(RunLines({"l:=%BREAK LEVEL%"}, {}).error, -4);
  EXPECT_EQ(RunLines({"s:=%SUBTOTAL%([1:2])"}, {}).error, -7);
  Outcome settings = RunLines({"%PRINT SETTINGS%", "ok:=OK"}, {"ok"});
  EXPECT_EQ(settings.values["ok"], "0") << "the server (the engine of these tests) shows no print dialog";
  EXPECT_EQ(RunLines({"%PAGE BREAK%"}, {}).error, 0) << "without the printer: nothing";
}

}  // namespace
