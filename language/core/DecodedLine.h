// DecodedLine: a line's tokens read once into items, for the lines of the shapes that make up the
// loops of real methods: an expression of variables, constants, method parameters, parenthesised
// expressions and project-method calls, evaluated as a condition or assigned to a variable or a
// method parameter, and a project-method call as a statement. The items keep what reading the tokens
// again would give (the constants' values, where each token starts, where an operand's errors are
// reported) and a binding of each variable to its entry. A line of any other shape is not decoded:
// it runs from its tokens. The runner decodes a line the first time it runs it and keeps the form as
// long as it keeps the line locked; the evaluation (DecodedEvaluator) does what the evaluator does
// with the tokens.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "language/core/CommandCaller.h"
#include "language/core/MethodLookup.h"
#include "language/core/VQ9Variables.h"
#include "toolbox/values/LangValue.h"

enum class DecodedItemKind : uint8_t {
  kOperator,
  kVariable,
  kConstant,        // a value read once
  kTextConstant,    // made a text again at every evaluation
  kParameter,
  kGroup,           // a parenthesised expression: the items that follow
  kMethod,          // a project-method call: its arguments follow
  kArgument,        // heads the items of one argument
  kCommand,         // a command whose syntax takes values alone: its arguments follow
};

struct DecodedItem {
  DecodedItemKind kind;
  uint8_t code = 0;            // operator: its code; variable: its scope
  int16_t position = 0;        // where the item's token starts
  int16_t appliedAt = 0;       // where the last token read starts when the operand is applied
  int16_t after = 0;           // the position after the item's own token
  int16_t number = 0;          // parameter: its number; method, command: its argument count
  int32_t span = 0;            // group, method, argument: the items that follow and belong to it
  const uint8_t* token = nullptr;  // variable and text constant: the token; method: its name token
  int16_t command = 0;         // command: its number as the token gives it
  // A local's text may be read without a copy (see DecodedEvaluator); an argument: it is one
  // variable whose text is lent to a command that only reads its texts.
  bool borrows = false;
  bool pairOfNumbers = true;   // group, argument: may be one number or two around an operator (until found not)
  VariableBinding binding;
  LangStoredValue value{};     // constant: the value
  MethodSite site;
  StraightSyntaxNote syntax;   // command: what its calls learnt of its syntax
};

// A variable, a constant or a parameter: read where it lies, with no evaluation of its own.
inline bool IsPlainOperand(const DecodedItem& item) {
  return item.kind == DecodedItemKind::kVariable || item.kind == DecodedItemKind::kConstant ||
         item.kind == DecodedItemKind::kParameter;
}

enum class DecodedShape : uint8_t {
  kExpression,         // a condition: the value of the items
  kAssignVariable,     // target := items
  kAssignParameter,    // $n := items
  kCallMethod,         // a project-method call alone
  kAssignElement,      // variable{index} := items: the target is read from its tokens at each run,
                       // unless its index is one variable or number (plainElement)
};

struct DecodedLine {
  DecodedShape shape = DecodedShape::kExpression;
  uint8_t scope = 0;        // kAssignVariable: the target's scope
  int16_t number = 0;       // kAssignParameter: the parameter
  int16_t endAt = 0;        // where the token that ends the line's expression starts
  unsigned char name[32] = {0};  // kAssignVariable: the target's name, cut to 31 characters
  VariableBinding binding;  // kAssignVariable: the target's entry
  // The value's items start after the parentheses around the whole value, where there are some:
  // the value of a parenthesised expression that is all of an expression is the expression's.
  int32_t valueStart = 0;
  // The value is two variables, constants or parameters around an operator (DecodedEvaluator),
  // until they are found to be other than two long integers.
  bool plainPair = false;
  // The value is one variable, constant or parameter, until it is found to be other than a number.
  bool plainOne = false;
  // kAssignElement: the index is the one item below, the target variable is name and scope, found
  // through binding.
  bool plainElement = false;
  DecodedItem index{DecodedItemKind::kConstant};
  std::vector<DecodedItem> items;
};

// A constant item's number read into a record of tag, marker, longValue and real: false for a
// constant of another kind than a long integer or a real.
template <class Number>
inline bool ReadConstantNumber(const DecodedItem& item, Number& number) {
  number.tag = item.value.bytes[0];
  number.marker = item.value.bytes[1];
  if (number.tag == kLangLong) std::memcpy(&number.longValue, item.value.bytes + 2, sizeof number.longValue);
  else if (number.tag == kLangReal) std::memcpy(&number.real, item.value.bytes + 2, sizeof number.real);
  else return false;
  return true;
}

// The decoded form of a line's token data, or null when the line has another shape. statement: the
// line runs as a statement (else it is evaluated as a value).
std::unique_ptr<DecodedLine> DecodeLine(const uint8_t* tokens, int16_t end, bool statement);
