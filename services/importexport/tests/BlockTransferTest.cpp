// Block transfer beside record-by-record transfer: a delimited file imported into People with only
// plain fields of the table bound goes by blocks, with a text column bound as well record by
// record; both give the same records, and exports of them by blocks and record by record write
// the same lines (the same bytes in every format), and an export over all records goes by blocks whatever the selection. The file holds
// more than two blocks and a part of a third.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "services/importexport/IE.h"
#include "services/importexport/IE_Settings.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

namespace fs = std::filesystem;

using document_files::Contents;
using document_files::Write;

constexpr int kRows = 450;

// How an export is made beside its fields: the format, the platform, the items' display formats,
// and record by record (form mode without a form: no event runs, the values are the same).
struct ExportRun {
  uint8_t format = kFormatDelimited;
  uint8_t platform = 2;
  bool displayFormats = false;
  bool byRecords = false;
};

class BlockTransferTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    SetAlertsAllowed(false);
  }

  // Rows of name, age, salary, birth date, active, code and a note, with awkward names: quotes, an
  // accent, empty, longer than the field's 20 characters.
  static std::string Rows() {
    std::ostringstream out;
    for (int i = 0; i < kRows; ++i) {
      std::string name = "Person " + std::to_string(i);
      if (i % 7 == 1) name = "\"say \"\"hi\"\" " + std::to_string(i) + "\"";
      if (i % 7 == 2) name = "Ren\xC3\xA9" + std::to_string(i);
      if (i % 7 == 3) name = "";
      if (i % 7 == 4) name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ" + std::to_string(i);
      out << name << '\t' << (i * 2731 - 600000) << '\t' << (i % 5 == 0 ? "" : std::to_string(i) + ".25") << '\t'
          << (1 + i % 12) << '/' << (1 + i % 28) << '/' << (1950 + i % 70) << '\t' << (i % 3 == 0 ? "True" : "False")
          << '\t' << (i * 37 % 65000 - 32000) << '\t' << "note " << i << "\r\n";
    }
    return out.str();
  }

  // The file imported in a language process (as the commands run it) with its first six columns
  // bound to Name, Age, Salary, Born, Active and Code, and the seventh to Notes when asked: whether
  // the run went by blocks.
  bool Import(const fs::path& file, bool withNotes) {
    IE_Settings settings(kPeople, false);
    std::string error;
    EXPECT_TRUE(settings.OpenDataFile(file.string(), false, &error)) << error;
    EXPECT_EQ(settings.columns.size(), 7u);
    const int16_t fields[] = {kName, kAge, kSalary, kBorn, kActive, kCode, kNotes};
    for (size_t c = 0; c < settings.columns.size() && c < 7; ++c) {
      if (c == 6 && !withNotes) continue;
      const IE_Item item{kPeople, fields[c], ""};
      settings.columns[c]->SetItem(&item, true);
    }
    RunInProcess([&](LanguageTask*) {
      EXPECT_TRUE(settings.engine && settings.engine->RunImport());
      fSelected = SelectionSizeOf(kPeople);
    });
    return settings.blockTransfer != 0;
  }

  // The table's selection exported as delimited text of the fields: whether by blocks, and the file.
  std::pair<bool, std::string> Export(const std::vector<int16_t>& fields, const std::string& name,
                                      bool allRecords = false, ExportRun run = {}) {
    IE_Settings settings(kPeople, false);
    settings.allRecords = allRecords ? 1 : 0;
    settings.format = run.format;
    settings.platform = run.platform;
    settings.formOption = run.byRecords ? 1 : 0;
    settings.DefaultDelimiters();
    EXPECT_TRUE(settings.CreateExportEngine());
    for (int16_t f : fields) {
      settings.items.push_back(std::make_unique<IE_CritField>(IE_Item{kPeople, f, ""}));
      settings.items.back()->owner = settings.engine.get();
      if (!run.displayFormats) continue;
      IE_Field& item = *settings.items.back();
      if (f == kSalary) item.format = "###,##0.00";
      if (f == kAge) item.format = "###,###,##0";
      if (f == kActive) item.format = "Yes;No";
      if (f == kBorn) item.style = 3;
      if (f == kName) item.format = "!";
    }
    settings.SetDataFile(fFolder / name);
    RunInProcess([&](LanguageTask*) {
      if (allRecords) {
        // The process's own selection, of three records, before the run.
        bool started = false;
        RunMethodByName(reinterpret_cast<const unsigned char*>("\x06" "reduce"), &started);
      }
      EXPECT_TRUE(settings.engine->RunExport());
      fSelected = SelectionSizeOf(kPeople);
    });
    return {settings.blockTransfer != 0, Contents(fFolder / name)};
  }

  int32_t fSelected = 0;  // the table's selection after the last import

  // Each line without its last cell.
  static std::string WithoutLastCell(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      out += line.substr(0, line.rfind('\t')) + "\r\n";
      at = end + 1;
    }
    return out;
  }
};

