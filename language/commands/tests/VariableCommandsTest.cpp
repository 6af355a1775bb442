// The variable, array and pointer commands as methods call them.
#include "language/commands/tests/CommandFixture.h"

namespace {

class VariableCommandsTest : public CommandFixture {
 protected:
  // The lookup throws when a name was not asked for, so the variables passed to RunLines have to
  // cover the expected ones. Names takes them from the same map, which keeps the two in step.
  void Expect(const Outcome& o, const std::map<std::string, std::string>& expected, int16_t error = 0) {
    EXPECT_EQ(o.error, error);
    for (const auto& [name, value] : expected) EXPECT_EQ(o.values.at(name), value) << name;
  }
  // Gives the keys of the map in sorted order; the order does not matter, as the values are looked
  // up by name.
  static std::vector<std::string> Names(const std::map<std::string, std::string>& expected) {
    std::vector<std::string> names;
    for (const auto& e : expected) names.push_back(e.first);
    return names;
  }
};

// Each declaration converts what the variable held, or leaves a value of the declared kind as it is.
TEST_F(VariableCommandsTest, DeclarationsConvertTheValueTheyFind) {
  // Both results are compared as text. Numbers are rounded to the nearest whole (3.7 gives 4, -3.2
  // gives -3), and a value that cannot be converted becomes the empty one of the new kind. Kinds
  // without a text form read back as "tag" and a number, which need not be the number the type
  // command answers: a picture is tag 10 but type 3.
  struct Case {
    const char* before;
    const char* declaration;
    const char* value;
    const char* type;
  } cases[] = {
      {"3.7", "%DECLARE LONG%", "4", "9"},
      {"-3.2", "%DECLARE LONG INTEGER%", "-3", "9"},
      {"\"x\"", "%DECLARE LONG%", "0", "9"},
      {"12", "%DECLARE REAL%", "12", "1"},
      {"2.5", "%DECLARE REAL%", "2.5", "1"},
      {"\"x\"", "%DECLARE REAL%", "0", "1"},
      {"5", "%DECLARE TEXT%", "", "2"},
      {"\"kept\"", "%DECLARE TEXT%", "kept", "2"},
      {"5", "%DECLARE BOOLEAN%", "false", "6"},
      {"5", "%DECLARE DATE%", "0/0/0", "4"},
      {"!1/2/2003!", "%DECLARE DATE%", "1/2/2003", "4"},
      {"5.5", "%DECLARE TIME%", "6", "11"},
      {"5", "%DECLARE PICTURE%", "tag 10", "3"},
      {"5", "%DECLARE BLOB%", "tag 30", "30"},
      {"5", "%DECLARE POINTER%", "tag 23", "23"},
  };
  for (const Case& c : cases) {
    // The variable gets its value first, so the declaration has something to convert, and the type
    // is asked for last.
    Outcome o = RunLines({std::string("v:=") + c.before, std::string(c.declaration) + "(v)", "t:=%VALUE TYPE%(v)"},
                         {"v", "t"});
    EXPECT_EQ(o.error, 0) << c.declaration << " of " << c.before;
    EXPECT_EQ(o.values["v"], c.value) << c.declaration << " of " << c.before;
    EXPECT_EQ(o.values["t"], c.type) << c.declaration << " of " << c.before;
  }
}

TEST_F(VariableCommandsTest, AStringDeclarationCutsTheTextToItsLength) {
  // The length stays with the variable after the declaration: "abcdefgh" is cut to "abcde" at
  // once, and the later "123456789" is cut to "12345" when it is assigned. A shorter text such as
  // "xy" is not filled up.
  std::map<std::string, std::string> expected{
      {"cut", "abcde"}, {"t", "24"}, {"u", "xy"}, {"s", "12345"}, {"l", "5"}};
  // The cut text is copied to another variable before s is assigned again, so that both cuts can
  // be checked.
  Outcome o = RunLines({"s:=\"abcdefgh\"", "%DECLARE STRING%(5;s)", "cut:=s", "t:=%VALUE TYPE%(s)", "u:=\"xy\"",
                        "%DECLARE STRING%(5;u)", "s:=\"123456789\"", "l:=%LENGTH%(s)"},
                       Names(expected));
  Expect(o, expected);
}

// Declarations of a method's own parameters convert them in its call, $n and ${n} alike.
TEST_F(VariableCommandsTest, DeclarationsOfParametersAndTheirCount) {
  // The results go into process variables because the parameters end with the call. 7.6 becomes 8,
  // and the number 5 declared as text becomes "". The count is 3, the arguments passed, although
  // the third is never declared or read; the calling method, started without arguments, counts 0.
  Method("callee", {"%DECLARE LONG%($1)", "%DECLARE TEXT%(${2})", "n:=%COUNT PARAMETERS%", "a:=$1", "b:=$2",
                    "ta:=%VALUE TYPE%($1)", "tb:=%VALUE TYPE%($2)"},
         2);
  std::map<std::string, std::string> expected{{"n", "3"}, {"a", "8"}, {"b", ""}, {"ta", "9"}, {"tb", "2"},
                                              {"z", "0"}};
  Outcome o = RunLines({"M:callee(7.6;5;\"x\")", "z:=%COUNT PARAMETERS%"}, Names(expected));
  Expect(o, expected);
}

TEST_F(VariableCommandsTest, ClearingMakesAVariableUndefined) {
  // Type 5 is the answer for an undefined variable. w shows that the clearing touches only the
  // variable it names.
  std::map<std::string, std::string> expected{{"v", "undefined"}, {"t", "5"}, {"w", "2"}};
  Outcome o = RunLines({"v:=\"x\"", "w:=2", "%CLEAR VARIABLE%(v)", "t:=%VALUE TYPE%(v)"}, Names(expected));
  Expect(o, expected);
}

TEST_F(VariableCommandsTest, ClearingALocalByName) {
  std::map<std::string, std::string> expected{{"before", "1"}, {"after", "5"}};
  // The local is given by its name in quotes, where the test above passes the variable itself. Its
  // value is copied out first to show that it was there.
  Outcome o = RunLines({"$x:=1", "before:=$x", "%CLEAR VARIABLE%(\"$x\")", "after:=%VALUE TYPE%($x)"}, Names(expected));
  Expect(o, expected);
}

// Appending makes the array of the value's kind; the search and the count agree with the elements.
TEST_F(VariableCommandsTest, AppendFindAndCountInArrays) {
  // The loop leaves 10 and 20 in turn, ten elements with 20 at 2, 4, 6, 8 and 10. The search from
  // 3 therefore finds 4, and the count falls from 5 to 4. The array answers another type than its
  // elements: 16 against 9 for numbers, 18 against 2 for texts.
  std::map<std::string, std::string> expected{{"size", "10"},     {"kind", "16"},  {"e3", "30"},  {"find", "2"},
                                              {"from3", "4"},    {"none", "-1"},  {"count", "5"}, {"count3", "4"},
                                              {"tsize", "3"},    {"tfind", "2"},  {"t2", "beta"}, {"tkind", "18"},
                                              {"etype", "2"},    {"ltype", "9"}};
  // Neither array is declared; the first value appended makes it. The @ in "b@" stands for any
  // ending, so the search finds "beta" at 2.
  Outcome o = RunLines({"For($i;1;5)", "%APPEND TO ARRAY%(a;10)", "%APPEND TO ARRAY%(a;20)", "End for",
                        "a{3}:=30", "size:=%ARRAY SIZE%(a)", "kind:=%VALUE TYPE%(a)", "e3:=a{3}",
                        "find:=%FIND IN ARRAY%(a;20)", "from3:=%FIND IN ARRAY%(a;20;3)",
                        "none:=%FIND IN ARRAY%(a;99)", "count:=%COUNT IN ARRAY%(a;20)",
                        "count3:=%COUNT IN ARRAY%(a;20;3)", "%APPEND TO ARRAY%(t;\"alpha\")",
                        "%APPEND TO ARRAY%(t;\"beta\")", "%APPEND TO ARRAY%(t;\"gamma\")", "tsize:=%ARRAY SIZE%(t)",
                        "tfind:=%FIND IN ARRAY%(t;\"b@\")", "t2:=t{2}", "tkind:=%VALUE TYPE%(t)",
                        "etype:=%VALUE TYPE%(t{3})", "ltype:=%VALUE TYPE%(a{1})"},
                       Names(expected));
  Expect(o, expected);
}

// A value of another kind is refused with error 54 and the search answers -1; a plain variable is
// no array (error 52).
TEST_F(VariableCommandsTest, MisfitsAndNonArraysAreRefused) {
  struct Case {
    const char* line;
    int16_t error;
  } cases[] = {
      {"found:=%FIND IN ARRAY%(a;\"x\")", 54}, {"found:=%COUNT IN ARRAY%(a;!1/1/2000!)", 54},
      {"%APPEND TO ARRAY%(a;\"x\")", 54},      {"found:=%ARRAY SIZE%(v)", 52},
      {"found:=%FIND IN ARRAY%(v;1)", 52},      {"%SORT ARRAYS%(v)", 52},
      {"%SORT ARRAYS%(a;v)", 52},              {"%COPY ARRAY%(v;w)", 52},
  };
  for (const Case& c : cases) {
    // The array holds a number and v is a plain variable, which gives each line its misfit. The
    // error ends the method, so after stays undefined, and a refused copy does not create w.
    Outcome o = RunLines({"%APPEND TO ARRAY%(a;1)", "v:=3", c.line, "after:=1"}, {"found", "after", "a", "w"});
    EXPECT_EQ(o.error, c.error) << c.line;
    EXPECT_EQ(o.values["found"], "undefined") << c.line;
    EXPECT_EQ(o.values["after"], "undefined") << c.line;
    EXPECT_EQ(o.values["w"], "undefined") << c.line;
  }
}

// Sorting by the first array carries the others along; the last sign sets the direction.
TEST_F(VariableCommandsTest, SortArraysTogetherAgainstABruteForceOrder) {
  // The key 3 stands twice, at indexes 1 and 5, so that the order of equal keys is tested too.
  const std::vector<int> keys{5, 3, 9, 1, 7, 3};
  std::vector<std::string> lines;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Each name carries the index of its key, so n4 belongs to keys[4], which is 7. The check at
    // the end finds the key again from the name alone.
    lines.push_back("%APPEND TO ARRAY%(k;" + std::to_string(keys[i]) + ")");
    lines.push_back("%APPEND TO ARRAY%(n;\"n" + std::to_string(i) + "\")");
  }
  // The copies are made before either sort, so both sorts start from the same unsorted arrays: the
  // copies go up, the originals go down.
  lines.insert(lines.end(), {"%COPY ARRAY%(k;up)", "%COPY ARRAY%(n;upn)", "%SORT ARRAYS%(up;upn)",
                             "%SORT ARRAYS%(k;n;<)", "ak:=\"\"", "an:=\"\"", "uk:=\"\"", "un:=\"\"",
                             "For($i;1;%ARRAY SIZE%(k))", "ak:=ak+%TO TEXT%(k{$i})+\" \"", "an:=an+n{$i}+\" \"",
                             "uk:=uk+%TO TEXT%(up{$i})+\" \"", "un:=un+upn{$i}+\" \"", "End for"});
  Outcome o = RunLines(lines, {"ak", "an", "uk", "un"});
  EXPECT_EQ(o.error, 0);
  // The expected order is worked out on indexes. A stable sort gives 3, 1, 5, 0, 4, 2, so the keys
  // are 1 3 3 5 7 9 and the names n3 n1 n5 n0 n4 n2. The ascending sort of the language must
  // therefore keep equal keys in the order they had.
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::string uk, un, dk, dn;
  for (size_t i : order) uk += std::to_string(keys[i]) + " ", un += "n" + std::to_string(i) + " ";
  // Downwards, only the keys are compared with a fixed row, 9 7 5 3 3 1. Which of the two 3s comes
  // first is left open; the pairs are checked one by one below.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] > keys[b]; });
  for (size_t i = 0; i < order.size(); ++i) dk += std::to_string(keys[order[i]]) + " ";
  EXPECT_EQ(o.values["uk"], uk);
  EXPECT_EQ(o.values["un"], un);
  EXPECT_EQ(o.values["ak"], dk);
  // Each name still goes with its key after the descending sort.
  std::istringstream sortedKeys(o.values["ak"]), sortedNames(o.values["an"]);
  int key = 0;
  std::string name;
  while (sortedKeys >> key && sortedNames >> name) EXPECT_EQ(keys[size_t(std::stoi(name.substr(1)))], key) << name;
}

