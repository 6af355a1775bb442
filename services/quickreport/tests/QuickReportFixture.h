// QuickReportFixture: the commands' fixture (a real data file of people in the server program) with a
// table of people filled at random and the same rows in an in-memory SQLite database, the oracle that
// the reports' sums and cross tables are held to; reports run inside a language process into files
// of the test's folder, which the tests read back.
#pragma once

#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "language/commands/DatabaseAccess.h"
#include "language/commands/tests/CommandFixture.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/QRTextOutputs.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VText.h"

// A text of the program's character set.
inline VText T(const std::string& text) {
  VText t;
  t.AppendBytes(text.data(), int32_t(text.size()), kCharSetMac);
  return t;
}

struct Person {
  std::string name;
  int32_t age = 0;
  double salary = 0;
  std::string city;
};

class QuickReportFixture : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    SetAlertsAllowed(false);
    ASSERT_EQ(sqlite3_open(":memory:", &fOracle), SQLITE_OK);
    Exec("CREATE TABLE people(name TEXT, age INTEGER, salary REAL, city TEXT)");
  }

  void TearDown() override {
    sqlite3_close(fOracle);
    CommandFixture::TearDown();
  }

  void Exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(fOracle, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  }

  // Rows of the oracle's answer, each cell as text.
  std::vector<std::vector<std::string>> Query(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(fOracle, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        row.push_back(text ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
  }

  // An alphanumeric field's value: a short string.
  static LangValue Text(const std::string& text) {
    LangValue v;
    v.tag = kLangShortString;
    v.string[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(v.string + 1, text.data(), v.string[0]);
    return v;
  }

  // n people of the given names and cities, their ages and salaries at random, in both databases.
  void FillPeople(int n, uint32_t seed, const std::vector<std::string>& names, const std::vector<std::string>& cities) {
    std::mt19937 random(seed);
    fPeople.clear();
    for (int i = 0; i < n; ++i) {
      Person p;
      p.name = names[random() % names.size()];
      p.city = cities[random() % cities.size()];
      p.age = int32_t(random() % 90);
      p.salary = double(random() % 1000000) / 100.0;
      fPeople.push_back(p);
    }
    RunInProcess([this](LanguageTask*) {
      for (const Person& p : fPeople) {
        MakeNewRecord(kPeople);
        LangValue name = Text(p.name), city = Text(p.city), age, salary;
        age.tag = kLangLong;
        age.longValue = p.age;
        salary.tag = kLangReal;
        salary.real = p.salary;
        WriteCurrentField(kPeople, kName, name);
        WriteCurrentField(kPeople, kCity, city);
        WriteCurrentField(kPeople, kAge, age);
        WriteCurrentField(kPeople, kSalary, salary);
        DisposeValueContents(name);
        DisposeValueContents(city);
        ASSERT_EQ(SaveRecord(kPeople), 0);
      }
      SelectEveryRecord(kPeople);
    });
    Exec("BEGIN");
    for (const Person& p : fPeople) {
      char salary[64];
      std::snprintf(salary, sizeof salary, "%.2f", p.salary);
      Exec("INSERT INTO people VALUES('" + p.name + "'," + std::to_string(p.age) + "," + salary + ",'" + p.city + "')");
    }
    Exec("COMMIT");
  }

  // Runs the body in a language process with every person selected.
  void InProcess(const std::function<void()>& body) {
    RunInProcess([&](LanguageTask*) {
      SelectEveryRecord(kPeople);
      body();
    });
  }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The lines of a text output (tab between cells, CR LF after each line).
  static std::vector<std::vector<std::string>> Lines(const std::string& path) {
    std::vector<std::vector<std::string>> lines;
    std::string all = Contents(path);
    size_t start = 0;
    for (size_t end = all.find("\r\n"); end != std::string::npos; end = all.find("\r\n", start)) {
      std::vector<std::string> cells;
      std::string line = all.substr(start, end - start);
      size_t from = 0;
      for (size_t tab = line.find('\t'); ; tab = line.find('\t', from)) {
        cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
      }
      lines.push_back(cells);
      start = end + 2;
    }
    return lines;
  }

  std::string Path(const std::string& name) const { return fFolder / name; }

  sqlite3* fOracle = nullptr;
  std::vector<Person> fPeople;
};

inline bool Near(const std::string& text, const std::string& expected) {
  const double a = std::strtod(text.c_str(), nullptr), b = std::strtod(expected.c_str(), nullptr);
  return !text.empty() && std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}
