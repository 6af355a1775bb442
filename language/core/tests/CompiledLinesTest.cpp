// A method run from the compiled form of its lines must leave exactly what it leaves without it:
// each method of the tables runs both ways in a process over the same variables, and everything
// the process holds afterwards is compared (every process variable with its kind, value, stamp,
// marker and flags, array elements, the error, the fixed-type flag and the count of lines to the
// next check, which places the time slice's and the abort's checks).
#include "language/core/tests/LanguageFixture.h"

#include <functional>

#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/PluginServices.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// One method of the language: the name that other methods call it by after M:, and its source
// lines, which are assembled when it is installed.
struct Method {
  std::string name;
  std::vector<std::string> lines;
};

// A test program as plain data. The table fills it by position, so the four flags must keep their
// order and a new one belongs at the end; an entry that sets the third flag has to write out the
// first two as well.
struct Program {
  const char* what;
  std::vector<Method> methods;  // the first is run
  // The sizes matter to the programs: ArrayFill writes elements 1 to 200 of ra, exactly its
  // length, while Edges goes on to element 10 of la, which has 3, to reach the road taken past the
  // end.
  bool arrays = false;          // a real array ra of 200 elements and a long array la of 3 made first
  // The variables start at 3 and 0.25 and carry the fixed-type flag, so a line assigning another
  // kind of number to them has to convert it.
  bool typed = false;           // the process variables n (a long) and x (a real) made typed first
  // The stack runs out at a depth that depends on each road's frames, so the lines run before it
  // (the count to the next check) are left out of the comparison.
  bool toTheStackLimit = false;
  bool stopsTheProcess = false;  // a second run in the same process finds it stopped
};

