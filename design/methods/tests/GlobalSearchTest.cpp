// The global search over a real structure: names compared whole or by a part, with or without case; a
// method found at the first line that holds the text while a method whose name matches is listed by its
// name; a table and the fields of a table and its subtable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/methods/CParser.h"
#include "design/methods/GlobalSearch.h"
#include "language/core/MethodCodeServices.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

// Four small methods are stored beside the fixture's tables, and searches run over the whole.
// Settings turns a text, a kind and two flags into the search's settings, GlobalSearchRun does the
// search, and Texts flattens the results to strings that a test can list in order. Methods 1 and 4
// are saved a second time from the editor's own tokens, and the expected line numbers refer to
// those saved lines.
class GlobalSearchTest : public TokeniserFixture {
 protected:
  void SetUp() override {
    TokeniserFixture::SetUp();
    SetAlertsAllowed(false);
    AddMethod(1, "Move", {"vTown:=\"Paris\"", "vCity:=vTown+\"!\"", "vCity:=\"\""});
    AddMethod(2, "CityCount", {"$0:=1"});
    AddMethod(3, "Other", {"$0:=2"});
    AddMethod(4, "Sum", {"$0:=0", "$total:=1", "$0:=$total+[People]Age"});
    // As the editor stores them: each line through the editor's tokeniser.
    for (const auto& [number, lines] : std::vector<std::pair<int16_t, std::vector<std::string>>>{
             {1, {"vTown:=\"Paris\"", "vCity:=vTown+\"!\"", "vCity:=\"\""}},
             {4, {"`the total of the cities", "$total:=1", "$0:=$total+[People]Age"}}}) {
      std::vector<TbHandle> handles;
      for (const std::string& line : lines) {
        CParser parser;
        ASSERT_EQ(parser.Parse(People(), Uni(line), true, nullptr), 0) << line;
        TbHandle copy = nullptr;
        // The parser goes away at the end of each turn, so the line is copied out of it and the
        // copy is kept until the method is saved.
        DuplicateMemHandle(parser.Stream(), &copy);
        ASSERT_NE(copy, nullptr);
        handles.push_back(copy);
      }
      int16_t n = number;
      const int16_t rect[4] = {0, 0, 0, 0};
      // The handles still belong to the test after the save, and the next line frees them.
      ASSERT_TRUE(SaveMethodCode(&n, handles.data(), int16_t(-int16_t(handles.size())), rect));
      for (TbHandle h : handles) TbDisposeHandle(h);
    }
    // The names are loaded only once the methods exist, since the searches below list methods by
    // name.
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
    // Icons from kResultFieldBase upwards are all written as the base, so an expected string does
    // not depend on which field icon was given. A result without a line, such as a table or a
    // name, gets no suffix: "458 CityCount" beside "458 Move:2".
    for (const SearchResult& r : run.Results())
      out.push_back(std::to_string(r.icon >= kResultFieldBase ? kResultFieldBase : r.icon) + " " + r.text +
                    (r.line ? ":" + std::to_string(r.line) : ""));
    return out;
  }
};

TEST_F(GlobalSearchTest, NamesMatchWholeOrByAPartAndCaseOnlyWithWholeNames) {
  // Names are Pascal strings, whose length byte is kept in a literal of its own because the C of
  // City is a hexadecimal digit. The same pair "city" and City matches as a whole name without
  // case and fails with case.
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
                                                  "458 Move:2", "458 CityCount", "458 Sum:1"}))
      << "a method whose name matches is not searched further; a comment line is text";
  EXPECT_EQ(run.Count(), 6);
  // KidAge belongs to the subtable, yet the result names the parent table: [People]KidAge.
  GlobalSearchRun kid(Settings("KidAge", kSearchKindAnyText));
  kid.Run(0);
  EXPECT_EQ(Texts(kid), (std::vector<std::string>{"1150 [People]KidAge"})) << "a subtable's field under its table";
}

TEST_F(GlobalSearchTest, ACommentSearchLeavesTheNamesAndAnEmptyTextFindsNothing) {
  GlobalSearchRun comments(Settings("City", kSearchKindComment));
  comments.Run(0);
  for (const SearchResult& r : comments.Results()) EXPECT_EQ(r.icon, kResultMethod) << r.text << ": names are left";
  // A run with an empty text is finished as soon as it is built; Run is not even called.
  GlobalSearchRun none(Settings("", kSearchKindAnyText));
  EXPECT_TRUE(none.Done());
  EXPECT_EQ(none.Count(), 0);
  GlobalSearchRun absent(Settings("Nowhere", kSearchKindAnyText));
  absent.Run(0);
  EXPECT_TRUE(absent.Done());
  EXPECT_TRUE(absent.Results().empty());
}

// Kinds 1 to 5 compare the method's tokens with the search text's: a variable by its name, a field by
// its full name, a comment by its text, an expression token by token.
TEST_F(GlobalSearchTest, TokenSearchesCompareVariablesFieldsCommentsAndExpressions) {
  struct Case {
    const char* text;
    int16_t kind;
    bool whole;
    std::vector<std::string> found;
  } const cases[] = {
      {"Cit", kSearchKindVariable, false, {"458 Move:2"}},
      {"vCity", kSearchKindVariable, true, {"458 Move:2"}},
      {"vCit", kSearchKindVariable, true, {}},
      {"$tot", kSearchKindVariable, false, {"458 Sum:2"}},
      {"$total", kSearchKindVariable, true, {"458 Sum:2"}},
      {"[People]Age", kSearchKindField, true, {"458 Sum:3"}},
      {"Age", kSearchKindField, true, {"1150 [People]Age"}},
      {"cities", kSearchKindComment, false, {"458 Sum:1"}},
      {"$total+[People]Age", kSearchKindExpression, true, {"458 Sum:3"}},
      {"vCity:=vTown", kSearchKindExpression, false, {"458 Move:2"}},
      {"vTown:=vCity", kSearchKindExpression, false, {}},
  };
  for (const Case& c : cases) {
    GlobalSearchRun run(Settings(c.text, c.kind, c.whole));
    run.Run(0);
    EXPECT_EQ(Texts(run), c.found) << c.text << " kind " << c.kind << (c.whole ? " whole" : "");
  }
}

}  // namespace
