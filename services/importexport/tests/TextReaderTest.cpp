// The delimited and fixed-width readers on files as users bring them, cell by cell; the kinds
// guessed from cells; the settings file kept whole, read in the other byte order, and refused when
// damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "language/commands/tests/DocumentFiles.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/LanguageFixture.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/TextIE.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

namespace fs = std::filesystem;

class TextReaderTest : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    SetAlertsAllowed(false);  // a refused settings file's alert is a line on the standard error
  }

  // Every record of the file as its cells joined by '|', records by ';'.
  std::string Records(const std::string& bytes, int32_t* count = nullptr, uint8_t platform = 2) {
    const fs::path file = fFolder / "in.txt";
    document_files::Write(file, bytes);
    IE_Settings settings(0, false);
    settings.platform = platform;
    settings.DefaultDelimiters();
    if (!settings.OpenDataFile(file.string(), false, nullptr)) return "(not opened)";
    for (auto& column : settings.columns) {
      IE_Item item{0, 0, "$v"};
      column->SetItem(&item, true);
    }
    IE& engine = *settings.engine;
    engine.Rewind();
    engine.previewing = true;
    engine.firstOfBlock = 0;
    std::string out;
    for (int n = 0; n < 40; ++n) {
      const int16_t r = engine.ReadRecord();
      if (r != 0 && engine.currentRecord <= n) break;
      if (!out.empty()) out += ";";
      for (size_t c = 0; c < settings.columns.size(); ++c) {
        if (c) out += "|";
        out += settings.columns[c]->ElementText(n, true);
      }
      if (r != 0) break;
    }
    if (count) *count = engine.recordCount;
    return out;
  }
};

TEST_F(TextReaderTest, DelimitedFilesCellByCell) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* records;
    int32_t count;
  };
  const Case kCases[] = {
      {"CR LF, an empty last line", "A\t1\r\nB\t2\r\n\r\n", "A|1;B|2", 2},
      {"LF alone", "A\t1\nB\t2\n", "A|1;B|2", 2},
      {"no line end at the end", "A\t1\nB\t2", "A|1;B|2", 2},
      {"quoted delimiters and line breaks", "\"A\tA\"\t1\n\"B\r\nB\"\t2\n", "A\tA|1;B\r\nB|2", 2},
      {"doubled quotes", "\"say \"\"hi\"\"\"\t1\n", "say \"hi\"|1", 1},
      {"fewer and more cells", "A\t1\nB\nC\t3\t9\n", "A|1;B|;C|3", 3},
      {"an empty line inside", "A\t1\n\nB\t2\n", "A|1;|;B|2", 3},
      {"a mark of UTF-8", "\xEF\xBB\xBFZ\xC3\xBCrich\t1\n", "Z\x9Frich|1", 1},
  };
  for (const Case& c : kCases) {
    int32_t count = 0;
    EXPECT_EQ(Records(c.bytes, &count), c.records) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
  }
}

TEST_F(TextReaderTest, LongCellsAndOpenQuotes) {
  const std::string longCell(300, 'x');
  EXPECT_EQ(Records(longCell + "\t1\n"), longCell + "|1");
  // A cell past the longest one a column takes goes on as the next cell.
  const std::string huge(40000, 'y');
  const std::string read = Records(huge + "\n");
  EXPECT_EQ(read.size(), size_t(kMostCellCharacters));
  // A quote left open ends the data before its record: what follows it cannot be read for sure.
  EXPECT_EQ(Records("A\t1\n\"B\t2\nC\t3\n"), "A|1");
}