TEST_F(VariableCommandsTest, CopyingAnArrayMakesAnIndependentCopy) {
  // Changing the first element of the copy must leave the original at "one"; if the two shared
  // their elements, a1 would read "changed".
  std::map<std::string, std::string> expected{{"s", "2"}, {"a1", "one"}, {"b1", "changed"}};
  Outcome o = RunLines({"%APPEND TO ARRAY%(a;\"one\")", "%APPEND TO ARRAY%(a;\"two\")", "%COPY ARRAY%(a;b)",
                        "b{1}:=\"changed\"", "s:=%ARRAY SIZE%(b)", "a1:=a{1}", "b1:=b{1}"},
                       Names(expected));
  Expect(o, expected);
}

// Pointers by name: a process variable, an element, an interprocess variable; a malformed element
// raises error 77.
TEST_F(VariableCommandsTest, PointersFromNamesResolveBack) {
  // An element of -1 means that the pointer is to a whole variable; "list{12}" splits into the
  // name "list" and the element 12. The prefix of an interprocess variable stays part of its name.
  struct Case {
    const char* name;
    const char* resolvedName;
    const char* element;
    int16_t error;
  } cases[] = {
      {"count", "count", "-1", 0},
      {"list{12}", "list", "12", 0},
      {"<>shared", "<>shared", "-1", 0},
      {"bad{1x}", "bad{1x}", "-1", 77},
  };
  for (const Case& c : cases) {
    Outcome o = RunLines({std::string("p:=%POINTER FROM NAME%(\"") + c.name + "\")", "nil:=%IS NIL POINTER%(p)",
                          "%RESOLVE POINTER%(p;n;e;f)"},
                         {"n", "e", "f", "nil"});
    EXPECT_EQ(o.error, c.error) << c.name;
    // For the malformed name only the error counts; the other columns of its row are not compared.
    if (c.error) continue;
    EXPECT_EQ(o.values["n"], c.resolvedName) << c.name;
    EXPECT_EQ(o.values["e"], c.element) << c.name;
    EXPECT_EQ(o.values["f"], "0") << c.name;
    EXPECT_EQ(o.values["nil"], "false") << c.name;
  }
}

