// The array declarations and the sort of several arrays together, as methods call them.
#include "language/commands/tests/CommandFixture.h"

namespace {

// Runs short scripts of array declarations, element assignments and sorts through the fixture and
// checks what they leave behind. Each test hands RunLines the lines in order together with the
// names of the variables to read back, then compares the error number and the values, which come
// back as text, with expected ones. The expectations are literal tables, an order worked out in
// C++ for the sort by several keys, or, in the last test, a second run of the same assignment by
// another route.
class ArrayCommandsTest : public CommandFixture {};

// Each declaration gives its array kind with elements 0 to the count.
TEST_F(ArrayCommandsTest, DeclarationsGiveTheirKindsAndSizes) {
  // The type column is the number %VALUE TYPE% answers, as text, and the element column is how an
  // element nobody has assigned reads back.
  struct Case {
    const char* declaration;
    const char* type;
    const char* element;
  } cases[] = {
      {"%DECLARE REAL ARRAY%(a;4)", "14", "0"},        {"%DECLARE INTEGER ARRAY%(a;4)", "15", "0"},
      {"%DECLARE LONG ARRAY%(a;4)", "16", "0"},        {"%DECLARE TEXT ARRAY%(a;4)", "18", ""},
      {"%DECLARE BOOLEAN ARRAY%(a;4)", "22", "false"}, {"%DECLARE DATE ARRAY%(a;4)", "17", "0/0/0"},
      {"%DECLARE STRING ARRAY%(8;a;4)", "21", ""},     {"%DECLARE PICTURE ARRAY%(a;4)", "19", "tag 10"},
      {"%DECLARE POINTER ARRAY%(a;4)", "20", "tag 23"},
  };
  for (const Case& c : cases) {
    // A count of 4 gives five elements, since a{0} exists besides a{1} to a{4}; the size still
    // answers 4, and both ends must hold the kind's empty value.
    Outcome o = RunLines({c.declaration, "size:=%ARRAY SIZE%(a)", "type:=%VALUE TYPE%(a)", "e4:=a{4}", "e0:=a{0}"},
                         {"size", "type", "e4", "e0"});
    EXPECT_EQ(o.error, 0) << c.declaration;
    EXPECT_EQ(o.values["size"], "4") << c.declaration;
    EXPECT_EQ(o.values["type"], c.type) << c.declaration;
    EXPECT_EQ(o.values["e4"], c.element) << c.declaration;
    EXPECT_EQ(o.values["e0"], c.element) << c.declaration;
  }
}

// Shrinking keeps the first elements; growing adds empty ones; another kind starts afresh; a
// negative count changes nothing.
TEST_F(ArrayCommandsTest, RedeclaringResizesKeepsOrDiscards) {
  // The loop starts at 0, so t{0} to t{5} hold "e0" to "e5". After the cut to 3, t{3} is still
  // "e3"; after growth to 6, t{6} is empty because nothing ever wrote it. The count of -2 leaves
  // the size at 6 with no error, and the long declaration then replaces the text array, so t{1}
  // reads 0 instead of "e1".
  std::vector<std::string> lines{"%DECLARE TEXT ARRAY%(t;5)", "For($i;0;5)", "t{$i}:=\"e\"+%TO TEXT%($i)", "End for",
                                 "%DECLARE TEXT ARRAY%(t;3)", "s3:=%ARRAY SIZE%(t)", "t3:=t{3}",
                                 "%DECLARE TEXT ARRAY%(t;6)", "s6:=%ARRAY SIZE%(t)", "t1:=t{1}", "t6:=t{6}",
                                 "%DECLARE TEXT ARRAY%(t;-2)", "sneg:=%ARRAY SIZE%(t)", "%DECLARE LONG ARRAY%(t;2)",
                                 "kind:=%VALUE TYPE%(t)", "l1:=t{1}"};
  Outcome o = RunLines(lines, {"s3", "t3", "s6", "t1", "t6", "sneg", "kind", "l1"});
  EXPECT_EQ(o.error, 0);
  const std::map<std::string, std::string> expected{{"s3", "3"}, {"t3", "e3"},  {"s6", "6"},   {"t1", "e1"},
                                                    {"t6", ""},  {"sneg", "6"}, {"kind", "16"}, {"l1", "0"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(o.values[name], value) << name;
}

// The length of a string array is held to 1 to 255; a length of another element size lays the
// elements out afresh (elements take the length plus its byte, rounded up to even).
TEST_F(ArrayCommandsTest, StringArrayLengthsAreBounded) {
  // Length 0 becomes 1, so elements take 2 bytes, while the later length of 2 needs 3 rounded up
  // to 4: the sizes differ and the text is dropped. Length 3 takes 4 bytes as well, so the
  // elements stay as they are and "abc" survives whole, though longer than the new length. Length
  // 300 becomes 255, or 256 bytes, and is dropped again.
  struct Case {
    int length;
    const char* stored;
    const char* redeclared;
  } cases[] = {{0, "a", ""}, {3, "abc", "abc"}, {300, "abcdefghij", ""}};
  for (const Case& c : cases) {
    Outcome o = RunLines({"%DECLARE STRING ARRAY%(" + std::to_string(c.length) + ";s;2)", "s{1}:=\"abcdefghij\"",
                          "v:=s{1}", "%DECLARE STRING ARRAY%(2;s;2)", "w:=s{1}", "n:=%ARRAY SIZE%(s)"},
                         {"v", "w", "n"});
    EXPECT_EQ(o.error, 0) << c.length;
    EXPECT_EQ(o.values["v"], c.stored) << c.length;
    EXPECT_EQ(o.values["w"], c.redeclared) << c.length;
    EXPECT_EQ(o.values["n"], "2") << c.length;
  }
}

TEST_F(ArrayCommandsTest, TwoDimensionsGiveRowsOfTheKind) {
  // The size of g is its row count and the size of g{2} is that row's own length. Reading g{1}{3}
  // as 0 shows that the write to row 2 stayed in that row; after the change to 2 rows of 5, the 23
  // is still at g{2}{3}.
  Outcome o = RunLines({"%DECLARE LONG ARRAY%(g;3;4)", "rows:=%ARRAY SIZE%(g)", "kind:=%VALUE TYPE%(g)",
                        "cols:=%ARRAY SIZE%(g{2})", "g{2}{3}:=23", "v:=g{2}{3}", "w:=g{1}{3}",
                        "%DECLARE LONG ARRAY%(g;2;5)", "rows2:=%ARRAY SIZE%(g)", "cols2:=%ARRAY SIZE%(g{2})",
                        "kept:=g{2}{3}"},
                       {"rows", "kind", "cols", "v", "w", "rows2", "cols2", "kept"});
  EXPECT_EQ(o.error, 0);
  const std::map<std::string, std::string> expected{{"rows", "3"},  {"kind", "13"}, {"cols", "4"},  {"v", "23"},
                                                    {"w", "0"},     {"rows2", "2"}, {"cols2", "5"}, {"kept", "23"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(o.values[name], value) << name;
}

// Keys by signs: the first array ascending and the third descending carry the second along;
// checked against a brute-force order.
TEST_F(ArrayCommandsTest, SortTogetherBySeveralKeys) {
  // No two rows agree in both number and letter, so the two keys settle the order completely and
  // ties never matter.
  const std::vector<std::pair<int, std::string>> rows{{2, "b"}, {1, "z"}, {2, "a"}, {1, "y"}, {3, "c"}, {2, "d"}};
  std::vector<std::string> lines{"%DECLARE LONG ARRAY%(k;6)", "%DECLARE TEXT ARRAY%(n;6)",
                                 "%DECLARE TEXT ARRAY%(t;6)"};
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string e = std::to_string(i + 1);
    lines.push_back("k{" + e + "}:=" + std::to_string(rows[i].first));
    lines.push_back("t{" + e + "}:=\"" + rows[i].second + "\"");
    // The tag carries the row's original zero-based index, so the output shows whether n travelled
    // with its row.
    lines.push_back("n{" + e + "}:=\"r" + std::to_string(i) + "\"");
  }
  // A sign applies to the array before it; n has none and is only carried.
  lines.insert(lines.end(), {"%SORT ARRAYS TOGETHER%(k;>;n;t;<)", "out:=\"\"", "For($i;1;6)",
                             "out:=out+%TO TEXT%(k{$i})+t{$i}+n{$i}+\" \"", "End for"});
  Outcome o = RunLines(lines, {"out"});
  EXPECT_EQ(o.error, 0);
  std::vector<size_t> order{0, 1, 2, 3, 4, 5};
  // Gives 1z, 1y, 2d, 2b, 2a, 3c: numbers rise, and letters fall within an equal number.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (rows[a].first != rows[b].first) return rows[a].first < rows[b].first;
    return rows[a].second > rows[b].second;
  });
  std::string expected;
  for (size_t i : order) expected += std::to_string(rows[i].first) + rows[i].second + "r" + std::to_string(i) + " ";
  EXPECT_EQ(o.values["out"], expected);
}

// The pointer form: an order array of 1, 0 and -1 over three pointed arrays.
TEST_F(ArrayCommandsTest, SortTogetherThroughPointersAndAnOrderArray) {
  // Ascending a puts rows 2 and 4 (x, z) before rows 1 and 3 (w, y). Descending c then puts z,
  // with 2, before x, with 1, and likewise y before w, hence "zxyw". The 0 for b makes it a
  // passenger.
  Outcome o = RunLines({"%DECLARE LONG ARRAY%(a;4)", "%DECLARE TEXT ARRAY%(b;4)", "%DECLARE LONG ARRAY%(c;4)",
                        "a{1}:=2", "a{2}:=1", "a{3}:=2", "a{4}:=1", "b{1}:=\"w\"", "b{2}:=\"x\"", "b{3}:=\"y\"",
                        "b{4}:=\"z\"", "c{1}:=1", "c{2}:=1", "c{3}:=2", "c{4}:=2", "%DECLARE POINTER ARRAY%(p;3)",
                        "p{1}:=->a", "p{2}:=->b", "p{3}:=->c", "%DECLARE LONG ARRAY%(o;3)", "o{1}:=1", "o{2}:=0",
                        "o{3}:=-1", "%SORT ARRAYS TOGETHER%(p;o)", "out:=b{1}+b{2}+b{3}+b{4}"},
                       {"out"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["out"], "zxyw");
}

TEST_F(ArrayCommandsTest, SortTogetherRefusals) {
  struct Case {
    const char* line;
    int16_t error;
  } cases[] = {
      {"%SORT ARRAYS TOGETHER%(a;b)", 78},        {"%SORT ARRAYS TOGETHER%(a;>;short)", 74},
      {"%SORT ARRAYS TOGETHER%(a;>;v)", 76},      {"%SORT ARRAYS TOGETHER%(p;short)", 74},
      {"%SORT ARRAYS TOGETHER%(p;b)", 73},        {"%SORT ARRAYS TOGETHER%(p;bad)", 78},
      {"%SORT ARRAYS TOGETHER%(q;o2)", 75},
  };
  for (const Case& c : cases) {
    // The same setup serves every case, so only the last line decides the error. Here short has
    // one element against two, v is no array, b is a text array where an order array is expected,
    // and bad holds 2 and 0. The order array o2 has one element to match q, so sizes agree in that
    // case.
    Outcome o = RunLines({"%DECLARE LONG ARRAY%(a;2)", "%DECLARE TEXT ARRAY%(b;2)", "%DECLARE LONG ARRAY%(short;1)",
                          "v:=1", "%DECLARE POINTER ARRAY%(p;2)", "p{1}:=->a", "p{2}:=->b",
                          "%DECLARE LONG ARRAY%(bad;2)", "bad{1}:=2", "%DECLARE POINTER ARRAY%(q;1)",
                          "q{1}:=%POINTER FROM NAME%(\"nothing\")", "%DECLARE LONG ARRAY%(o2;1)", c.line},
                         {});
    EXPECT_EQ(o.error, c.error) << c.line;
  }
}

}  // namespace

namespace {

// An element assignment whose index is plain variables and constants runs from its decoded form;
// one whose index reads an element runs from its tokens. Both give the same elements and errors.
TEST_F(ArrayCommandsTest, DecodedElementAssignmentsStoreAsTheTokensDo) {
  struct Case {
    std::vector<std::string> setup;
    std::string index;
    std::string value;
    std::vector<std::string> reads;
  };
  // No results are listed, since the two runs are compared with each other. Index 2.6 reads both
  // a{3} and a{2}, so the element written shows whichever way the fraction goes; 9 and -1 lie
  // outside the array, and a:=5 makes the target no array at all.
  const std::vector<Case> cases = {
      {{"%DECLARE REAL ARRAY%(a;5)", "$i:=3"}, "$i", "$i*0.5", {"r:=a{3}"}},
      {{"%DECLARE LONG ARRAY%(a;5)"}, "2", "2.7", {"r:=a{2}"}},
      {{"%DECLARE TEXT ARRAY%(a;5)"}, "1+1", "\"x\"+\"y\"", {"r:=a{2}"}},
      {{"%DECLARE TEXT ARRAY%(a;5)"}, "0", "\"zero\"", {"r:=a{0}"}},
      {{"%DECLARE LONG ARRAY%(a;5)"}, "9", "4", {"r:=%ARRAY SIZE%(a)"}},
      {{"%DECLARE LONG ARRAY%(a;5)"}, "2.6", "7", {"r:=a{3}", "s:=a{2}"}},
      {{"%DECLARE LONG ARRAY%(a;5)"}, "-1", "7", {"r:=%VALUE TYPE%(a)"}},
      {{"%DECLARE LONG ARRAY%(a;5)"}, "2", "\"text\"", {"r:=a{2}"}},
      {{"a:=5"}, "2", "3", {"r:=a"}},
      {{"%DECLARE REAL ARRAY%($l;3)", "$k:=1"}, "$k+($k*2)", "1.25", {"r:=$l{3}"}},
  };
  for (const Case& c : cases) {
    Outcome outcomes[2];
    for (int tokens = 0; tokens < 2; ++tokens) {
      std::vector<std::string> lines = c.setup;
      std::string index = c.index;
      // The target's name is taken from the last read, so a case on the local array must mention
      // $l there.
      const std::string target = c.reads.back().find("$l") != std::string::npos ? "$l" : "a";
      if (tokens) {
        // The index array is real so that 2.6 reaches the assignment with its fraction; a long
        // array would already have lost it.
        lines.push_back("%DECLARE REAL ARRAY%(ix;1)");
        lines.push_back("ix{1}:=" + c.index);
        index = "ix{1}";
      }
      lines.push_back(target + "{" + index + "}:=" + c.value);
      // Both results are preset, because most cases read only r and s must still compare equal.
      lines.push_back("r:=\"\"");
      lines.push_back("s:=\"\"");
      lines.insert(lines.end(), c.reads.begin(), c.reads.end());
      outcomes[tokens] = RunLines(lines, {"r", "s"});
    }
    const std::string what = c.index + " := " + c.value;
    EXPECT_EQ(outcomes[0].error, outcomes[1].error) << what;
    EXPECT_EQ(outcomes[0].values["r"], outcomes[1].values["r"]) << what;
    EXPECT_EQ(outcomes[0].values["s"], outcomes[1].values["s"]) << what;
  }
}

}  // namespace