// The language's own programs as users write them (decimal constants are reals there) and the
// shapes around them the compiled form takes, declines or leaves to the general steps.
const std::vector<Program> kPrograms = {
    {"while loop", {{"WhileLoop", {"$i:=0.0", "While ($i<1000.0)", "  $i:=$i+1.0", "End while", "w:=$i"}}}},
    {"for loop", {{"ForLoop", {"$sum:=0.0", "For ($i;1.0;1000.0)", "  $sum:=$sum+$i", "End for", "s:=$sum"}}}},
    {"concatenations",
     {{"Concatenations", {"$a:=\"hello \"", "$b:=\"world\"", "For ($i;1.0;300.0)", "  $t:=$a+$b", "End for", "t:=$t"}}}},
    {"texts joined into their own variables",
     {{"Joins", {"a:=\"ab\"", "b:=\"xyz\"", "e:=\"\"", "t:=\"\"", "u:=\"\"", "d:=\"d\"", "z:=\"\"",
                 "For ($i;1;300)", "t:=t+b", "u:=a+u", "d:=d+d", "z:=e+e", "s:=a+e", "a:=b+a", "If ($i=200)",
                 "a:=\"\"", "End if", "End for"}}}},
    {"calls",
     {{"Calls", {"For ($i;1.0;300.0)", "  $r:=M:Increment($i)", "End for", "r:=$r"}}, {"Increment", {"$0:=$1+1.0"}}}},
    {"array fill", {{"ArrayFill", {"For ($i;1.0;200.0)", "  ra{$i}:=$i*0.5", "End for"}}}, true},
    {"fibonacci",
     {{"Fibonacci", {"r:=M:Fib(12.0)"}},
      {"Fib", {"If ($1<2.0)", "  $0:=$1", "Else", "  $0:=M:Fib($1-1.0)+M:Fib($1-2.0)", "End if"}}}},
    {"long counters and every operator",
     {{"Longs", {"a:=0", "b:=0", "c:=0", "For ($k;1;700)", "a:=a+$k", "b:=a-$k", "c:=$k*3", "d:=$k/4", "e:=$k<300",
                 "f:=$k>=5", "g:=$k=7", "h:=7#$k", "i:=$k\\3", "j:=$k%5", "l:=$k&6", "End for"}}}},
    {"real operators and comparisons",
     {{"Reals", {"x:=0.5", "y:=0.0", "$i:=0.0", "While ($i<=300.0)", "y:=y+x", "z:=y*x", "q:=y/x", "u:=y-1.25",
                 "v:=$i<=150.0", "o:=$i>=150.0", "p:=$i=150.0", "m:=150.0#$i", "k:=$i>150.0", "$i:=$i+1.0",
                 "End while", "w:=$i"}}}},
    {"mixed kinds and a long wrapping",
     {{"Mixed", {"big:=2147483600", "$n:=0", "While ($n<100)", "big:=big+1", "mix:=$n+0.5", "$n:=$n+1", "End while"}}}},
    {"if, else and nested loops",
     {{"Nested", {"s:=0", "For ($i;1;40)", "If ($i<20)", "s:=s+1", "Else", "s:=s+2", "End if", "$j:=0",
                  "While ($j<$i)", "$j:=$j+1", "If ($j=3)", "t:=$j", "End if", "End while", "End for"}}}},
    {"steps down and by reals",
     {{"Steps", {"s:=0.0", "For ($i;100;1;-3)", "s:=s+$i", "End for", "For ($r;1.0;30.0;0.25)", "s:=s+$r", "End for",
                 "For ($z;5;1)", "s:=0.0", "End for"}}}},
    {"a variable changing kind in the loop",
     {{"Changing", {"v:=0", "w:=0", "For ($i;1;200)", "v:=v+1", "If ($i=100)", "v:=1.5", "End if", "If ($i<150)",
                    "w:=w+1", "End if", "If ($i=150)", "w:=\"text\"", "End if", "End for"}}}},
    {"typed variables",
     {{"Typed", {"b:=\"b\"", "For ($i;1;300)", "n:=n+$i", "x:=x+n", "n:=$i*2", "tx:=tx+b", "End for"}}}, false, true},
    {"a loop ending in an error",
     {{"Failing", {"t:=\"ab\"", "$i:=0", "While ($i<500)", "$i:=$i+1", "If ($i=400)", "u:=t*t", "End if",
                   "End while"}}}},
    {"parameters in loops",
     {{"Params", {"r:=M:Count(250;3)"}},
      {"Count", {"$0:=0", "While ($0<$1)", "$0:=$0+$2", "$2:=$2+1", "End while"}}}},
    {"a loop over a long array", {{"LongArray", {"For ($i;1;3)", "la{$i}:=$i+1", "s:=$i", "End for"}}}, true},
    {"elements at the edges of their arrays",
     {{"Edges", {"$r:=0.0", "For ($i;0;3)", "la{$i}:=$i*7", "ra{$i}:=$i", "$r:=$r+0.75", "ra{$r}:=$r", "End for",
                 "la{1}:=2.5", "ra{2}:=la{1}", "$j:=0", "While ($j<10)", "$j:=$j+1", "la{$j}:=$j", "End while"}}},
     true},
    {"parenthesised pairs, reals truncated into long elements and a pair's operands changing kind",
     {{"Grouped", {"s:=0", "x:=0.0", "c:=0", "k:=0", "For ($i;1;300)", "s:=($i*619)%1003", "x:=(x+$i)/3",
                   "If (($i%7)=3)", "c:=c+1", "End if", "For ($j;1;3)", "la{$j}:=($i*2.75)-$j",
                   "ra{$j}:=($i*619)%1000003", "End for", "While ((k*2)<($i%5))", "k:=k+1", "End while", "k:=0",
                   "If ($i=200)", "x:=\"text\"", "End if", "y:=(s-x)*2", "End for"}}},
     true},
    {"a negative element",
     {{"Negative", {"For ($i;1;5)", "ra{$i}:=$i", "ra{2-$i}:=1", "End for"}}}, true},
    {"callees of straight lines: a branch each way, a variable assigned, a decline on a first and a later line",
     {{"Straight", {"t:=0", "s:=0.0", "For ($i;1;300)", "  $r:=M:Branches($i)", "  s:=s+$r", "  $q:=M:Declines($i)",
                    "  s:=s+$q", "  If ($i=100)", "    t:=\"text\"", "  End if", "  If ($i=200)", "    u:=\"text\"",
                    "  End if", "End for"}},
      {"Branches", {"If ($1<150)", "  $0:=$1*2", "Else", "  $0:=$1-0.5", "End if"}},
      {"Declines", {"t:=$1+0.5", "$0:=t", "u:=$1*3", "$0:=$0+u"}}}},
    {"two call sites in one loop, one callee joining texts and one calling another method",
     {{"Sites", {"a:=\"a\"", "j:=\"\"", "s:=0", "For ($i;1;200)", "  $r:=M:Twice($i)", "  $q:=M:Joins($i)",
                 "  $p:=M:Outer($i)", "  s:=s+$r+$q+$p", "End for"}},
      {"Twice", {"$0:=$1*2"}},
      {"Joins", {"j:=j+a", "$0:=$1+1"}},
      {"Outer", {"$0:=M:Twice($1)+1"}}}},
    {"for loops of assignments only: long and real counters, steps, a decline, a counter assigned",
     {{"Bodies", {"s:=0", "x:=0", "t:=0.0", "For ($i;1;300)", "s:=s+$i", "x:=x+0.5", "t:=t+$i", "End for",
                  "For ($r;0.5;90.0;0.75)", "t:=t-$r", "s:=s*1", "End for", "For ($k;200;1;-7)", "s:=s-$k",
                  "End for", "For ($j;1;100)", "$j:=$j+2", "s:=s+$j", "End for", "For ($q;1;0)", "s:=0", "End for",
                  "ks:=$k", "js:=$j", "is:=$i", "rs:=$r", "qs:=$q"}}}},
    {"a for loop whose body is longer than a check's lines",
     {{"Long", {"a:=0", "For ($i;1;30)", "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1",
                "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1", "a:=a+1",
                "End for"}}}},
    {"a for loop over a typed counter and a body ending in an error",
     {{"TypedFor", {"For (n;1;70)", "x:=x+n", "End for", "t:=\"ab\"", "For ($i;1;500)", "c:=$i", "u:=t*$i",
                    "End for"}}},
     false, true},
    {"calls of every compiled shape",
     {{"Calls", {"s:=0", "For ($i;1;300)", "$r:=M:Add($i;2)", "M:Note($i*2)", "q:=M:Add($i-1;0.5)", "s:=s+$r",
                 "b:=M:Add($i<5;0)", "End for", "r:=$r", "M:Note", "z:=M:Add(1;2)"}},
      {"Add", {"$0:=$1+$2"}},
      {"Note", {"n:=$1", "c:=c+1"}}}},
    {"a callee that errs",
     {{"CallsFailing", {"For ($i;1;300)", "$r:=M:Fails($i)", "e:=$i", "End for"}},
      {"Fails", {"If ($1=200)", "#3(77)", "End if", "$0:=$1"}}}},
    {"a callee that turns trace mode on",
     {{"CallsTraced", {"For ($i;1;300)", "$r:=M:Traced($i)", "s:=$i", "End for"}},
      {"Traced", {"If ($1=150)", "#14(2)", "End if", "$0:=$1"}}}},
    {"an abort asked in the middle of a call",
     {{"CallsAborted", {"For ($i;1;300)", "$r:=M:Aborts($i)", "s:=$i", "End for"}},
      {"Aborts", {"If ($1=100)", "#14(1)", "x:=1", "End if", "$0:=$1"}}}},
    {"a callee that asks for the debugger",
     {{"CallsInterrupted", {"For ($i;1;300)", "$r:=M:Asks($i)", "s:=$i", "End for"}},
      {"Asks", {"If ($1=120)", "#14(3)", "End if", "$0:=$1"}}}},
    {"a call whose argument is a text for a while",
     {{"CallsOfTexts", {"t:=\"a\"", "For ($i;1;300)", "r:=M:Echo(t)", "If ($i=5)", "t:=3", "End if", "End for"}},
      {"Echo", {"$0:=$1"}}}},
    {"a callee that makes the caller's variables and changes their kinds",
     {{"CallsChanging", {"s:=0", "k:=0", "For ($i;1;300)", "$r:=M:Changes($i)", "s:=s+$r", "k:=k+1", "End for"}},
      {"Changes", {"If ($1=100)", "made:=1", "End if", "If ($1=150)", "k:=\"a longer text than a number\"",
                   "s:=\"t\"", "End if", "If ($1=160)", "k:=0", "s:=0.5", "End if", "$0:=$1"}}}},
    {"a callee that removes a variable the caller's loop reads",
     {{"CallsForgetting", {"k:=0", "j:=0", "For ($i;1;300)", "$r:=M:Forgets($i)", "k:=k+1", "j:=j+1", "End for"}},
      {"Forgets", {"If ($1=200)", "#15(\"k\")", "End if", "$0:=$1"}}}},
    {"a callee whose own loop is compiled, recursing",
     {{"Recursing", {"s:=0", "For ($i;1;20)", "$r:=M:Sum($i)", "s:=s+$r", "End for"}},
      {"Sum", {"$0:=0", "For ($k;1;$1)", "$0:=$0+$k", "End for", "If ($1>1)", "$0:=$0+M:Sum($1-1)", "End if"}}}},
    {"parameters given two calls: every operator's kinds, a second parameter, arguments changed by the first call",
     {{"PairsOfCalls", {"t:=2", "s:=0", "For ($i;1;60)", "s:=s+M:Pairs($i;0)", "End for", "r:=M:Pair(6)"}},
      {"Pairs", {"$2:=M:Half($1)*M:Half($1+1)", "$0:=M:SetsT($1)+M:Half(t)", "$0:=$0-M:Half($2)",
                 "$2:=M:Half($1)<M:Half(3)", "$0:=M:Half(1)/M:Half($1)+$0"}},
      {"Pair", {"If ($1<1)", "$0:=$1", "Else", "$0:=M:Pair($1-1)*M:Half($1)", "End if"}},
      {"Half", {"$0:=$1/2"}},
      {"SetsT", {"If ($1=30)", "t:=4.5", "End if", "$0:=$1"}}}},
    {"a parameter of two calls whose first returns a text, then errs",
     {{"PairsOfTexts", {"For ($i;1;40)", "u:=M:Texts($i)", "End for"}},
      {"Texts", {"$0:=M:Text($1)+M:Text($1)", "If ($1=30)", "$0:=M:Text($1)-M:Text(1)", "End if"}},
      {"Text", {"$0:=\"t\""}}}},
    {"a parameter of two calls whose first callee errs",
     {{"PairsFailing", {"For ($i;1;300)", "$r:=M:Both($i)", "e:=$i", "End for"}},
      {"Both", {"$0:=M:Fails($1)+M:Counts($1)"}},
      {"Fails", {"If ($1=200)", "#3(77)", "End if", "$0:=$1"}},
      {"Counts", {"c:=c+1", "$0:=1"}}}},
    {"a variable made in the loop",
     {{"Made", {"For ($i;1;100)", "$x:=$i*2", "made:=$x", "End for"}}}},
    {"callees that make, read and keep their own locals",
     {{"CallsWithLocals", {"s:=0", "For ($i;1;300)", "$r:=M:Locals($i)", "s:=s+$r", "M:Keeps($i)", "End for"}},
      {"Locals", {"$x:=$1*2", "$y:=$x+1", "$0:=$y-$1"}},
      {"Keeps", {"If ($1>150)", "$k:=$1", "End if", "k:=$k"}}}},
    {"a callee whose command sets its local through a reference",
     {{"CallsSetting", {"s:=0", "For ($i;1;300)", "$r:=M:Sets($i)", "s:=s+$r", "End for"}},
      {"Sets", {"#2($x;$1*3)", "$0:=$x"}}}},
    {"a caller whose locals a callee of the same name cannot see",
     {{"CallsShadowed", {"$x:=5", "For ($i;1;300)", "$r:=M:Reads($i)", "s:=$x+$r", "End for"}},
      {"Reads", {"$0:=$x", "$x:=$1"}}}},
    {"recursion to the stack's limit",
     {{"CallsDeep", {"For ($i;1;3)", "r:=M:Down($i)", "e:=$i", "End for"}}, {"Down", {"$0:=M:Down($1+1)"}}},
     false, false, true},
    {"recursion to the stack's limit through a parameter of two calls",
     {{"CallsDeepPair", {"r:=M:Both(1)"}}, {"Both", {"$0:=M:Both($1+1)+M:Both($1+2)"}}}, false, false, true},
    {"callees that err while the error method is armed",
     {{"CallsCaught", {"#155(\"Catch\")", "For ($i;1;300)", "$r:=M:Fails($i)", "e:=$i", "End for"}},
      {"Fails", {"If ($1=200)", "#3(77)", "End if", "$0:=$1"}},
      {"Catch", {"caught:=caught+1"}}}},
    {"calls of numbers whose callees need their parameter block at one line",
     {{"NeedsBlock", {"s:=0", "For ($i;1;300)", "$r:=M:Writes($i;2)", "s:=s+$r", "$q:=M:Retypes($i)", "q:=$q",
                      "$p:=M:ReadsBack($i)", "p:=$p", "$m:=M:Missing($i)", "m:=$m", "s:=s+M:Grows($i)", "End for"}},
      {"Writes", {"$0:=$1*2", "$1:=$1+0.5", "$0:=$0+$1+$2", "$2:=\"two\"", "$0:=$0+1"}},
      {"Retypes", {"$0:=$1", "If ($1>150)", "$0:=\"big\"", "End if"}},
      {"ReadsBack", {"$0:=$1", "$0:=$0*$0", "#2($x;$1*3)", "$0:=$0-$x"}},
      {"Missing", {"$0:=$1+1", "If ($1=250)", "$0:=$3", "End if"}},
      {"Grows", {"$0:=M:Grow($1)+M:Grow($1+1)"}},
      {"Grow", {"If ($1>100)", "$1:=$1*2", "End if", "$0:=$1"}}}},
    {"straight callees stopped part way: by the check count, a line that declines, a line of another kind",
     {{"CallsStopped", {"x:=1.0", "s:=0", "For ($i;1;300)", "$r:=M:Straight($i)", "s:=s+$r", "If ($i=100)", "x:=\"t\"",
                        "End if", "If ($i=200)", "x:=2.0", "End if", "End for"}},
      {"Straight", {"y:=x", "$0:=$1*2", "If ($1>250)", "$0:=$1-1", "Else", "z:=$1+1", "End if", "If ($1=280)",
                    "made:=1", "End if", "If ($1=150)", "k:=0", "While (k<3)", "k:=k+1", "End while", "End if"}}}},
    {"for loops of one call line: a counter the callee changes, arguments that stop being numbers, callees not alone",
     {{"OneCallLoops", {"n:=0", "t:=1", "For (i;1;300)", "r:=M:Bumps(i)", "End for", "For ($j;1;300)",
                        "r:=M:Echoes(t)", "End for", "For ($k;1;300)", "$q:=M:Keeps($k)", "End for", "e:=i", "q:=$q"}},
      {"Bumps", {"If ($1=100)", "i:=i+0.5", "End if", "$0:=$1"}},
      {"Echoes", {"$0:=$1", "n:=n+1", "If (n=100)", "t:=\"a\"", "End if", "If (n=150)", "t:=2", "End if"}},
      {"Keeps", {"$x:=$1*2", "$0:=$x"}}}},
    {"for loops of one call line whose callees run alone: two arguments, typed targets, branches, a late decline, "
     "no result, the check count, $0 left unassigned after turns that assigned it",
     {{"AloneLoops", {"For ($i;1;700)", "n:=M:Sum2($i;3)", "End for", "For ($j;1;300)", "x:=M:Branch($j)", "End for",
                      "t:=1", "For ($k;1;300)", "$r:=M:Reads($k)", "End for", "r:=$r", "c:=0", "For ($m;1;200)",
                      "M:Counts($m)", "End for", "For ($p;1;300)", "u:=M:Sometimes($p)", "End for"}},
      {"Sum2", {"$0:=$1+$2"}},
      {"Branch", {"If ($1<150)", "$0:=$1*2", "Else", "$0:=$1-0.5", "End if"}},
      {"Reads", {"$0:=t+$1", "If ($1=200)", "t:=2.5", "End if"}},
      {"Counts", {"c:=c+$1"}},
      {"Sometimes", {"If ($1<150)", "$0:=$1", "End if"}}},
     false, true},
    {"a parameter of two calls whose second reads a variable the first changes",
     {{"PairsChanging", {"t:=1", "For ($i;1;60)", "s:=M:Pair($i)", "End for"}},
      {"Pair", {"$0:=M:SetsT($1)+M:Add(t;$1)"}},
      {"SetsT", {"t:=t+$1", "made:=1", "$0:=1"}},
      {"Add", {"$0:=$1+$2"}}}},
    {"command lines in loops: values, a text, a conversion refused, locals, a callee's command",
     {{"CommandLoops", {"t:=\"abc\"", "s:=0", "$l:=0", "For ($i;1;300)", "s:=s+#1($i;2)", "$c:=#5($i;t)", "n:=#8(t)",
                        "$l:=#1($l;1)", "m:=#8($i)", "u:=s+1", "If ($i=150)", "t:=7", "End if", "End for", "l:=$l",
                        "c:=$c", "r:=M:WithCommand(s)"}},
      {"WithCommand", {"$0:=#1($1;1)", "k:=$0+1"}}}},
    {"command lines with a star after values left out",
     {{"StarLines", {"s:=0", "For ($i;1;300)", "s:=s+#16($i;*)", "b:=#16(*)", "c:=#16($i)", "End for"}}}},
    {"elements given a command's value", {{"ElementCommands", {"For ($i;1;200)", "ra{$i}:=#1($i;2)", "la{1}:=#1(la{1};$i)",
                                                                "End for"}}}, true},
    {"a command that removes a variable the next lines of its batch read",
     {{"CommandForgets", {"v:=1", "w:=0", "For ($i;1;60)", "w:=w+v", "If ($i=30)", "x:=#15(\"v\")", "v:=2", "End if",
                          "y:=#1(v;$i)", "End for"}}}},
    {"a command raising an error inside a loop and in a callee",
     {{"CommandRaises", {"s:=0", "For ($i;1;50)", "s:=#1(s;$i)", "If ($i=30)", "q:=#3(5)", "End if", "End for"}}}},
    {"a command raising an error in a callee",
     {{"CalleeRaises", {"s:=0", "For ($i;1;50)", "s:=M:Raises($i)", "End for"}},
      {"Raises", {"$0:=#1($1;1)", "If ($1=20)", "q:=#3(7)", "End if"}}}},
    {"a recursion of two calls whose last calls err at one of them",
     {{"FibFails", {"c:=0", "r:=M:FibF(10.0)"}},
      {"FibF", {"If ($1<2.0)", "c:=c+1", "If (c=40)", "q:=#3(5)", "End if", "$0:=$1", "Else",
                "$0:=M:FibF($1-1.0)+M:FibF($1-2.0)", "End if"}}}},
    {"a recursion of two calls whose last calls ask the process to abort at one of them",
     {{"FibAborts", {"c:=0", "r:=M:FibA(10.0)"}},
      {"FibA", {"If ($1<2.0)", "c:=c+1", "If (c=40)", "q:=#14(1)", "End if", "$0:=$1", "Else",
                "$0:=M:FibA($1-1.0)+M:FibA($1-2.0)", "End if"}}},
     false, false, false, true},
    {"a recursion of two calls with a line after them, whose last calls err at one of them",
     {{"FibErrsOn", {"c:=0", "after:=0", "r:=M:FibE(9.0)"}},
      {"FibE", {"If ($1<2.0)", "c:=c+1", "If (c=23)", "q:=#3(5)", "End if", "$0:=$1", "Else",
                "$0:=M:FibE($1-1.0)+M:FibE($1-2.0)", "after:=after+$0", "End if"}}}},
    {"a recursion of two calls and of one with lines after them, whose last calls err while the error method is armed",
     {{"FibCaught", {"#155(\"Catch\")", "c:=0", "after:=0", "caught:=0", "r:=M:FibC(9.0)", "d:=M:DownC(30)"}},
      {"FibC", {"If ($1<2.0)", "c:=c+1", "If ((c%5)=0)", "q:=#3(5)", "End if", "$0:=$1", "Else",
                "$0:=M:FibC($1-1.0)+M:FibC($1-2.0)", "after:=after+$0", "End if"}},
      {"DownC", {"If ($1=0)", "q:=#3(6)", "$0:=0", "Else", "$0:=M:DownC($1-1)", "$0:=$0+1", "after:=after+1",
                 "End if"}},
      {"Catch", {"caught:=caught+1"}}}},
    {"callees of numbers that leave $0 unassigned, alone and as a parameter of two calls",
     {{"NoResults", {"For ($i;1;300)", "$r:=M:Nothing($i)", "n:=$r", "End for", "$0:=M:Nothing(1)+M:Nothing(2)"}},
      {"Nothing", {"If ($1>1000)", "$0:=1", "End if"}}}},
    {"parameters given as pointers to the caller's local and to a process variable",
     {{"ByPointer", {"$x:=0", "p:=0", "For ($i;1;300)", "$r:=M:Adds(->$x;$i)", "s:=M:Adds(->p;1)+M:Adds(->p;$r)",
                     "End for", "x:=$x"}},
      {"Adds", {"$1->:=$1->+$2", "$0:=$1->"}}}},
    {"a command asking the process to abort",
     {{"CommandAborts", {"s:=0", "For ($i;1;400)", "s:=#1(s;1)", "If ($i=200)", "q:=#14(1)", "End if", "End for"}}},
     false, false, false, true},
};

