// The ".q9qr" document: a report written, read into another area and written again gives the same
// bytes and prints the same lines; a damaged chunk is refused with its name and leaves an empty
// report; a document naming no table of the structure does not open.
#include <gtest/gtest.h>

#include <filesystem>

#include "services/quickreport/tests/QuickReportFixture.h"
#include "services/quickreport/QuickReportTexts.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

class DocumentFileTest : public QuickReportFixture {
 protected:
  // A report of every kind of setting the document holds.
  static void MakeReport(CQR_Document& r, const std::string& output) {
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    ASSERT_TRUE(r.InsertColumn(1, T("[People]Age")));
    ASSERT_TRUE(r.InsertColumn(2, T("[People]Salary")));
    // Sorts by the first column, descending. The one sort level gives break 0 for its subtotal and
    // break 1 for the grand total, and the break calls below use both indexes.
    r.SetSortOrder({-1});
    r.SetBreakText(0, 0, T("Total #"));
    r.SetBreakOperations(1, 0, kQRSum | kQRCount);
    r.SetBreakOperations(2, 1, kQRAverage);
    r.SetBreakSpacing(0, 7);
    r.SetTitle(1, T("Years"));
    r.SetWidth(2, 120);
    r.SetRepeatedValuesShown(0, false);
    r.SetBandText(0, 1, T("People\rby city"));
    r.SetBandHeight(1, 40);
    const int16_t margins[4] = {10, 20, 30, 40};
    r.SetMargins(margins);
    // The last three values are the text, background and alternate colours; the centred alignment
    // and the alternate colour 0xDDDDDD are looked for again after the document is reopened.
    CQR_FontInfo font(21, 14, kQRAlignCentre, 3, 0x0000FF, 0xEEEEEE, 0xDDDDDD);
    r.SetFont(1, kQRDetailRow, font);
    (*r.Border(2, -2))[CQR_CellBorders::kBottom].kind = kQRTwoPointLine;
    (*r.Border(2, -2))[CQR_CellBorders::kBottom].SetColor(0x123456);
    r.SetOutput(new CQR_FileOutput(r, output));
  }

  static std::string Bytes(CQR_Document& r) {
    TbHandle h = nullptr;
    {
      VHandleStream stream(&h);
      // Expectations rather than assertions, because a fatal assertion returns without a value and
      // cannot stand in a function that returns one.
      EXPECT_EQ(stream.OpenWriting(), 0);
      EXPECT_EQ(r.WriteToStream(stream), 0);
      stream.CloseWriting(true);
    }
    // The length comes from the handle's block, since the document contains zero bytes and cannot
    // be measured as a C string. The copy is made before the handle is released.
    std::string bytes(*h, size_t(gDefaultMemoryMgr->GetBlockSize(h)));
    DisposeMemHandle(h);
    return bytes;
  }
};

TEST_F(DocumentFileTest, AReportSavedAndOpenedAgainIsTheSameReport) {
  FillPeople(60, 5, {"Ann", "Bob"}, {"Lyon", "Oslo", "Rome"});
  const std::string document = Path("people.q9qr");
  std::string first, second;
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    MakeReport(area.Report(), Path("first.txt"));
    // Saved without an extension and opened below as people.q9qr, so saving has to add it.
    ASSERT_TRUE(area.Report().SaveDocument(Path("people")));
    first = Bytes(area.Report());
    ASSERT_TRUE(area.Report().Run());
    CQR_BuilderPlugin other(kPeople, true);
    ASSERT_TRUE(other.Report().OpenDocument(document)) << other.Report().DamagedChunkName();
    // Taken before the output is pointed at second.txt, so that change cannot enter the comparison
    // with the first report's bytes.
    second = Bytes(other.Report());
    CQR_FontInfo font;
    ASSERT_TRUE(other.Report().GetFont(1, kQRDetailRow, font));
    EXPECT_EQ(font.alignment, kQRAlignCentre);
    EXPECT_EQ(font.alternateColor, 0xDDDDDD);
    EXPECT_EQ((*other.Report().Border(2, -2))[CQR_CellBorders::kBottom].GetColor(), 0x123456);
    EXPECT_EQ(other.Report().GetWidth(2), 120);
    EXPECT_FALSE(other.Report().GetRepeatedValuesShown(0));
    // A file of its own, so that the second run does not overwrite the lines it is compared with.
    other.Report().SetOutput(new CQR_FileOutput(other.Report(), Path("second.txt")));
    ASSERT_TRUE(other.Report().Run());
  });
  EXPECT_EQ(first, second);
  // The length 4 is given because the third byte is zero and would otherwise end the string. The
  // last byte is 2 here, where the older form built further down has 1.
  EXPECT_EQ(first.substr(0, 4), std::string("\x80\x1A\x00\x02", 4));
  EXPECT_FALSE(Contents(Path("first.txt")).empty());
  EXPECT_EQ(Contents(Path("first.txt")), Contents(Path("second.txt")));
  EXPECT_FALSE(std::filesystem::exists(document + ".saving"));
}

