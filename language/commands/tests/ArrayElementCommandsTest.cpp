// INSERT ELEMENT and DELETE ELEMENT in methods, on arrays of texts, longs and Booleans and on the rows
// of a two-dimensional array: where the elements go, how far a delete reaches, and what is refused.
#include "language/commands/tests/CommandFixture.h"

namespace {

class ArrayElementCommandsTest : public CommandFixture {};

// An array of three texts "a", "b", "c" changed by one command, then its size and its elements joined.
TEST_F(ArrayElementCommandsTest, ElementsGoInAndOutWhereTheCommandsPutThem) {
  struct Case {
    const char* command;
    const char* size;
    const char* joined;
    const char* why;
  };
  const Case kCases[] = {
      {"%INSERT ELEMENT%(t;2)", "4", "a,,b,c", "one empty element before the second"},
      {"%INSERT ELEMENT%(t;10;2)", "5", "a,b,c,,", "past the last element: appended"},
      {"%DELETE ELEMENT%(t;2;5)", "1", "a", "a delete running past the end stops there"},
      {"%DELETE ELEMENT%(t;3)", "2", "a,b", "the last element"},
      {"%INSERT ELEMENT%(t;1;-4)", "3", "a,b,c", "a negative count does nothing"},
      {"%DELETE ELEMENT%(t;1;0)", "3", "a,b,c", "a count of 0 does nothing"},
  };
  for (const Case& c : kCases) {
    Outcome o = RunLines({"%DECLARE TEXT ARRAY%(t;3)", "t{1}:=\"a\"", "t{2}:=\"b\"", "t{3}:=\"c\"", c.command,
                          "size:=%ARRAY SIZE%(t)", "joined:=\"\"",
                          "For($i;1;size)", "If($i>1)", "joined:=joined+\",\"", "End if", "joined:=joined+t{$i}",
                          "End for"},
                         {"size", "joined"});
    EXPECT_EQ(o.error, 0) << c.why;
    EXPECT_EQ(o.values["size"], c.size) << c.why;
    EXPECT_EQ(o.values["joined"], c.joined) << c.why;
  }
}

TEST_F(ArrayElementCommandsTest, LongsBooleansAndRowsMoveWithTheirValues) {
  Outcome o = RunLines({"%DECLARE LONG ARRAY%(l;3)", "l{1}:=10", "l{2}:=20", "l{3}:=30", "%INSERT ELEMENT%(l;1)",
                        "longs:=%TO TEXT%(l{1})+\",\"+%TO TEXT%(l{2})+\",\"+%TO TEXT%(l{4})",
                        "%DECLARE BOOLEAN ARRAY%(b;3)", "b{3}:=(1=1)", "%DELETE ELEMENT%(b;1)", "last:=b{2}",
                        "bools:=%ARRAY SIZE%(b)", "%DECLARE TEXT ARRAY%(r;2;2)", "r{2}{1}:=\"x\"",
                        "%INSERT ELEMENT%(r;1)", "moved:=r{3}{1}", "rows:=%ARRAY SIZE%(r)", "%DELETE ELEMENT%(r;1;2)",
                        "kept:=r{1}{1}"},
                       {"longs", "last", "bools", "moved", "rows", "kept"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["longs"], "0,10,30");
  EXPECT_EQ(o.values["last"], "true");
  EXPECT_EQ(o.values["bools"], "2");
  EXPECT_EQ(o.values["moved"], "x") << "the rows moved down one";
  EXPECT_EQ(o.values["rows"], "3");
  EXPECT_EQ(o.values["kept"], "x");
}

TEST_F(ArrayElementCommandsTest, ADeleteStartingPastTheEndAndAValueThatIsNoArrayAreRefused) {
  Outcome past = RunLines({"%DECLARE LONG ARRAY%(l;3)", "%DELETE ELEMENT%(l;10)"}, {});
  EXPECT_EQ(past.error, 53);
  Outcome notArray = RunLines({"v:=5", "%INSERT ELEMENT%(v;1)"}, {});
  EXPECT_EQ(notArray.error, 52);
}

}  // namespace