// The fixture installs a program's methods, runs the first of them in a process of its own and
// writes what that process holds into one string. Two runs are then compared as strings, so a
// difference in a kind, a stamp or a marker shows up even where the values agree. The labels in
// that string are also searched for by CompareBothWays, SeenValue and several tests, and must be
// changed together with them.
class CompiledForm : public LanguageFixture {
 public:
  // Step's lines as the plug-in procedure Change gives them: its first change adds a thousand, the
  // next ones one again.
  void ChangeStep() {
    // A test that sets fChange replaces the whole change, and fChanges then stays as it was.
    if (fChange) return fChange();
    // The number 3 is the one Install gives to a program's second method, so Step has to stand
    // second in a program that uses this. The count picks the lines: the first call adds 1000, the
    // second goes back to adding 1, and so on by turns.
    AddMethod(3, "Step", {fChanges++ % 2 == 0 ? "$0:=$1+1000" : "$0:=$1+1"});
  }

  // written: the code written to the file, as a structure's is, which the cache lends without
  // comparing its bytes (code added as a handle stays its adder's, whose bytes are compared).
  void Install(const Program& p, bool written = false) {
    // Reset so that the first change of a new run adds a thousand again, whatever the run before
    // did.
    fChanges = 0;
    // Takes number 1, so a program's first method is number 2, its second number 3 and so on.
    // ChangeStep relies on that numbering.
    AddMethod(1, "Unused", {"r:=0"});
    int16_t number = 2;
    for (const Method& m : p.methods) {
      AddMethod(number, m.name, m.lines);
      if (written) {
        // The same lines are assembled again and written under the same number as the method just
        // added, so both forms of the code agree.
        const std::vector<uint8_t> code = AssembleMethod(m.lines);
        ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), number, 0));
      }
      ++number;
    }
  }

  // Runs the program's first method in a process, with or without the compiled form, and answers
  // what the process holds afterwards.
  std::string RunSeen(const Program& p, bool compiled) {
    std::string seen;
    // The switch belongs to the shared core state and not to the process, so it is set before the
    // process starts and put back after it ends. The count of batches is cleared here to tell
    // afterwards whether this run used the compiled form at all.
    CurrentLanguageCoreState().compiledLinesOff = !compiled;
    CurrentLanguageCoreState().compiledBatches = 0;
    // The string is built inside the process, while its task and its variables still exist; after
    // RunInProcess returns there is just the string.
    RunInProcess([&](LanguageTask* task) {
      // Arrays and typed variables go into the process's own variables, so they are made anew in
      // each run, before the method starts.
      if (p.arrays) MakeArrays();
      if (p.typed) MakeTyped();
      unsigned char name[32];
      CStringToPString(p.methods.front().name, name);
      bool started = false;
      RunMethodByName(name, &started);
      // The number of batches is reduced to 0 or 1, since it is a mark that the compiled form ran
      // and not part of the comparison. The registers and the element fields are included because
      // a compiled line that leaves them different could change what a later line of the process
      // refers to.
      seen = "started " + std::to_string(started) + " compiled " + std::to_string(CurrentLanguageCoreState().compiledBatches > 0) + " error " + std::to_string(PendingRuntimeError()) + " fixed " +
             std::to_string(task->fixedTypeFlag) + " lines to the check " + std::to_string(task->linesUntilChecks) + " registers " + std::to_string(task->refScope) + "," +
             std::to_string(task->refElement) + "," + std::to_string(task->refSecondElement) + "," +
             std::to_string(task->refLevel) + "," + std::to_string(task->referenceModeRequest) + " element " +
             std::to_string(task->elementScope) + "," + std::to_string(task->element) + "," +
             std::to_string(task->secondElement);
      // The table may be null when the process has no variables; the loop then adds nothing.
      // Entries are numbered from 1 and are written in table order, so a variable made in a
      // different order also counts as a difference.
      VQ9Variables* table = task->processVariables;
      for (int32_t i = 1; table && i <= table->Count(); ++i) seen += "\n" + EntrySeen(table->EntryAt(i));
    });
    // Put back to the normal state, so that a later test that does not go through RunSeen finds
    // the compiled form switched on.
    CurrentLanguageCoreState().compiledLinesOff = false;
    return seen;
  }

  int fChanges = 0;
  std::function<void()> fChange;  // what Change does instead, when set

  // One line for one variable, with the value at the end. SeenValue and the recursion test take
  // the last word of the line as the value, and the second-run test cuts out what lies between the
  // words stamp and marker, so the order of the parts has to stay.
  static std::string EntrySeen(TbHandle entry) {
    const VariableEntry* e = reinterpret_cast<const VariableEntry*>(*entry);
    std::string seen(reinterpret_cast<const char*>(e->name + 1), e->name[0]);
    seen += " tag " + std::to_string(e->tag) + " stamp " + std::to_string(e->stamp) + " marker " +
            std::to_string(e->marker) + " flags " + std::to_string(e->flags) + " ";
    LangValue value;
    ReadEntryValue(entry, value);
    if (!IsLangArrayType(value.tag)) return seen + Describe(value);
    seen += "current " + std::to_string(value.array.current);
    // Starts at element 0 and includes the last one, so a write to the zero element, as Edges
    // makes with $i at 0, is compared too.
    for (int32_t i = 0; i <= value.array.count; ++i) {
      LangValue element;
      GetArrayElement(value, i, -1, true, element);
      seen += " " + Describe(element);
      // GetArrayElement fills element with a value of its own for this turn, which is released
      // once it has been described.
      DisposeValue(element);
    }
    return seen;
  }

  // Returns nothing because ASSERT_TRUE leaves the function with a plain return, which does not
  // compile in one that gives a value.
  static void MakeArrays() {
    for (auto [n, kind, size] : {std::tuple<const char*, int16_t, int32_t>{"ra", kLangReal, 200}, {"la", kLangLong, 3}}) {
      LangValue array;
      ASSERT_TRUE(DeclareArray(array, kind, size, true, 0, false));
      unsigned char name[32];
      CStringToPString(n, name);
      // Stored in the process scope under the plain name, where the lines of a program find ra and
      // la without a $ prefix.
      SetNamedVariable(kScopeProcess, name, array, 0);
    }
  }

  // n, x and the text tx typed; tx holds "t".
  static void MakeTyped() {
    // Works on the current task, so it has to be called inside the process, as RunSeen does.
    VQ9Variables* table = CurrentLanguageTask()->processVariables;
    LangValue text;
    text.tag = kLangText;
    text.text = LangTextPayload{1, NewMemHandle(1)};
    **text.text.handle = 't';
    unsigned char textName[32];
    CStringToPString("tx", textName);
    table->SetVariable(textName, &text);
    // The flag is set on the entry and not on the value, so the variable has to be stored first;
    // GetEntry then finds the entry that SetVariable made.
    reinterpret_cast<VariableEntry*>(*table->GetEntry(textName))->flags |= kVariableFixedTypeFlag;
    for (auto [n, kind] : {std::pair<const char*, uint8_t>{"n", kLangLong}, {"x", kLangReal}}) {
      LangValue zero;
      zero.tag = kind;
      // In spite of its name the value is not zero: 3 and 0.25 make the results depend on what the
      // variable held before the first line.
      if (kind == kLangLong) zero.longValue = 3;
      else zero.real = 0.25;
      unsigned char name[32];
      CStringToPString(n, name);
      table->SetVariable(name, &zero);
      reinterpret_cast<VariableEntry*>(*table->GetEntry(name))->flags |= kVariableFixedTypeFlag;
    }
  }
};

