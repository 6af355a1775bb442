// ImportExportBench: a CSV of 10^6 lines (or the count in Q9_IE_BENCH_LINES) of six columns imported
// into the command tests' people table (through the programs' record form), whose name and age are indexed, and the table exported back
// as CSV, beside sqlite3's .import of the same file into a table with the same two indexes and its
// csv export, in the same run; then the table exported as DBF and as fixed-width text and each
// imported into fresh tables, beside the CSV's times. Each line gives both times, their ratio and the
// machine's load (the goals: ours no slower than sqlite3's, DBF and fixed width within 1.5x of CSV).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/connection/RecordFormCodec.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/tests/CommandFixture.h"
#include "services/importexport/IE.h"
#include "services/importexport/IE_Settings.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

// The shipped syntax list is found from the tests' data folder, before the environment starts.
const bool kTestData = setenv("Q9_TEST_DATA", Q9_SOURCE_DIR "/tests/data", 0) == 0;

const int16_t kFields[] = {kName, kAge, kSalary, kBorn, kActive, kCode};

int32_t LineCount() {
  const char* given = std::getenv("Q9_IE_BENCH_LINES");
  const long n = given ? std::strtol(given, nullptr, 10) : 0;
  return n > 0 ? int32_t(n) : 1000000;
}

std::string Load() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  in >> one;
  return one;
}

// The processor time of this program and of the programs it waited for (sqlite3), which a loaded
// machine stretches less than the wall time.
double ProcessorSeconds() {
  timespec own{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return double(own.tv_sec) + double(own.tv_nsec) / 1e9 + seconds(children.ru_utime) + seconds(children.ru_stime);
}

// The wall time of the work; its processor time in *processor.
double Seconds(const std::function<void()>& work, double* processor = nullptr) {
  const double cpu = ProcessorSeconds();
  const auto start = std::chrono::steady_clock::now();
  work();
  if (processor) *processor = ProcessorSeconds() - cpu;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Line(const char* what, double ours, const char* peer, double theirs) {
  std::printf("%-34s ours %7.3f s  %-22s %7.3f s  ratio %5.2f  load %s\n", what, ours, peer, theirs,
              ours > 0 ? theirs / ours : 0.0, Load().c_str());
  std::fflush(stdout);
}

void ProcessorLine(const char* what, double ours, double theirs) {
  std::printf("%-34s ours %7.3f s  processor, theirs %7.3f s  ratio %5.2f\n", what, ours, theirs,
              ours > 0 ? theirs / ours : 0.0);
  std::fflush(stdout);
}

class ImportExportBench : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    SetAlertsAllowed(false);
  }

  // The record form the programs install, not the command tests' own.
  void InstallRecordForm() override { InstallHook<RecordFormServices>(RecordFormCodec()); }

  std::string Path(const std::string& name) { return fFolder / name; }

  // Names (every seventh quoted with a comma inside), ages, salaries, dates, Booleans and codes.
  void WriteCsv(const std::string& path, int32_t lines) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    for (int32_t i = 0; i < lines; ++i) {
      if (i % 7 == 1) std::fprintf(out, "\"Smith, %d\",", i);
      else std::fprintf(out, "Person %d,", i);
      std::fprintf(out, "%d,%d.25,%d/%d/%d,%s,%d\n", (i * 7919) % 1000003, i % 100000, 1 + i % 12, 1 + i % 28,
                   1950 + i % 70, i % 3 == 0 ? "True" : "False", i % 30000);
    }
    ASSERT_EQ(std::fclose(out), 0);
  }

  // A new data file: the next import goes into empty tables.
  void FreshData(const std::string& name) {
    CloseDataFile();
    TbPathToFileSpec(Path(name).c_str(), &fDataSpec);
    ASSERT_EQ(CreateNewDataFile(fDataSpec), 0);
    ASSERT_EQ(SynchronizeTablesWithStructure(), 0);
  }

  // The file imported in a language process with its six columns bound to the fields; the seconds.
  // A fixed-width file's columns are those of the export (its lines hold no separators to find).
  double Import(const std::string& path, bool commas, int32_t lines, bool fixed = false) {
    IE_Settings settings(kPeople, false);
    if (commas) settings.fieldDelimiter = {',', 0, 0, 0};
    std::string error;
    EXPECT_TRUE(settings.OpenDataFile(path, false, &error)) << path << ": " << error;
    if (fixed) {
      settings.SetTextFormat(kFormatFixedWidth);
      settings.engine->AnalyseFile();
      settings.ClearImportFields();
      for (int16_t f : kFields) {
        const IE_CritField item(IE_Item{kPeople, f, ""});
        settings.AppendImportField(item.kind, item.GetTitle(false, false), item.width);
      }
    }
    EXPECT_EQ(settings.columns.size(), 6u) << path;
    for (size_t c = 0; c < settings.columns.size() && c < 6; ++c) {
      const IE_Item item{kPeople, kFields[c], ""};
      settings.columns[c]->SetItem(&item, true);
    }
    int32_t selected = 0;
    bool blocks = false;
    const double s = Seconds([&] {
      RunInProcess([&](LanguageTask*) {
        EXPECT_TRUE(settings.engine && settings.engine->RunImport());
        selected = SelectionSizeOf(kPeople);
      });
    });
    blocks = settings.blockTransfer != 0;
    EXPECT_EQ(selected, lines) << path;
    EXPECT_TRUE(blocks) << path;
    return s;
  }

  // The table's selection exported in the format; the seconds (its processor seconds in *processor).
  double Export(uint8_t format, const std::string& path, double* processor = nullptr) {
    IE_Settings settings(kPeople, false);
    settings.format = format;
    settings.DefaultDelimiters();
    if (format == kFormatDelimited) {
      settings.fieldDelimiter = {',', 0, 0, 0};
      settings.recordDelimiter = {10, 0, 0, 0};
    }
    EXPECT_TRUE(settings.CreateExportEngine());
    for (int16_t f : kFields) {
      settings.items.push_back(std::make_unique<IE_CritField>(IE_Item{kPeople, f, ""}));
      settings.items.back()->owner = settings.engine.get();
    }
    settings.SetDataFile(path);
    return Seconds([&] { RunInProcess([&](LanguageTask*) { EXPECT_TRUE(settings.engine->RunExport()); }); }, processor);
  }

  // sqlite3 running the script on its database; the seconds (its processor seconds in *processor).
  double Sqlite(const std::string& database, const std::string& script, double* processor = nullptr) {
    const std::string file = Path("script.sql");
    std::ofstream(file) << script;
    const std::string command = "sqlite3 '" + database + "' < '" + file + "'";
    int status = 0;
    const double s = Seconds([&] { status = std::system(command.c_str()); }, processor);
    EXPECT_EQ(status, 0) << command;
    return s;
  }
};