// A cell that reaches the short maximum is read on whole up to the longest a column takes; what is
// past that is the next cell, and a passed-over cell answers its length.
TEST_F(TextReaderTest, ALongCellIsReadOnToItsEndOrTheLongestACellTakes) {
  const fs::path file = fFolder / "long.txt";
  document_files::Write(file, std::string(300, 'x') + "\t" + std::string(33000, 'y') + "\tz\r\n");
  IE_Settings settings(0, false);
  ASSERT_TRUE(settings.stream.OpenForReading(file.string()) == 0);
  TEXT_IE reader(settings);
  reader.input = &settings.stream;
  int16_t stop = 0;
  std::string cell = reader.ReadDelimited(kShortCellCharacters, "\t", "\r\n", &stop);
  ASSERT_EQ(stop, kCellAtMaximum);
  cell = reader.ReadLongCell(cell, "\t", "\r\n", &stop);
  EXPECT_EQ(cell, std::string(300, 'x'));
  EXPECT_EQ(stop, kCellAtFieldDelimiter);
  cell = reader.ReadLongCell(reader.ReadDelimited(kShortCellCharacters, "\t", "\r\n", &stop), "\t", "\r\n", &stop);
  EXPECT_EQ(cell, std::string(size_t(kMostCellCharacters), 'y'));
  EXPECT_EQ(stop, kCellAtFieldDelimiter) << "the rest is the next cell";
  EXPECT_EQ(reader.ScanDelimited(kMostCellCharacters, "\t", "\r\n", &stop), 33000 - kMostCellCharacters);
  EXPECT_EQ(stop, kCellAtFieldDelimiter);
  EXPECT_EQ(reader.ReadDelimited(kShortCellCharacters, "\t", "\r\n", &stop), "z");
  EXPECT_EQ(stop, kCellAtRecordDelimiter);
}

// How the first line ends sets the platform and, on a change, its delimiters; the stream stays
// at the start of the data.
TEST_F(TextReaderTest, TheFirstLinesEndTellsThePlatform) {
  struct Case {
    const char* name;
    const char* bytes;
    uint8_t platformBefore;
    bool crlf;
    uint8_t platform;
    const char* recordDelimiter;
  };
  const Case kCases[] = {
      {"CR LF", "A\t1\r\nB\t2\r\n", 1, true, 2, "\r\n"},
      {"CR alone", "A\t1\rB\t2\r", 2, false, 1, "\r"},
      {"LF alone", "A\t1\nB\t2\n", 2, false, 2, "\n"},
      {"no line end", "A\t1", 1, false, 1, "\r"},
  };
  for (const Case& c : kCases) {
    const fs::path file = fFolder / "ends.txt";
    document_files::Write(file, c.bytes);
    IE_Settings settings(0, false);
    settings.platform = c.platformBefore;
    settings.DefaultDelimiters();
    ASSERT_TRUE(settings.stream.OpenForReading(file.string()) == 0);
    TEXT_IE reader(settings);
    reader.input = &settings.stream;
    EXPECT_EQ(reader.DetectLineEnd(), c.crlf) << c.name;
    EXPECT_EQ(settings.platform, c.platform) << c.name;
    EXPECT_EQ(IE_Settings::Characters(settings.recordDelimiter), c.recordDelimiter) << c.name;
    EXPECT_EQ(settings.stream.Position(), 0) << c.name;
  }
}

TEST_F(TextReaderTest, KindsGuessedFromCells) {
  const std::pair<const char*, uint8_t> kCases[] = {
      {"1,234.5", kFieldReal}, {"12.5", kFieldReal}, {"12", kFieldReal},   {"-12", kFieldAlpha},
      {"12-3", kFieldAlpha},   {"12.", kFieldAlpha}, {".", kFieldAlpha},   {"True", kFieldBoolean},
      {"abc", kFieldAlpha},    {"", kFieldAlpha},
  };
  for (const auto& [text, kind] : kCases) EXPECT_EQ(TEXT_IE::GuessKind(text, ' '), kind) << text;
}

TEST_F(TextReaderTest, TwoCharacterDelimiterIsNotFoundInsideARepeat) {
  const fs::path file = fFolder / "ab.txt";
  IE_Settings settings(0, false);
  settings.fieldDelimiter = {'a', 'b', 0, 0};
  document_files::Write(file, "xaab\r\n");
  ASSERT_TRUE(settings.stream.OpenForReading(file.string()) == 0);
  TEXT_IE reader(settings);
  reader.input = &settings.stream;
  int16_t stop = 0;
  EXPECT_EQ(reader.ReadDelimited(255, "ab", "\r\n", &stop), "xaab");
  EXPECT_EQ(stop, kCellAtRecordDelimiter);
}