// Runs the program both ways and compares what each leaves.
void CompareBothWays(CompiledForm& form, const Program& p) {
  std::string general = form.RunSeen(p, false);
  std::string compiled = form.RunSeen(p, true);
  // Equal strings would prove nothing if the compiled run had quietly taken the general steps, so
  // each run is first held to the road it was meant to take.
  EXPECT_NE(compiled.find("started 1 compiled 1"), std::string::npos) << p.what << " ran compiled lines";
  EXPECT_NE(general.find("started 1 compiled 0"), std::string::npos) << p.what;
  // The mark differs by design and is made the same before the strings are compared; 10 is the
  // length of the words and digit being replaced.
  compiled.replace(compiled.find("compiled 1"), 10, "compiled 0");
  if (p.toTheStackLimit) {
    for (std::string* seen : {&compiled, &general}) {
      // Cuts from the label of the line count up to the next label, in both strings. The error,
      // the registers and the variables stay in the comparison even for programs that run out of
      // stack.
      const size_t at = seen->find(" lines to the check ");
      seen->erase(at, seen->find(" registers") - at);
    }
  }
  EXPECT_EQ(compiled, general) << p.what;
}

TEST_F(CompiledForm, EveryProgramLeavesWhatTheGeneralStepsLeave) {
  // The second pass writes the code to the file as well, which takes the other way of lending code
  // that Install describes, so both ways are held to the same results.
  for (const bool written : {false, true}) {
    for (const Program& p : kPrograms) {
      Install(p, written);
      CompareBothWays(*this, p);
    }
  }
}

