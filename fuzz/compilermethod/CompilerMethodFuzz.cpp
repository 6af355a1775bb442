// CompilerMethodFuzz: a method's stored code from outside through the compiler library's reader and
// its typing, as a compile reads every 'CCQ9' resource of a structure. The seeds are methods the
// language core's assembler writes: control statements, calls, arrays, texts and mistakes.
#include <map>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartStreams.h"
#include "language/core/SyntaxListAnalyser.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/libraries/compiler/MethodSyntax.h"
#include "toolbox/streams/VPtrStream.h"

// The syntax of the commands is read by the stream layer.
void FuzzStartUp() { StartStreamsForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  return {
      {"loops", AssembleMethod({"$s:=0", "For ($i;1;10)", "While ($s<5)", "$s:=$s+1", "End while", "End for"})},
      {"calls", AssembleMethod({"If ($1<2)", "$0:=$1", "Else", "$0:=M:Fib($1-1)+M:Fib($1-2)", "End if"})},
      {"texts", AssembleMethod({"$t:=\"a\"+\"b\"", "Case of", ":($t=\"ab\")", "result:=1", "End case"})},
      {"arrays", AssembleMethod({"#219($a;3)", "$a{1}:=2.5", "result:=$a{1}"})},
      {"mistakes", AssembleMethod({"If (1", "End while", "$x:=1", "$x:=\"a\"", "~junk"})},
      {"commands", AssembleMethod({"$t:=#3(\"ab\";1)", "#4($t;$n)", "result:=#2(#1($t))", "#5($t;*)"})},
  };
}

namespace {

// A few commands of each parameter kind: values, alternatives, references, an operator and code.
const q9c::CommandShapes& Commands() {
  static const q9c::CommandShapes kCommands = [] {
    static const char kList[] = "ONE: a\nTWO: a|B\nTHREE: a;L;L'\nFOUR: V;L\nFIVE: V;*'\nSIX: Z\n";
    VPtrStream stream(kList, int32_t(sizeof kList - 1));
    stream.OpenReading();
    return q9c::CommandShapes(VMakeSYNT(&stream).Build());
  }();
  return kCommands;
}

}  // namespace

void FuzzOneInput(const uint8_t* data, size_t size) {
  static const std::map<std::string, int16_t> kMethods = {{"fib", 1}, {"main", 2}};
  std::vector<q9c::Method> methods(2);
  methods[0].number = 1;
  methods[0].name = "Fib";
  methods[1].number = 2;
  methods[1].name = "Main";
  const std::vector<uint8_t> resource(data, data + size);
  q9c::ReadMethod(resource, methods[0], kMethods, Commands());
  q9c::ReadMethod(resource, methods[1], kMethods, Commands());
  q9c::InferTypes(methods);
}
