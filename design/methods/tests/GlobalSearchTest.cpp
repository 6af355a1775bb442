// The global search over a real structure: names compared whole or by a part, with or without case; a
// method found at the first line that holds the text while a method whose name matches is listed by its
// name; a table and the fields of a table and its subtable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/methods/GlobalSearch.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

class GlobalSearchTest : public TokeniserFixture {
 protected:
  void SetUp() override {
    TokeniserFixture::SetUp();
    SetAlertsAllowed(false);
    AddMethod(1, "Move", {"vTown:=\"Paris\"", "vCity:=vTown+\"!\"", "vCity:=\"\""});
    AddMethod(2, "CityCount", {"$0:=1"});
    AddMethod(3, "Other", {"$0:=2"});
    LoadMethodNameList();
  }

  static GlobalSearchSettings Settings(const char* text, int16_t kind, bool whole = false, bool caseSensitive = false) {
    GlobalSearchSettings s;
    s.text = text;
    s.wholeWord = whole;
    s.caseSensitive = caseSensitive;
    ApplySearchKind(s, kind, true, true);
    return s;
  }
  static std::vector<std::string> Texts(const GlobalSearchRun& run) {
    std::vector<std::string> out;
    for (const SearchResult& r : run.Results())
      out.push_back(std::to_string(r.icon >= kResultFieldBase ? kResultFieldBase : r.icon) + " " + r.text +
                    (r.line ? ":" + std::to_string(r.line) : ""));
    return out;
  }
};

TEST_F(GlobalSearchTest, NamesMatchWholeOrByAPartAndCaseOnlyWithWholeNames) {
  struct Case {
    const char* text;
    bool whole, caseSensitive;
    const char* name;
    bool matched;
  } const cases[] = {
      {"itie", false, false, "\x06" "Cities", true},  {"itie", true, false, "\x06" "Cities", false},
      {"city", true, false, "\x04" "City", true},     {"city", true, true, "\x04" "City", false},
      {"City", true, true, "\x04" "City", true},      {"CITY", false, false, "\x08" "CityName", true},
      {"Town", false, false, "\x04" "City", false},
  };
  for (const Case& c : cases) {
    GlobalSearchMatcher matcher(Settings(c.text, kSearchKindExpression, c.whole, c.caseSensitive));
    EXPECT_EQ(matcher.MatchName(reinterpret_cast<const unsigned char*>(c.name)), c.matched)
        << c.text << " in " << c.name + 1 << (c.whole ? " whole" : "") << (c.caseSensitive ? " case" : "");
    EXPECT_EQ(matcher.Count(), c.matched ? 1 : 0) << "a match counts";
  }
}

TEST_F(GlobalSearchTest, AnyTextFindsTablesFieldsAndTheFirstLineOfAMethod) {
  GlobalSearchRun run(Settings("Cit", kSearchKindAnyText));
  run.Run(0);
  ASSERT_TRUE(run.Done());
  EXPECT_EQ(Texts(run), (std::vector<std::string>{"1150 [People]City", "450 Cities", "1150 [Cities]CityName",
                                                  "458 Move:2", "458 CityCount"}))
      << "a method whose name matches is not searched further";
  EXPECT_EQ(run.Count(), 5);
  GlobalSearchRun kid(Settings("KidAge", kSearchKindAnyText));
  kid.Run(0);
  EXPECT_EQ(Texts(kid), (std::vector<std::string>{"1150 [People]KidAge"})) << "a subtable's field under its table";
}

TEST_F(GlobalSearchTest, ACommentSearchLeavesTheNamesAndAnEmptyTextFindsNothing) {
  GlobalSearchRun comments(Settings("City", kSearchKindComment));
  comments.Run(0);
  for (const SearchResult& r : comments.Results()) EXPECT_EQ(r.icon, kResultMethod) << r.text << ": names are left";
  GlobalSearchRun none(Settings("", kSearchKindAnyText));
  EXPECT_TRUE(none.Done());
  EXPECT_EQ(none.Count(), 0);
  GlobalSearchRun absent(Settings("Nowhere", kSearchKindAnyText));
  absent.Run(0);
  EXPECT_TRUE(absent.Done());
  EXPECT_TRUE(absent.Results().empty());
}

}  // namespace