// The same programs each run twice in one process: the second run finds the compiled lines made,
// with slots bound to the first run's locals, which are gone.
TEST_F(CompiledForm, ASecondRunOverNewLocalsLeavesWhatTheFirstLeft) {
  for (const Program& p : kPrograms) {
    // Programs that need arrays or typed variables are left out because those are made by RunSeen,
    // which this test does not use. A program that stops the process is left out because its
    // second run could not start normally.
    if (p.arrays || p.typed || p.stopsTheProcess) continue;
    Install(p);
    std::string first, second;
    RunInProcess([&](LanguageTask* task) {
      unsigned char name[32];
      CStringToPString(p.methods.front().name, name);
      bool started = false;
      // Between the runs just the pending error is cleared. The process variables stay, so the
      // second run starts over the values and entries that the first one left.
      for (std::string* seen : {&first, &second}) {
        RunMethodByName(name, &started);
        *seen = "error " + std::to_string(PendingRuntimeError());
        // Taken into the string before it is cleared; left pending, the error of a failing program
        // would still be there when its second run starts.
        PendingRuntimeError() = 0;
        VQ9Variables* table = task->processVariables;
        for (int32_t i = 1; table && i <= table->Count(); ++i) {
          // The stamp is cut out of each entry, so two runs that differ in stamps alone count as
          // equal; kind, marker, flags and value are still compared.
          const std::string entry = EntrySeen(table->EntryAt(i));
          *seen += "\n" + entry.substr(0, entry.find(" stamp")) + entry.substr(entry.find(" marker"));
        }
      }
    });
    EXPECT_EQ(second, first) << p.what;
  }
}