// A fixed-width column's preview cell: cut to its width, or filled to it, texts on the right and
// numbers and dates on the left, with the settings' fill characters; kinds without a fill show
// nothing.
TEST_F(TextReaderTest, AFixedWidthCellIsCutOrFilledToItsWidth) {
  IE_Settings settings(0, false);
  settings.numberFill = {'0', 0, 0, 0};
  settings.dateFill = {'_', 0, 0, 0};
  IE engine(settings);
  struct Case {
    uint8_t kind;
    int16_t width;
    const char* text;
    const char* shown;
  } const cases[] = {
      {0, 6, "Oslo", "Oslo  "},      {24, 3, "Oslo", "Osl"},      {9, 5, "42", "00042"},
      {1, 4, "3.5", "03.5"},         {4, 10, "01/02/20", "__01/02/20"}, {0, 4, "Rome", "Rome"},
      {30, 8, "x", ""},
  };
  for (const Case& c : cases) {
    IE_StreamField field(c.kind, "c");
    IE_Item item{0, 0, "$v"};
    field.SetItem(&item, true);
    field.owner = &engine;
    field.kind = c.kind;
    field.width = c.width;
    field.SetFromText(c.text, 0, true);
    field.SetCount(1);
    EXPECT_EQ(field.PaddedText(0, true), c.shown) << int(c.kind) << " " << c.text;
  }
}

TEST_F(TextReaderTest, SettingsFileKeptWholeAndRefusedWhenDamaged) {
  IE_Settings settings(2, false);
  settings.format = kFormatFixedWidth;
  settings.fieldDelimiter = {';', 0, 0, 0};
  settings.columnTitles = 1;
  settings.firstLine = 3;
  settings.titleText = "Caf\x8E";
  settings.importMode = kImportReplace;
  settings.dataFilePath = "/tmp/x.txt";
  settings.CreateEngine();
  settings.items.push_back(std::make_unique<IE_VarField>(IE_Item{0, 0, "$total"}));
  settings.items.back()->width = 12;
  settings.items.back()->format = "###0.00";
  SettingsBytes out;
  settings.Save(out);

  IE_Settings back(1, false);
  back.CreateEngine();
  SettingsBytes in(out.Bytes());
  ASSERT_TRUE(back.Load(in, nullptr));
  EXPECT_EQ(back.table, 2);
  EXPECT_EQ(back.format, kFormatFixedWidth);
  EXPECT_EQ(back.fieldDelimiter[0], ';');
  EXPECT_EQ(back.columnTitles, 1);
  EXPECT_EQ(back.firstLine, 3);
  EXPECT_EQ(back.titleText, "Caf\x8E");
  EXPECT_EQ(back.importMode, kImportReplace);
  ASSERT_EQ(back.items.size(), 1u);
  EXPECT_EQ(back.items[0]->item->text, "$total");
  EXPECT_EQ(back.items[0]->width, 12);
  EXPECT_EQ(back.items[0]->format, "###0.00");

  // Every cut of the file is refused; one inside the settings before the list leaves them as they were.
  IE_Settings headerOnly(2, false);
  headerOnly.format = kFormatFixedWidth;
  headerOnly.titleText = settings.titleText;
  headerOnly.dataFilePath = settings.dataFilePath;
  SettingsBytes header;
  headerOnly.Save(header);
  const size_t headerBytes = header.Bytes().size() - 2;  // without the list's count
  for (size_t cut = 0; cut < out.Bytes().size(); ++cut) {
    IE_Settings damaged(1, false);
    damaged.CreateEngine();
    SettingsBytes part(std::vector<uint8_t>(out.Bytes().begin(), out.Bytes().begin() + long(cut)));
    EXPECT_FALSE(damaged.Load(part, nullptr)) << cut;
    if (cut < headerBytes) {
      EXPECT_EQ(damaged.table, 1) << cut;
    }
  }
  // A version past the one this program writes is refused.
  std::vector<uint8_t> later = out.Bytes();
  later[4] = 3;
  IE_Settings refused(1, false);
  SettingsBytes newer(later);
  EXPECT_FALSE(refused.Load(newer, nullptr));
}

}  // namespace