TEST_F(BlockTransferTest, BlocksAndSingleRecordsGiveTheSameRecordsBothWays) {
  const fs::path file = fFolder / "people.txt";
  Write(file, Rows());

  ASSERT_TRUE(Import(file, false)) << "only plain fields of the table are bound";
  EXPECT_EQ(fSelected, kRows);
  const std::vector<int16_t> plain = {kName, kAge, kSalary, kBorn, kActive, kCode};
  std::vector<int16_t> withNotes = plain;
  withNotes.push_back(kNotes);
  const auto [blockOut, byBlocks] = Export(plain, "blocks.txt");
  const auto [recordOut, byRecords] = Export(withNotes, "records.txt");
  EXPECT_TRUE(blockOut);
  EXPECT_FALSE(recordOut) << "a text field moves record by record";
  EXPECT_EQ(byBlocks, WithoutLastCell(byRecords));

  ASSERT_FALSE(Import(file, true)) << "a text column moves record by record";
  EXPECT_EQ(fSelected, kRows) << "the selection is the run's records";
  const auto [again, fromRecords] = Export(withNotes, "records2.txt");
  EXPECT_FALSE(again);
  EXPECT_EQ(WithoutLastCell(fromRecords), byBlocks);
  EXPECT_NE(fromRecords.find("\tnote 449\r\n"), std::string::npos);

  // Values the tests name: the first row, a quoted name, an accent, a name cut to 20 characters,
  // a row of the partial block.
  EXPECT_EQ(byBlocks.substr(0, byBlocks.find('\n') + 1), "Person 0\t-600000\t0\t01/01/50\tTrue\t-32000\r\n");
  EXPECT_NE(byBlocks.find("\r\n\"say \"\"hi\"\" 1\"\t"), std::string::npos) << byBlocks.substr(0, 300);
  EXPECT_NE(byBlocks.find("Ren\xC3\xA9" "2\t"), std::string::npos);
  EXPECT_NE(byBlocks.find("ABCDEFGHIJKLMNOPQRST\t"), std::string::npos);
  EXPECT_NE(byBlocks.find("\r\nPerson 448\t"), std::string::npos);
}

// Every format writes the same bytes from a block's arrays as from the records one by one: numbers,
// dates, Booleans and texts with quotes, separators, accents and line breaks, in both platforms'
// characters, with display formats and without.
TEST_F(BlockTransferTest, EveryFormatWritesTheSameBytesByBlocksAsRecordByRecord) {
  const fs::path file = fFolder / "people.txt";
  std::string rows = Rows();
  for (int i = 0; i < 40; ++i)
    rows += "\"a,b;c\t\"\"" + std::to_string(i) + "\"\t" + std::to_string(-i) + "\t1e15\t2/29/2000\tTrue\t7\tn\r\n";
  Write(file, rows);
  ASSERT_TRUE(Import(file, false));
  const std::vector<int16_t> plain = {kName, kAge, kSalary, kBorn, kActive, kCode};
  for (uint8_t format = kFormatDelimited; format <= kFormatXml; ++format)
    for (const uint8_t platform : {uint8_t(1), uint8_t(2)})
      for (const bool formats : {false, true}) {
        SCOPED_TRACE(testing::Message() << "format " << int(format) << " platform " << int(platform) << " formats " << formats);
        const auto [blocks, byBlocks] = Export(plain, "blocks.out", false, {format, platform, formats, false});
        const auto [records, byRecords] = Export(plain, "records.out", false, {format, platform, formats, true});
        EXPECT_TRUE(blocks);
        EXPECT_FALSE(records);
        EXPECT_GT(byBlocks.size(), size_t(kRows) * 6);
        EXPECT_TRUE(byBlocks == byRecords) << byBlocks.size() << " bytes beside " << byRecords.size();
      }
}