// A plug-in routine halving a real (kind 3: an 8-byte double each way), called from a compiled
// callee's line: the plug-in's road is the general one either way.
PluginRoutineEntry gHalf{};
// Routines are numbered from 1 and there is one, so another index answers null.
const PluginRoutineEntry* HalfEntry(int16_t index) { return index == 1 ? &gHalf : nullptr; }
// blocks[0] points at the first parameter's 8 bytes and result at room for the answer. Both are
// copied with memcpy, which asks nothing of their alignment or declared type.
void CallHalf(int16_t, void** blocks, int16_t, void* result) {
  double x;
  std::memcpy(&x, blocks[0], 8);
  const double half = x / 2;
  std::memcpy(result, &half, 8);
}

TEST_F(CompiledForm, PluginCallsFromCompiledCalleesLeaveWhatTheGeneralStepsLeave) {
  // Five bytes: the length and the four letters. The hex escape ends before the H, which is not a
  // hex digit.
  std::memcpy(gHalf.name, "\x04Half", 5);
  gHalf.plugin = 1;
  gHalf.routine = 1;
  gHalf.paramCount = 1;
  gHalf.resultKind = 3;
  gHalf.paramKinds[0] = 3;
  // The hooks are shared by the whole test program, so the ones in place are kept and put back at
  // the end of the test.
  const PluginServices saved = Installed<PluginServices>();
  InstallHook<PluginServices>(PluginServices{
      .routineCount = [] { return int16_t(1); },
      .routineAt = HalfEntry,
      .pluginCount = [] { return int16_t(1); },
      .pluginAt =
          [](int16_t) {
            return PluginRoutines{1, 0, 1, 1};
          },
      .moduleCount = [] { return int16_t(1); },
      .moduleId = [](int16_t) { return int16_t(0); },
      .callPluginEntry = CallHalf,
      .hidesMethodCode = [](int16_t) { return false; },
  });
  // The plug-in is called from the line of Halves and not from the loop itself, so the call
  // happens while a compiled caller is waiting for its callee.
  const Program p{"plug-in calls in a compiled callee",
                  {{"CallsPlugin", {"s:=0", "For ($i;1;300)", "$r:=M:Halves($i)", "s:=s+$r", "End for"}},
                   {"Halves", {"$0:=P:Half($1)+1"}}}};
  Install(p);
  CompareBothWays(*this, p);
  // Two equal runs could both be wrong, so one more run is held to a number worked out by hand:
  // the halves of 1 to 300 add up to 22575, and 300 times one makes 22875.
  const std::string seen = RunSeen(p, true);
  EXPECT_NE(seen.find("error 0 "), std::string::npos) << seen;
  EXPECT_NE(seen.find("22875"), std::string::npos) << "s, the sum of each half plus one: " << seen;
  InstallHook<PluginServices>(saved);
}