// The offset of a chunk in a written document (tags are 32-bit numbers in the writer's order: on
// this machine their characters stand reversed).
size_t ChunkAt(const std::string& bytes, const char* tag, int nth = 1) {
  const std::string name(tag);
  const std::string reversed(name.rbegin(), name.rend());
  size_t at = 0;
  // Each further search starts one byte after the last hit. The test against npos has to come
  // first: npos + 1 wraps to 0, and a tag with too few occurrences would be found again from the
  // beginning.
  for (int i = 0; i < nth && at != std::string::npos; ++i) at = bytes.find(reversed, i == 0 ? 0 : at + 1);
  return at;
}

TEST_F(DocumentFileTest, ADamagedChunkIsRefusedWithItsName) {
  FillPeople(5, 5, {"Ann"}, {"Lyon"});
  struct Case {
    const char* tag;
    int nth;
    const char* named;
  };
  // The column's 'Info' (the second one: the report's comes first), the first break group's font,
  // the report's margins.
  const Case kCases[] = {{"Info", 2, "REPT/Col /Info"}, {"Tfon", 1, "REPT/Col /Tfon"}, {"Mrgn", 1, "REPT/Mrgn"}};
  // The bytes are made anew for each case, so only one chunk is damaged at a time. Tags have four
  // characters, which is why the expected names contain "Col " with its space.
  for (const Case& c : kCases) {
    std::string bytes;
    InProcess([&] {
      CQR_BuilderPlugin area(kPeople, true);
      MakeReport(area.Report(), Path("x.txt"));
      bytes = Bytes(area.Report());
    });
    // The tag takes bytes 0 to 3 from here and the size bytes 4 to 7, lowest first. Setting three
    // of them to 7F and leaving the high byte at 0 gives 0x7F7F7F, over eight million: still a
    // positive size, but far beyond the document.
    const size_t at = ChunkAt(bytes, c.tag, c.nth);
    ASSERT_NE(at, std::string::npos) << c.tag;
    // The size runs past the group's end.
    bytes[at + 4] = bytes[at + 5] = bytes[at + 6] = '\x7F';
    const std::string path = Path("damaged.q9qr");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is opened below.
    std::ofstream(path, std::ios::binary) << bytes;
    InProcess([&] {
      CQR_BuilderPlugin area(kPeople, true);
      EXPECT_FALSE(area.Report().OpenDocument(path)) << c.tag;
      EXPECT_EQ(area.Report().DamagedChunkName(), c.named);
      EXPECT_EQ(area.Report().ColumnCount(), 0) << "a document that fails leaves an empty report";
    });
  }
}

TEST_F(DocumentFileTest, ADocumentNamingTableZeroDoesNotOpen) {
  FillPeople(5, 5, {"Ann"}, {"Lyon"});
  std::string bytes;
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    MakeReport(area.Report(), Path("x.txt"));
    bytes = Bytes(area.Report());
  });
  // The first 'Info' is the report's own; those of the columns come after it.
  const size_t info = ChunkAt(bytes, "Info");
  ASSERT_NE(info, std::string::npos);
  // Tag, size and kind take 4 bytes each, which puts the table at offset 12. The sizes stay right,
  // so it is the value alone that gets the document refused, and the chunk is still named as the
  // damaged one.
  std::memset(&bytes[info + 12], 0, 4);  // the main table, after the kind
  const std::string path = Path("table0.q9qr");
  std::ofstream(path, std::ios::binary) << bytes;
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    EXPECT_FALSE(area.Report().OpenDocument(path));
    EXPECT_EQ(area.Report().ColumnCount(), 0);
    EXPECT_EQ(area.Report().DamagedChunkName(), "REPT/Info");
  });
}

