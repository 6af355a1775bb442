// MethodSyntax: the compiler library's reading of the structure's methods. Each method's stored
// tokenised lines become statements and expressions (the language combines operands left to right,
// without precedence), the types of its locals and parameters are inferred over every method of the
// structure, and what does not hold (unbalanced control statements, untokenised text, a variable
// used with two types, an unknown method) becomes an error at its line. A method that uses a part of
// the language the native code does not serve is kept for the interpreter, with the reason.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/libraries/compiler/CommandShapes.h"

namespace q9c {

enum class Ty : uint8_t { kUnknown, kBoolean, kLong, kReal, kText, kValue, kRealArray, kLongArray };

struct Expr {
  enum Kind : uint8_t {
    kConstant, kLocal, kParameter, kProcess, kInterprocess, kElement, kCall, kBinary, kNegate, kCommand
  };
  Kind kind = kConstant;
  uint8_t op = 0;
  Ty constant = Ty::kUnknown;  // kConstant: kReal, kLong or kText
  double real = 0;
  int32_t longValue = 0;
  std::string text;  // a text constant, or a variable's or method's name
  int16_t number = 0;  // parameter number; called method; command
  std::vector<Expr> kids;  // binary: two; negate: one; element: the index; call, command: the arguments
  std::vector<ParamShape> shapes;  // command: how each argument is passed
  Ty ty = Ty::kUnknown;
};

struct Stmt {
  enum Kind : uint8_t { kAssign, kCall, kIf, kWhile, kRepeat, kFor, kCase, kDeclare, kTypes, kRunLine, kNothing };
  Kind kind = kNothing;
  int16_t line = 0;  // 1-based
  Expr target, value;  // kAssign; kCall: value; conditions of kIf, kWhile, kRepeat
  std::vector<Stmt> body, otherwise;
  std::vector<std::pair<Expr, std::vector<Stmt>>> branches;  // kCase
  Expr start, end, step;  // kFor: target is the counter
  bool hasStep = false;
  int16_t command = 0;  // kDeclare
  // kTypes: the variables and parameters a declaration command gives its type (their empty value);
  // kRunLine: the locals the line names, lent to the interpreter for the line.
  Ty declared = Ty::kUnknown;
  std::vector<Expr> declaredItems;
};

struct Problem {
  int16_t line;
  std::string message;
  bool isError;
};

struct Method {
  int16_t number = 0;
  std::string name;
  std::vector<Stmt> body;
  bool native = true;
  std::string keptBecause;  // why it stays with the interpreter
  int16_t keptAt = 0;
  std::map<std::string, Ty> locals;
  std::vector<Ty> params;  // 0 the result, then $1...
  std::vector<Problem> problems;
  // Types fixed by declarations: of this method's variables and parameters, and of other methods'
  // parameters declared here (method number, parameter, type).
  std::map<std::string, Ty> declaredLocals;
  std::map<int16_t, Ty> declaredParams;
  std::vector<std::tuple<int16_t, int16_t, Ty>> declaresOfOthers;
};

// The method list resource's entry size and its number's offset.
constexpr int32_t kMethodEntrySize = 44;
constexpr int32_t kMethodNumberOffset = 32;

// The statements of a stored 'CCQ9' resource. Problems of structure go to the method. Commands are
// called from the native code where the shapes serve their parameters, else run as interpreted lines.
void ReadMethod(const std::vector<uint8_t>& resource, Method& method, const std::map<std::string, int16_t>& methods,
                const CommandShapes& commands);
// Types over every method, to a fixed point; conflicts become errors.
void InferTypes(std::vector<Method>& methods);
const char* TypeName(Ty t);
inline bool IsNumber(Ty t) { return t == Ty::kLong || t == Ty::kReal; }
// How a type is held by the native code.
inline bool HeldAsValue(Ty t) { return t == Ty::kText || t == Ty::kValue || t == Ty::kRealArray || t == Ty::kLongArray || t == Ty::kUnknown; }

}  // namespace q9c