// A recursion through compiled calls stops at the stack's limit, as the general steps stop it, no
// sooner than they do: a frame the compiled calls add per level shows as a shallower limit.
TEST_F(CompiledForm, ACompiledRecursionGoesAsDeepAsTheGeneralSteps) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's frames are not the build's";
#endif
  // Each level stores its own number in d before it calls the next, so after the error d tells how
  // deep the recursion went. Both starts pass 1 and each deeper call adds 1. In DeepPair the
  // second call passes 0 but comes after the first, which has already run into the limit.
  const std::vector<Program> kRecursions = {
      {"a call line", {{"Deep", {"d:=0", "r:=M:Down(1)"}}, {"Down", {"d:=$1", "$0:=M:Down($1+1)"}}}},
      {"a parameter of two calls", {{"DeepPair", {"d:=0", "r:=M:Both(1)"}}, {"Both", {"d:=$1", "$0:=M:Both($1+1)+M:Both(0)"}}}},
  };
  for (const Program& p : kRecursions) {
    Install(p);
    // Indexed by the compiled flag: 0 holds the depth of the general steps and 1 that of the
    // compiled calls.
    int depth[2] = {0, 0};
    for (bool compiled : {false, true}) {
      const std::string seen = RunSeen(p, compiled);
      EXPECT_NE(seen.find("error -9996 "), std::string::npos) << p.what << ": " << seen;
      const size_t at = seen.find("\nd tag ");
      ASSERT_NE(at, std::string::npos) << seen;
      // Takes the line of d without its newline. When d is the last variable there is no further
      // newline, and the length worked out from npos is so large that substr goes to the end of
      // the string.
      const std::string line = seen.substr(at + 1, seen.find('\n', at + 1) - at - 1);
      depth[compiled] = std::atoi(line.substr(line.rfind(' ') + 1).c_str());
    }
    // A limit reached after a few levels would make the comparison below meaningless, since the
    // allowance of a twentieth would round down to 0.
    EXPECT_GT(depth[0], 20) << p.what;
    // The compiled run may fall short by a twentieth of the general depth: with 200 general
    // levels, 190 compiled ones still pass and 189 do not. Going deeper is accepted.
    EXPECT_GE(depth[1] + depth[0] / 20, depth[0]) << p.what << ": compiled " << depth[1] << " levels, general " << depth[0];
  }
}

// A plug-in procedure that gives the method Step new lines, as a new version of it sent by the
// server replaces it while a loop calls it.
CompiledForm* gChanging = nullptr;
PluginRoutineEntry gChange{};
const PluginRoutineEntry* ChangeEntry(int16_t index) { return index == 1 ? &gChange : nullptr; }
// The plug-in entry is a plain function and receives no context of the test, so it finds the
// fixture through gChanging, which ChangePlugin sets.
void CallChange(int16_t, void**, int16_t, void*) { gChanging->ChangeStep(); }

// The plug-in procedure Change installed while it lives.
struct ChangePlugin {
  // One ChangePlugin at a time: gChange and gChanging are single globals. The object has to live
  // as long as the programs that call P:Change run.
  explicit ChangePlugin(CompiledForm* form) {
    // The literal is split because C is a hex digit: written in one piece, the escape would take
    // it in and the name would lose its first letter.
    std::memcpy(gChange.name, "\x06" "Change", 7);
    gChange.plugin = 1;
    gChange.routine = 1;
    // No parameters and no result, so the programs use it as a line of its own, P:Change, and not
    // inside an expression.
    gChange.paramCount = 0;
    gChange.resultKind = 0;
    gChanging = form;
    InstallHook<PluginServices>(PluginServices{
        .routineCount = [] { return int16_t(1); },
        .routineAt = ChangeEntry,
        .pluginCount = [] { return int16_t(1); },
        .pluginAt = [](int16_t) { return PluginRoutines{1, 0, 1, 1}; },
        .moduleCount = [] { return int16_t(1); },
        .moduleId = [](int16_t) { return int16_t(0); },
        .callPluginEntry = CallChange,
        .hidesMethodCode = [](int16_t) { return false; },
    });
  }
  // Runs at the end of the test even when an assertion has left it early, so later tests do not
  // find the plug-in installed or a pointer to a fixture that is gone.
  ~ChangePlugin() {
    InstallHook<PluginServices>(saved);
    gChanging = nullptr;
  }
  // Initialised before the body of the constructor runs, so it holds the services that were in
  // place and not the ones installed there.
  const PluginServices saved = Installed<PluginServices>();
};

// The value of a process variable in what RunSeen answers.
std::string SeenValue(const std::string& seen, const std::string& name) {
  // The newline before the name and the label after it make the match exact, so asking for s does
  // not find a variable whose name ends in s. The answer is the last word of the line; for a text
  // with spaces that is just its last word, and for an absent variable it is the word missing.
  const size_t at = seen.find("\n" + name + " tag ");
  if (at == std::string::npos) return "missing";
  const std::string line = seen.substr(at + 1, seen.find('\n', at + 1) - at - 1);
  return line.substr(line.rfind(' ') + 1);
}