TEST_F(DocumentFileTest, ACrossTableWithTwoColumnsGetsAThirdAutomaticOne) {
  FillPeople(5, 5, {"Ann"}, {"Lyon"});
  std::string bytes;
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    CQR_Document& r = area.Report();
    r.SetReportKind(kQRCrossTable);
    // Takes away the third column, leaving a cross table with fewer columns than it has when
    // opened.
    r.DeleteColumn(2);
    ASSERT_EQ(r.ColumnCount(), 2);
    bytes = Bytes(r);
  });
  const std::string path = Path("cross.q9qr");
  std::ofstream(path, std::ios::binary) << bytes;
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    ASSERT_TRUE(area.Report().OpenDocument(path));
    EXPECT_EQ(area.Report().ReportKind(), kQRCrossTable);
    EXPECT_EQ(area.Report().ColumnCount(), 3);
    // Index 2 is the column the document did not hold; opening added it with an automatic width
    // and three breaks.
    EXPECT_TRUE(area.Report().IsAutomaticWidth(2));
    EXPECT_EQ(area.Report().Column(2)->BreakCount(), 3);
  });
}

}  // namespace

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child saves two reports in turn under one name, telling each save done; it is killed right after
// some saves and in the middle of others. The document under the name then always opens as one of them.
TEST_F(DocumentFileTest, AWriterKilledAtAnyMomentLeavesADocumentThatOpens) {
  CQR_BuilderPlugin a(kPeople, true), b(kPeople, true);
  ASSERT_TRUE(a.Report().InsertColumn(0, T("[People]City")));
  // Even indexes get Age and odd ones Name. With 60 columns and a long band text this document is
  // much larger than the one-column report, so a file holding parts of both could match neither.
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(b.Report().InsertColumn(i, T(i % 2 ? "[People]Name" : "[People]Age")));
  b.Report().SetBandText(0, 1, T(std::string(200, 'x')));
  const std::string first = Bytes(a.Report()), second = Bytes(b.Report());
  const std::string path = Path("killed.q9qr");
  // A complete document stands under the name before the first child starts, so even a child
  // stopped early has something to leave intact.
  ASSERT_TRUE(a.Report().SaveDocument(path));
  for (int round = 0; round < 12; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      for (int n = 0;; ++n) {
        // Even turns save the small report and odd turns the large one, so successive saves
        // replace one with the other.
        if (!(n % 2 ? b : a).Report().SaveDocument(path)) _exit(1);
        const char done = 1;
        // One byte per finished save. The child does not wait for an answer and goes straight on
        // to the next save. It leaves with _exit so that the exit handlers and buffered output
        // copied from the parent do not run a second time.
        if (write(ready[1], &done, 1) != 1) _exit(1);
      }
    }
    // The parent must give up its own writing end: while it is open, a read would wait for ever
    // after the child's death instead of reporting the end of the pipe.
    close(ready[1]);
    char done = 0;
    // Round 0 waits for one save and round 11 for twelve. The child is already on its way into the
    // next save when the signal is sent, so the kill falls at a different moment each time.
    for (int n = 0; n <= round; ++n) ASSERT_EQ(read(ready[0], &done, 1), 1);
    kill(child, SIGKILL);
    // Waits until the child is really gone, so that nothing is still writing when the document is
    // opened, and leaves no zombie process behind.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    CQR_BuilderPlugin opened(kPeople, true);
    ASSERT_TRUE(opened.Report().OpenDocument(path)) << "round " << round << ": " << opened.Report().DamagedChunkName();
    // Opening is not enough: written out again, the report must equal one of the two completely.
    const std::string bytes = Bytes(opened.Report());
    EXPECT_TRUE(bytes == first || bytes == second) << "round " << round;
  }
}

}  // namespace