TEST_F(ImportExportBench, CsvBesideSqliteAndDbfAndFixedWidthBesideCsv) {
  const int32_t lines = LineCount();
  const std::string csv = Path("people.csv");
  WriteCsv(csv, lines);
  std::printf("%d lines of CSV, %lld bytes\n", lines, (long long)std::ifstream(csv, std::ios::ate | std::ios::binary).tellg());

  const double ourCsvImport = Import(csv, true, lines);
  double ourExportProcessor = 0, theirExportProcessor = 0;
  const double ourCsvExport = Export(kFormatDelimited, Path("out.csv"), &ourExportProcessor);
  const std::string database = Path("peer.db");
  const double theirImport = Sqlite(database,
                                    "CREATE TABLE people(name TEXT, age INTEGER, salary REAL, born TEXT, active TEXT, code "
                                    "INTEGER);\nCREATE INDEX people_name ON people(name);\nCREATE INDEX people_age ON "
                                    "people(age);\n.import --csv '" + csv + "' people\n");
  const double theirExport =
      Sqlite(database, ".mode csv\n.output '" + Path("peer.csv") + "'\nSELECT * FROM people;\n", &theirExportProcessor);
  Line("CSV import into an indexed table", ourCsvImport, "sqlite3 .import", theirImport);
  Line("CSV export", ourCsvExport, "sqlite3 .mode csv", theirExport);
  ProcessorLine("CSV export", ourExportProcessor, theirExportProcessor);

  const double dbfExport = Export(kFormatDbf, Path("out.dbf"));
  const double fixedExport = Export(kFormatFixedWidth, Path("out.fix"));
  Line("DBF export beside CSV's", dbfExport, "our CSV export", ourCsvExport);
  Line("fixed-width export beside CSV's", fixedExport, "our CSV export", ourCsvExport);
  FreshData("Dbf.Q9D");
  const double dbfImport = Import(Path("out.dbf"), false, lines);
  Line("DBF import beside CSV's", dbfImport, "our CSV import", ourCsvImport);
  FreshData("Fixed.Q9D");
  const double fixedImport = Import(Path("out.fix"), false, lines, true);
  Line("fixed-width import beside CSV's", fixedImport, "our CSV import", ourCsvImport);
}

}  // namespace