TEST_F(VariableCommandsTest, PointerDereferenceAndNilPointers) {
  // A pointer to a field resolves into table and field, so ->[1:2] gives 1 and 2 in the places
  // where a variable gives its element and 0. A nil pointer gives an empty name and 0, not the -1
  // of a whole variable.
  std::map<std::string, std::string> expected{{"via", "42"}, {"nil", "true"}, {"rn", ""}, {"re", "0"},
                                              {"tbl", "1"},  {"fld", "2"}};
  Outcome o = RunLines({"target:=42", "p:=%POINTER FROM NAME%(\"target\")", "via:=p->", "%DECLARE POINTER%(q)",
                        "nil:=%IS NIL POINTER%(q)", "%RESOLVE POINTER%(q;rn;re;rf)", "fp:=->[1:2]",
                        "%RESOLVE POINTER%(fp;fn;tbl;fld)"},
                       Names(expected));
  Expect(o, expected);
}

// A second process's variables are written and read by its number; an unknown number does nothing.
TEST_F(VariableCommandsTest, VariablesOfAnotherProcess) {
  // The process body below uses both of these by reference, so it has to end before this test
  // returns.
  bool release = false;
  std::string seen;
  int16_t other = Spawn([&](LanguageTask*) {
    unsigned char name[32];
    CStringToPString("held", name);
    // The value is built by hand and stored in the spawned process's own variables; the test's
    // method never sets held itself.
    LangValue v;
    v.tag = kLangReal;
    v.real = 5;
    SetNamedVariable(kScopeProcess, name, v, 0);
    while (!release) YieldToScheduler();
    // Read only after the release, so it shows what the other process's method left in the
    // variable.
    seen = Read("held");
  });
  ASSERT_GT(other, 0);
  // One pass lets the spawned process run up to its waiting loop, so that held is 5 before the
  // method reads it.
  RunSchedulerPass(false);
  const std::string n = std::to_string(other);
  std::map<std::string, std::string> expected{{"before", "5"}, {"after", "12"}, {"untouched", "3"}};
  // The first read gives 5, the assignment writes 5 + 7, and the second read brings back 12. No
  // process has the number 999, so the last read leaves untouched at 3 and raises no error.
  Outcome o = RunLines({"%READ PROCESS VARIABLES%(" + n + ";held;before)",
                        "%ASSIGN PROCESS VARIABLES%(" + n + ";held;(before+7))",
                        "%READ PROCESS VARIABLES%(" + n + ";held;after)", "untouched:=3",
                        "%READ PROCESS VARIABLES%(999;held;untouched)"},
                       Names(expected));
  Expect(o, expected);
  release = true;
  // The passes go on until the process has ended; only then has it filled seen and stopped using
  // the locals of this test.
  Pass([other] { return !ProcessIsAlive(other); });
  EXPECT_EQ(seen, "12");
}

}  // namespace