// An export over all records goes by blocks too, whatever the selection, which it leaves as it was.
TEST_F(BlockTransferTest, AllRecordsGoByBlocksAndTheSelectionStays) {
  const fs::path file = fFolder / "people.txt";
  Write(file, Rows());
  ASSERT_TRUE(Import(file, false));
  const std::vector<int16_t> plain = {kName, kAge, kSalary, kBorn, kActive, kCode};
  const auto [selectionByBlocks, selection] = Export(plain, "selection.txt");
  Method("reduce", {"%QUERY%([1];[1:2]<-594000)"}, 2);
  const auto [allByBlocks, all] = Export(plain, "all.txt", true);
  EXPECT_TRUE(allByBlocks);
  EXPECT_EQ(fSelected, 3) << "the selection before the run";
  EXPECT_EQ(all, selection) << "every record, in the table's order";
}

}  // namespace

namespace {

// The server program makes no table for an import that asks for a new one: the run imports nothing,
// into no other table either.
TEST_F(BlockTransferTest, TheServerMakesNoNewTableAndImportsNothing) {
  const fs::path file = fFolder / "new.txt";
  Write(file, "Ann\t31\r\nBob\t7\r\n");
  IE_Settings settings(kPeople, false);
  std::string error;
  ASSERT_TRUE(settings.OpenDataFile(file.string(), false, &error)) << error;
  settings.createTable = 1;
  settings.newTableName = "Guests";
  const int16_t tables = TableCountOfStructure();
  bool ran = true;
  size_t before = 0, after = 0;
  RunInProcess([&](LanguageTask*) {
    before = AllRecordNumbers(kPeople).size();
    ran = settings.engine && settings.engine->RunImport();
    after = AllRecordNumbers(kPeople).size();
  });
  EXPECT_FALSE(ran);
  EXPECT_EQ(TableCountOfStructure(), tables);
  EXPECT_EQ(settings.table, kPeople);
  EXPECT_EQ(after, before);
}

// An import's records start an empty selection with OK at 1, so that what runs among them (a form's
// validation) sees it; in form mode the table's input form is given back at its end.
TEST_F(BlockTransferTest, AnImportStartsWithOKAndGivesTheInputFormBack) {
  const fs::path file = fFolder / "ok.txt";
  Write(file, "Ann\t31\r\nBob\t7\r\n");
  IE_Settings settings(kPeople, false);
  std::string error;
  ASSERT_TRUE(settings.OpenDataFile(file.string(), false, &error)) << error;
  const IE_Item item{kPeople, kName, ""};
  settings.columns[0]->SetItem(&item, true);
  settings.formOption = 1;
  settings.formName = "Entry";
  bool ran = false;
  int okAfter = -1;
  int16_t formBefore = -1, formAfter = -2;
  int32_t selected = 0;
  RunInProcess([&](LanguageTask* task) {
    SetOK(false);
    formBefore = CommandState().Table(kPeople).inputForm.formNumber;
    ran = settings.engine && settings.engine->RunImport();
    okAfter = task->okFlag;
    formAfter = CommandState().Table(kPeople).inputForm.formNumber;
    selected = SelectionSizeOf(kPeople);
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(okAfter, 1);
  EXPECT_EQ(formAfter, formBefore);
  EXPECT_EQ(selected, 2);
}

}  // namespace