TEST_F(CompiledForm, AMethodChangedBetweenTwoCallsRunsItsNewLinesAtTheNextCall) {
  ChangePlugin change(this);
  // The call alone and in a parameter's pair of calls, changed by a callee in the batch half way
  // through the loop; then in a loop of one call line changed between two of its batches.
  const Program p{"a method changed between two calls",
                  {{"Changes", {"s:=0", "u:=0", "For ($i;1;300)", "$r:=M:Step($i)", "s:=s+$r", "u:=u+M:Twice($i)",
                                "$z:=M:Changer($i)", "End for", "For ($k;1;300)", "w:=M:Step($k)",
                                "If ($k=100)", "P:Change", "End if", "End for"}},
                   {"Step", {"$0:=$1+1"}},
                   {"Twice", {"$0:=M:Step($1)+M:Step(0)"}},
                   {"Changer", {"If ($1=150)", "P:Change", "End if", "$0:=0"}}}};
  // Four runs: general and compiled with code added as handles, then the same two with the code
  // written to the file as well. The expected numbers are fixed, so a mistake shared by both roads
  // is found too.
  for (int run = 0; run < 4; ++run) {
    const bool compiled = run % 2 == 1;
    // Installed again for each run, because the run before has changed Step; this brings back its
    // first lines and the count of changes.
    Install(p, run >= 2);
    const std::string seen = RunSeen(p, compiled);
    EXPECT_NE(seen.find("error 0 "), std::string::npos) << seen;
    auto value = [&](const std::string& name) { return SeenValue(seen, name); };
    // 1 to 150 plus one each, then 151 to 300 plus a thousand each.
    EXPECT_EQ(value("s"), "195300") << compiled;
    // (i + 1) + 1 to 150, then (i + 1000) + 1000, as Twice's two calls see Step.
    EXPECT_EQ(value("u"), "345450") << compiled;
    // The second loop's last call ran the lines of the second change: 300 + 1.
    EXPECT_EQ(value("w"), "301") << compiled;
  }
}

// The method list changed by a callee while loops call a method by its name: the method the name
// now names is found at the next call, by a call line and by a parameter of two calls.
TEST_F(CompiledForm, ANameGivenToAnotherMethodWhileLoopsCallItCallsThatMethodNext) {
  ChangePlugin change(this);
  const Program p{"a name given to another method",
                  {{"Renames", {"s:=0", "u:=0", "For ($i;1;300)", "$r:=M:Step($i)", "s:=s+$r", "u:=u+M:Pair($i)",
                                "If ($i=150)", "P:Change", "End if", "End for"}},
                   {"Step", {"$0:=$1+1"}},
                   {"Pair", {"$0:=M:Step($1)+M:Step(0)"}}}};
  for (int run = 0; run < 4; ++run) {
    const bool compiled = run % 2 == 1;
    Install(p, run >= 2);
    // Here the lines of method 3 stay as they were and its name is given away, while a new method
    // 9, a number the program does not use, becomes Step. A call that held on to the number 3
    // would go on adding 1, and s would end at 45450.
    fChange = [&] {
      AddMethod(3, "Old", {"$0:=$1+1"});
      AddMethod(9, "Step", {"$0:=$1+5000"});
    };
    const std::string seen = RunSeen(p, compiled);
    // Cleared after the run, so that ChangeStep goes back to its own two sets of lines.
    fChange = nullptr;
    EXPECT_NE(seen.find("error 0 "), std::string::npos) << seen;
    // 2 to 151, then 151 to 300 plus 5000 each.
    EXPECT_EQ(SeenValue(seen, "s"), "795300") << compiled;
    // (i + 1) + 1 to 150, then (i + 5000) + 5000.
    EXPECT_EQ(SeenValue(seen, "u"), "1545450") << compiled;
  }
}

// A callee called again and again alone by one call line, which once goes past its straight lines,
// changes its own lines and calls itself: it runs on to its end in the lines it began, while its
// call runs the new ones.
TEST_F(CompiledForm, ACalleeChangingItsOwnLinesWhileItRunsGoesOnInTheLinesItBegan) {
  ChangePlugin change(this);
  // The condition holds in one turn of the first loop. There $0 is 151 when the change is made;
  // the call of Step(0) runs the new line and gives 1000, so $0 becomes 1151. Adding it to s is a
  // line that the new code does not have: were the running call moved to the new lines, s would
  // stay at 11325.
  const std::vector<std::string> step = {"s:=s+$1", "$0:=$1+1", "If ($1=150)", "P:Change", "$0:=$0+M:Step(0)",
                                         "s:=s+$0", "End if"};
  const Program p{"a callee changing its own lines",
                  {{"SelfChanging", {"s:=0", "For ($i;1;300)", "$r:=M:Step($i)", "End for", "r:=$r", "w:=0",
                                     "For ($k;1;300)", "w:=w+M:Step($k)", "End for"}},
                   {"Step", step}}};
  for (bool compiled : {false, true}) {
    Install(p, true);
    const std::string seen = RunSeen(p, compiled);
    EXPECT_NE(seen.find("error 0 "), std::string::npos) << seen;
    // 1 to 150, then 151 + 1000 from the changed lines' call; the new lines add nothing.
    EXPECT_EQ(SeenValue(seen, "s"), "12476") << compiled;
    // After the change each turn of the first loop gets $1 + 1000, and the last one has $i at 300.
    EXPECT_EQ(SeenValue(seen, "r"), "1300") << compiled;
    // The second loop's callee is the changed one: 1 to 300 plus a thousand each.
    EXPECT_EQ(SeenValue(seen, "w"), "345150") << compiled;
  }
}

}  // namespace

namespace {

// Trace mode makes every line a line of the general steps, which show it to the debugger.
TEST_F(CompiledForm, UnderTraceNoLineRunsCompiled) {
  // The program is taken by its place in the table: the for loop adding 1 to 1000, whose sum is
  // 500500. An entry put before it in the table would change what this test runs.
  const Program& loop = kPrograms[1];
  Install(loop);
  std::string traced;
  // Cleared by hand because RunSeen is not used here. The compiled form is left switched on, so it
  // must be trace mode that keeps the count at 0.
  CurrentLanguageCoreState().compiledBatches = 0;
  RunInProcess([&](LanguageTask* task) {
    // Set on the task before the method starts, so its first line already runs under trace, and
    // taken off again before the results are read.
    task->traceMode = 1;
    unsigned char name[32];
    CStringToPString(loop.methods.front().name, name);
    bool started = false;
    RunMethodByName(name, &started);
    task->traceMode = 0;
    traced = "error " + std::to_string(PendingRuntimeError()) + " s=" + Read("s");
  });
  EXPECT_EQ(traced, "error 0 s=500500");
  EXPECT_EQ(CurrentLanguageCoreState().compiledBatches, 0u);
}

}  // namespace
