// CommandSyntax: the syntax resource 'SYNT' 0 that says which parameters each built-in command
// takes: a count, one offset per command number, and per command a head (node count, use counter)
// and its nodes, a small graph walked by the command caller. It is read once (from the program's
// resource files, else through the pseudo-resources of the structure) and kept locked.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kSyntaxType = TbFourCC("SYNT");
constexpr TbTypeCode kGrammarType = TbFourCC("GRAM");
constexpr int16_t kNoNode = -1;
constexpr int16_t kUnsetLink = int16_t(0xAAAA);

#pragma pack(push, 2)
struct SyntaxNode {
  uint8_t kind;
  uint8_t zero;
  int16_t alternative;  // tried when this node fails, -1 none
  uint8_t optional;
  uint8_t linkMode;     // 0 to 3: which successor follows
  uint8_t separatorCheck;
  uint8_t zero2;
  int16_t next;
  int16_t otherNext;
};
struct SyntaxEntryHead {
  int16_t nodeCount;
  int16_t useCounter;
};
#pragma pack(pop)
static_assert(sizeof(SyntaxNode) == 12);
static_assert(sizeof(SyntaxEntryHead) == 4);

// Node kinds.
enum : uint8_t {
  kSyntaxEnd = 0,
  kSyntaxNumber = 1,
  kSyntaxReal = 2,
  kSyntaxTextOrString = 3,
  kSyntaxText = 4,
  kSyntaxDate = 5,
  kSyntaxBoolean = 6,
  kSyntaxTime = 7,
  kSyntaxPointer = 8,
  kSyntaxAnyValue = 9,
  kSyntaxDefinedValue = 10,
  kSyntaxVariable = 11,
  kSyntaxFieldOnly = 12,
  kSyntaxVariableOrField = 13,
  kSyntaxFieldOrTable = 14,
  kSyntaxTable = 15,
  kSyntaxParameter = 16,
  kSyntaxAnyField = 17,
  kSyntaxVariableFieldOrParameter = 18,
  kSyntaxVariableOrParameter = 19,
  kSyntaxFirstOperator = 20,
  kSyntaxLastOperator = 30,
  kSyntaxCode = 31,
};

// The syntax resource, loaded on first use; null when there is none.
TbHandle CommandSyntaxResource();
// The entry of a command with its nodes, when the resource holds it whole; null otherwise.
SyntaxEntryHead* FindSyntaxEntry(int16_t command);
inline SyntaxNode* EntryNode(SyntaxEntryHead* head, int16_t node) {
  return reinterpret_cast<SyntaxNode*>(reinterpret_cast<char*>(head) + sizeof(SyntaxEntryHead)) + (node - 1);
}
