// The quick-report commands in methods: a cross table built, sent to a text file and run by commands
// alone; its document kept in a BLOB and read into another area; the refusals 985x left in ERROR
// while the method goes on.
#include <gtest/gtest.h>

#include "language/commands/tests/DocumentFiles.h"
#include "language/core/MethodLookup.h"
#include "services/quickreport/QuickReportCommands.h"
#include "services/quickreport/QuickReportState.h"
#include "services/quickreport/tests/QuickReportFixture.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"

namespace {

using document_files::Quoted;

class QuickReportCommandsTest : public QuickReportFixture {};

// Builds a cross table in area a, runs it into file and leaves a alive, so a caller can append
// lines that go on using it. OK is copied to ran straight after the run, before another command
// can change it. The value 16 is set on the data cell and on the row 2 totals, so both can be
// checked against COUNT(*).
std::vector<std::string> CrossTableLines(const std::string& file) {
  return {"a:=%QR NEW OFFSCREEN AREA%",
          "%QR SET REPORT KIND%(a;2)",
          "%QR SET HEADING SOURCE%(a;0;\"[People]City\")",
          "%QR SET ROW SOURCE%(a;0;\"[People]Name\")",
          "%QR SET VALUE SOURCE%(a;0;\"[People]Age\")",
          "%QR SET CELL%(a;2;2;16)",
          "%QR SET ROW 2 TOTALS%(a;16)",
          "%QR SET CELL%(a;3;1;\"All\")",
          "%QR SET DESTINATION%(a;2;" + Quoted(file) + ")",
          "%QR RUN%(a)",
          "ran:=OK",
          "kind:=%QR GET REPORT KIND%(a)",
          "columns:=%QR COUNT COLUMNS%(a)"};
}

TEST_F(QuickReportCommandsTest, ACrossTableBuiltByCommandsCountsThePeopleOfEachNameAndCity) {
  FillPeople(120, 11, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  const std::string file = Path("counts.txt");
  Outcome o = RunLines(CrossTableLines(file), {"ran", "kind", "columns"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["ran"], "1");
  EXPECT_EQ(o.values["kind"], "2");
  EXPECT_EQ(o.values["columns"], "3");
  const auto lines = Lines(file);
  // One heading line and one line for each of the two names; the bottom totals are given no
  // operation.
  ASSERT_EQ(lines.size(), 3u) << Contents(file);
  EXPECT_EQ(lines[0].back(), "All");
  for (size_t m = 1; m < lines.size(); ++m) {
    // Skips the name in the first cell and the total in the last. A line of name, Lyon, Oslo and
    // total has four cells, so i takes 1 and 2.
    for (size_t i = 1; i + 1 < lines[m].size(); ++i) {
      // The city comes from the heading above the cell, so the check doesn't depend on the order
      // in which the report lays out its cities.
      const auto count = Query("SELECT COUNT(*) FROM people WHERE name='" + lines[m][0] + "' AND city='" +
                               lines[0][i] + "'")[0][0];
      EXPECT_EQ(lines[m][i], count) << lines[m][0] << " in " << lines[0][i];
    }
    // The total is counted by name alone, apart from the cells, so a wrong total shows even when
    // each cell is right.
    EXPECT_EQ(lines[m].back(), Query("SELECT COUNT(*) FROM people WHERE name='" + lines[m][0] + "'")[0][0]);
  }
}

TEST_F(QuickReportCommandsTest, AReportKeptInABlobRunsTheSameInAnotherArea) {
  FillPeople(40, 3, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  const std::string first = Path("first.txt"), second = Path("second.txt");
  std::vector<std::string> lines = CrossTableLines(first);
  // loaded copies OK right after the load, before the next command can change it. The destination
  // of c is set after the load, so its run writes to second and leaves first for the comparison.
  lines.insert(lines.end(), {"%DECLARE BLOB%(b)", "%QR REPORT TO BLOB%(a;b)", "size:=%BLOB SIZE%(b)",
                             "c:=%QR NEW OFFSCREEN AREA%", "%QR BLOB TO REPORT%(c;b)", "loaded:=OK",
                             "%QR SET DESTINATION%(c;2;" + Quoted(second) + ")", "%QR RUN%(c)",
                             "%QR DELETE OFFSCREEN AREA%(a)", "%QR DELETE OFFSCREEN AREA%(c)"});
  Outcome o = RunLines(lines, {"size", "loaded"});
  ASSERT_EQ(o.error, 0);
  EXPECT_GT(std::stoi(o.values["size"]), 100);
  EXPECT_EQ(o.values["loaded"], "1");
  EXPECT_EQ(Contents(first), Contents(second));
  // An area outlives the method that made it until it is deleted, so a missing delete of a or c
  // would leave an entry here.
  EXPECT_EQ(CurrentQuickReportState().areas.size(), 0u);
}

TEST_F(QuickReportCommandsTest, RefusalsAreLeftInErrorAndTheMethodGoesOn) {
  struct Case {
    const char* line;
    const char* why;
    int expected;
  };
  // Each line has one unacceptable argument; a+100, for instance, is a reference that no area has.
  const Case kCases[] = {
      {"%QR DELETE COLUMN%(a;2)", "a fixed column of a cross table", 9852},
      {"%QR SET REPORT KIND%(a;3)", "no such kind", 9852},
      {"%QR RUN%(a+100)", "no such area", 9850},
      {"%QR SET TEXT PROPERTY%(a;1;1;7;5)", "a justification out of range", 9855},
      {"%QR GET BORDERS%(a;1;1;3)", "no such side", 9854},
      {"%QR SET REPORT TABLE%(a;9)", "no such table", 9852},
  };
  for (const Case& c : kCases) {
    // ERROR is cleared just before the tested line, so an old code can't pass for its refusal, and
    // is copied to code before the delete can change it. The value in after shows that the method
    // went past the refusal.
    Outcome o = RunLines({"a:=%QR NEW OFFSCREEN AREA%", "%QR SET REPORT KIND%(a;2)", "ERROR:=0", c.line,
                          "after:=1", "code:=ERROR", "%QR DELETE OFFSCREEN AREA%(a)"},
                         {"after", "code"});
    // A refusal is left in ERROR and does not count as an error of the method itself.
    EXPECT_EQ(o.error, 0) << c.why;
    EXPECT_EQ(o.values["after"], "1") << c.why;
    EXPECT_EQ(o.values["code"], std::to_string(c.expected)) << c.why;
  }
}

// Under an error method no alert shows: the method is called with the negated code in ERROR.
TEST_F(QuickReportCommandsTest, AnErrorMethodReceivesTheNegatedCode) {
  AddMethod(2, "QRCatch", {"<>vQRCaught:=ERROR"});
  // Comes after AddMethod, so that the list includes QRCatch when the method below names it.
  LoadMethodNameList();
  // The variable is interprocess, so the value written inside QRCatch can be read by this method.
  // It starts at 0, which would remain if QRCatch were not called.
  Outcome o = RunLines({"<>vQRCaught:=0", "%SET ERROR METHOD%(\"QRCatch\")", "%QR RUN%(12345)",
                        "%SET ERROR METHOD%(\"\")", "caught:=<>vQRCaught"},
                       {"caught"});
  // The 9850 of an unknown area, with its sign turned.
  EXPECT_EQ(o.values["caught"], "-9850");
}

TEST_F(QuickReportCommandsTest, AJustificationSetAsCentreReadsBackAsCentre) {
  // 255 is the largest value of one byte; held in a signed byte it would read back as -1.
  Outcome o = RunLines({"a:=%QR NEW OFFSCREEN AREA%", "%QR SET REPORT KIND%(a;2)",
                        "%QR SET TEXT PROPERTY%(a;2;2;7;2)", "j:=%QR GET TEXT PROPERTY%(a;2;2;7)",
                        "%QR SET TEXT PROPERTY%(a;2;2;6;255)", "c:=%QR GET TEXT PROPERTY%(a;2;2;6)"},
                       {"j", "c"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["j"], "2");
  EXPECT_EQ(o.values["c"], "255");
}

// An off-screen area keeps its options and selection, shows nothing and has no editor to run commands.
TEST_F(QuickReportCommandsTest, AnOffscreenAreaKeepsItsOptionsAndRefusesEditorCommands) {
  Outcome o = RunLines({"a:=%QR NEW OFFSCREEN AREA%", "%QR SET OPTION%(a;2;2)", "two:=%QR GET OPTION%(a;2)",
                        "%QR SET SELECTION%(a;2;3)", "%QR GET SELECTION%(a;l;t;r;b)",
                        "%QR SET DISPLAY ELEMENT%(a;3;0)", "shown:=%QR GET DISPLAY ELEMENT%(a;3)", "ERROR:=0",
                        "%QR EXECUTE COMMAND%(a;2000)", "refused:=ERROR", "event:=%QR GET AREA EVENT%(a)"},
                       {"two", "l", "t", "r", "b", "shown", "refused", "event"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["two"], "2");
  // Column 2 and row 3 were given without a right or bottom, which read back equal to left and
  // top: 2, 3, 2, 3 joined as text.
  EXPECT_EQ(o.values["l"] + o.values["t"] + o.values["r"] + o.values["b"], "2323") << "one cell selected";
  EXPECT_EQ(o.values["shown"], "true") << "an off-screen area ignores what it would show";
  EXPECT_EQ(o.values["refused"], "9852");
  EXPECT_EQ(o.values["event"], "0");
}

// The options are the report's: the print-job dialog flag and the unit the header and footer
// heights are edited in; a unit outside 0 to 2 is refused and the unit stays.
TEST_F(QuickReportCommandsTest, TheOptionsSetTheReportsPrintJobDialogAndHeightUnit) {
  // The area is not deleted, since the checks below find it again by the reference returned in a.
  Outcome o = RunLines({"a:=%QR NEW OFFSCREEN AREA%", "%QR SET OPTION%(a;1;0)", "%QR SET OPTION%(a;2;1)",
                        "ERROR:=0", "%QR SET OPTION%(a;2;5)", "refused:=ERROR", "ERROR:=0"},
                       {"a", "refused"});
  ASSERT_EQ(o.error, 0);
  EXPECT_NE(o.values["refused"], "0") << "a unit of 5 is refused";
  InProcess([&] {
    CQR_BuilderPlugin* area = FindQuickReportArea(std::stoi(o.values["a"]));
    // A failed ASSERT leaves just this lambda; the test itself goes on after InProcess.
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->Report().PrintJobDialogWanted());
    // Still the 1 set before the refused 5.
    EXPECT_EQ(area->Report().GetHeightUnit(), 1) << "centimetres";
  });
  // This is another method run, so the area's reference is written into its text as a number.
  Outcome back = RunLines({"dialog:=%QR GET OPTION%(" + o.values["a"] + ";1)", "unit:=%QR GET OPTION%(" + o.values["a"] + ";2)"},
                          {"dialog", "unit"});
  EXPECT_EQ(back.values["dialog"], "false");
  EXPECT_EQ(back.values["unit"], "1");
}

// A header's picture read by the header command is given to the footer by the same command, with
// the placement counted from 1.
TEST_F(QuickReportCommandsTest, AHeaderPictureReadByCommandIsGivenToTheFooter) {
  Outcome o = RunLines({"a:=%QR NEW OFFSCREEN AREA%"}, {"a"});
  ASSERT_EQ(o.error, 0);
  const std::string a = o.values["a"];
  InProcess([&] {
    CQR_BuilderPlugin* area = FindQuickReportArea(std::stoi(a));
    ASSERT_NE(area, nullptr);
    VPictureRecorder recorder(nullptr, 0, 0, 30, 20, true);
    recorder.SetFillRGB(0);
    recorder.FillRectCoords(0, 0, 30, 20);
    // box frees the picture when the lambda ends, so the later steps hold only if the report keeps
    // a picture of its own.
    std::unique_ptr<VPicture> box(recorder.EndRecordingAsPicture());
    area->Report().SetBandPicture(0, box.get(), 2);
  });
  // The commands count bands and placements from 1 and the report from 0: band 0 with mode 2 is
  // read as band 1 with placement 3. Setting band 2 with placement 1 then gives the report's band
  // 1 mode 0.
  Outcome moved = RunLines({"%DECLARE PICTURE%(p)", "%QR GET HEADER AND FOOTER%(" + a + ";1;l;c;r;h;p;m)",
                            "size:=%PICTURE SIZE%(p)", "%QR SET HEADER AND FOOTER%(" + a + ";2;\"\";\"\";\"\";20;p;1)",
                            "%QR GET HEADER AND FOOTER%(" + a + ";2;l;c;r;h;p;left)"},
                           {"m", "size", "left"});
  ASSERT_EQ(moved.error, 0);
  EXPECT_EQ(moved.values["m"], "3") << "placed right";
  EXPECT_NE(moved.values["size"], "0");
  EXPECT_EQ(moved.values["left"], "1");
  InProcess([&] {
    const VPicture* footer = FindQuickReportArea(std::stoi(a))->Report().GetBandPicture(1);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->GetWidth(), 30);
    EXPECT_EQ(footer->GetHeight(), 20);
    EXPECT_EQ(FindQuickReportArea(std::stoi(a))->Report().GetBandPictureMode(1), 0);
  });
}

}  // namespace
