// CommandShapes: which parameters of a built-in command are values, references or code, read from
// the commands' syntax resource the interpreter parses its calls by. For a call of a given number of
// arguments (each a plain variable, a constant or another expression) the walk the interpreter would
// make over the command's syntax graph is run ahead over every way the values can fit; a call whose
// parameters come out the same way on every walk is served by the native code, each value parameter
// with the kinds its value is tried against in the interpreter's order. A call that takes code or an
// operator sign, or whose parameters depend on more than the values' kinds, is not served.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace q9c {

// What an argument is, as far as the syntax walk can tell apart before the values exist.
enum class ArgForm : uint8_t { kVariable, kConstant, kParameter, kOther };

enum class ParamClass : uint8_t { kValue, kReference };

struct ParamShape {
  ParamClass kind = ParamClass::kValue;
  // A value: the syntax kinds it is tried against, the first in the lowest byte, 0 after the last.
  uint32_t valueKinds = 0;
};

class CommandShapes {
 public:
  CommandShapes() = default;
  // The resource as the program keeps it: a count, one offset per command, each entry a head and
  // its nodes. A damaged resource serves no command.
  explicit CommandShapes(std::vector<uint8_t> syntax) : fSyntax(std::move(syntax)) {}

  bool Empty() const { return fSyntax.empty(); }
  // The parameters of a call with these arguments (none: a call without parentheses); false with
  // the reason when the native code does not serve it.
  bool Shape(int16_t command, const std::vector<ArgForm>& forms, bool parenthesised, std::vector<ParamShape>& out,
             std::string* why) const;

 private:
  struct Node {
    uint8_t kind;
    int16_t alternative;
    uint8_t optional;
    uint8_t linkMode;
    int16_t next;
    int16_t otherNext;
  };
  bool Nodes(int16_t command, std::vector<Node>& nodes) const;

  std::vector<uint8_t> fSyntax;
};

}  // namespace q9c