namespace {

// The fixed records of the older editors: big-endian, a header of 834 bytes, per column a record of 194
// bytes (174 in version 0) and its break records of 112 bytes.
class OldDocument {
 public:
  explicit OldDocument(int version) : fVersion(version) {
    // Only version 1 starts with a mark; a version 0 document begins directly with its header.
    if (version == 1) fBytes = std::string("\x80\x1A\x00\x01", 4);
    fHeader.assign(834, '\0');
  }
  // The high byte goes first: 30 is written as 00 1E and -1 as FF FF.
  static void Word(std::string& r, size_t at, int16_t v) {
    r[at] = char(uint16_t(v) >> 8);
    r[at + 1] = char(v & 0xFF);
  }
  // Writes a length byte and then the characters over the zeros already there, so the record keeps
  // its size. "Old report" at 196 puts 10 in byte 196 and the text in 197 to 206.
  static void Text(std::string& r, size_t at, const std::string& text) {
    r[at] = char(text.size());
    r.replace(at + 1, text.size(), text);
  }
  std::string& Header() { return fHeader; }
  void Column(const std::string& title, int16_t field, const std::vector<std::pair<std::string, uint8_t>>& breaks) {
    std::string c(194, '\0');
    Text(c, 0, title);
    c[114] = 1;  // a field
    c[115] = 1;  // automatic width
    Word(c, 152, 0);
    Word(c, 154, field);
    Word(c, 158, 1);
    Word(c, 160, 12);
    c[190] = 1;
    // The version 0 record lacks the 20 bytes from 132 to 151: 132 + 42 = 174. All that follows
    // moves down by 20, so the field number set at 154 ends up at 134.
    if (fVersion == 0) c = c.substr(0, 132) + c.substr(152, 42);
    fColumns += c;
    // A column's break records come directly after it and before the next column, so the order of
    // the Column calls is the order in the file.
    for (const auto& [text, operations] : breaks) {
      std::string b(112, '\0');
      Text(b, 0, text);
      Word(b, 52, 1);
      Word(b, 54, 10);
      b[59] = char(operations);
      fColumns += b;
    }
  }
  std::string Bytes() const { return fBytes + fHeader + fColumns; }

 private:
  int fVersion;
  std::string fBytes, fHeader, fColumns;
};

TEST_F(DocumentFileTest, DocumentsOfTheOlderEditorsOpenAndRun) {
  FillPeople(50, 12, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  for (int version : {0, 1}) {
    OldDocument old(version);
    std::string& h = old.Header();
    // Comes back below as the height of band 0.
    OldDocument::Word(h, 0, 30);
    OldDocument::Word(h, 2, 20);
    OldDocument::Word(h, 4, 5);
    OldDocument::Word(h, 22, -1);  // the columns' repeated-values and hidden bytes count
    OldDocument::Word(h, 28, 2);
    OldDocument::Text(h, 114 + 82, "Old report");
    OldDocument::Word(h, 610, 1);
    OldDocument::Word(h, 650, 1);
    OldDocument::Word(h, 704, 2);
    // The "#" stands for the value of the group, which gives lines such as "Total Lyon"; the
    // second text belongs to the grand total.
    old.Column("City", kCity, {{"Total #", 0}, {"All", 0}});
    old.Column("Age", kAge, {{"", kQRSum}, {"", kQRSum}});
    const std::string path = Path("old" + std::to_string(version) + ".q9qr");
    std::ofstream(path, std::ios::binary) << old.Bytes();
    const std::string file = Path("old" + std::to_string(version) + ".txt");
    InProcess([&] {
      CQR_BuilderPlugin area(kPeople, true);
      CQR_Document& r = area.Report();
      ASSERT_TRUE(r.OpenDocument(path)) << "version " << version << ": " << r.DamagedChunkName();
      EXPECT_EQ(r.ColumnCount(), 2);
      EXPECT_EQ(r.SortOrder(), std::vector<int16_t>{1});
      EXPECT_EQ(r.GetBandHeight(0), 30);
      VText text;
      r.GetBandText(0, 1, text);
      EXPECT_EQ(QRUtf8(text), "Old report");
      r.SetOutput(new CQR_FileOutput(r, file));
      ASSERT_TRUE(r.Run());
    });
    // The city is what follows the six characters of "Total ", and the next cell of the line is
    // its sum of ages. The grand total's line starts with "All" and is passed over.
    std::map<std::string, std::string> sums;
    for (const auto& line : Lines(file))
      if (line[0].rfind("Total ", 0) == 0) sums[line[0].substr(6)] = line[1];
    // The expected sums come from the database itself, so the old document's sort, breaks and
    // operations are checked by their results.
    for (const auto& row : Query("SELECT city, SUM(age) FROM people GROUP BY city"))
      EXPECT_TRUE(Near(sums[row[0]], row[1])) << "version " << version << ", " << row[0] << ": " << sums[row[0]];
  }
}

}  // namespace
