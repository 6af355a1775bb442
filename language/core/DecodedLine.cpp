// The decoder reads the tokens as the evaluator does (a control keyword is passed over wherever it
// stands, a comment inside an expression is nothing) and gives up at the first token the decoded
// form has no item for: element and character indexes, pointers, commands that take references,
// operators or code (or call methods in their arguments), fields, plug-ins, computed names, named constants, damaged or untokenised code, an assignment inside an expression.
// Each expression must end where the evaluator would let its caller go on in the same way: a
// parenthesised one at its closing parenthesis, an argument at a separator or the closing one, the
// value of a statement at the end of the line. Each parenthesis nests one call of the decoder: when
// the process's stack runs short it gives up too, and the evaluator, which checks the same stack
// before every level, answers that the stack is full.
#include "language/core/DecodedLine.h"

#include "language/core/CommandCaller.h"
#include "language/core/CommandDispatch.h"
#include "language/core/EvalCursor.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"

namespace {

constexpr uint8_t kUndecodable = 0xFF;

struct TokenWalk {
  const uint8_t* tokens;
  int16_t end;
  int16_t position = 0;
  int16_t tokenStart = 0;

  const uint8_t* Next() {
    const uint8_t* t;
    do {
      tokenStart = position;
      t = ReadTokenFast(tokens, end, &position);
    } while (IsControlKeyword(t[0]));
    return t;
  }
  const uint8_t* Peek() const {
    int16_t p = position;
    const uint8_t* t;
    do {
      t = ReadTokenFast(tokens, end, &p);
    } while (IsControlKeyword(t[0]));
    return t;
  }
  // The token at the position as it stands, a control keyword included.
  const uint8_t* Raw(int16_t* at) const {
    int16_t p = *at;
    const uint8_t* t = ReadTokenFast(tokens, end, &p);
    *at = p;
    return t;
  }
};

bool IsTerminatorKind(uint8_t kind) {
  return kind == kTokenClose || kind == kTokenSeparator || kind == kTokenEndOfLine || kind == kTokenCloseIndex ||
         kind == kTokenCloseChar;
}

DecodedItem Item(DecodedItemKind kind, int16_t at) {
  DecodedItem item;
  item.kind = kind;
  item.position = at;
  item.appliedAt = at;
  return item;
}

uint8_t DecodeExpression(TokenWalk& walk, std::vector<DecodedItem>& items);

// A project-method call: the method's item, then one argument item heading the items of each argument.
bool DecodeCall(TokenWalk& walk, const uint8_t* token, std::vector<DecodedItem>& items) {
  size_t head = items.size();
  DecodedItem call = Item(DecodedItemKind::kMethod, walk.tokenStart);
  call.token = token;
  call.after = walk.position;
  items.push_back(call);
  if (walk.Peek()[0] == kTokenOpen) {
    walk.Next();
    if (walk.Peek()[0] == kTokenClose) {
      walk.Next();
    } else {
      for (;;) {
        size_t argument = items.size();
        items.push_back(Item(DecodedItemKind::kArgument, walk.position));
        uint8_t ending = DecodeExpression(walk, items);
        items[argument].span = int32_t(items.size() - argument - 1);
        ++items[head].number;
        if (ending == kTokenClose) break;
        if (ending != kTokenSeparator) return false;
      }
    }
  }
  items[head].span = int32_t(items.size() - head - 1);
  items[head].appliedAt = walk.tokenStart;
  return true;
}

// A command whose syntax takes values alone, called with its arguments in parentheses: the command's
// item, then one argument item heading the items of each. An argument's item is applied where its
// terminator starts and goes on after it, as the parse of the tokens leaves its cursor there.
bool DecodeCommand(TokenWalk& walk, const uint8_t* token, std::vector<DecodedItem>& items) {
  const int16_t command = TokenWord(token, 2);
  const int16_t number = command < 0 ? int16_t(-command) : command;
  if (!CommandTakesValuesOnly(number) || walk.Peek()[0] != kTokenOpen) return false;
  size_t head = items.size();
  DecodedItem call = Item(DecodedItemKind::kCommand, walk.tokenStart);
  call.command = command;
  walk.Next();
  call.after = walk.position;
  items.push_back(call);
  if (walk.Peek()[0] == kTokenClose) return false;
  const bool lends = CommandReadsTextsOnly(number);
  for (;;) {
    size_t argument = items.size();
    items.push_back(Item(DecodedItemKind::kArgument, walk.position));
    uint8_t ending = DecodeExpression(walk, items);
    if (ending != kTokenClose && ending != kTokenSeparator) return false;
    DecodedItem& a = items[argument];
    a.span = int32_t(items.size() - argument - 1);
    a.appliedAt = walk.tokenStart;
    a.after = walk.position;
    const DecodedItem* first = items.data() + argument + 1;
    a.borrows = lends && a.span == 1 && first->kind == DecodedItemKind::kVariable && first->code != kScopeInterprocess;
    for (const DecodedItem* i = first; i < items.data() + items.size(); ++i) {
      if (i->kind == DecodedItemKind::kMethod) return false;
    }
    ++items[head].number;
    if (ending == kTokenClose) break;
  }
  items[head].span = int32_t(items.size() - head - 1);
  items[head].appliedAt = walk.tokenStart;
  return true;
}

// The items of one expression up to its terminator: the terminator's kind, kUndecodable when the
// expression holds a token the decoded form does not take.
uint8_t DecodeExpression(TokenWalk& walk, std::vector<DecodedItem>& items) {
  const LanguageTask* task = CurrentLanguageTask();
  if (LanguageStackLeft(task) < kExpressionStackNeed - task->stackReserve) return kUndecodable;
  for (;;) {
    const uint8_t* t = walk.Next();
    const int16_t at = walk.tokenStart;
    if (IsTerminatorKind(t[0])) return t[0];
    switch (t[0]) {
      case kTokenOperator: {
        DecodedItem item = Item(DecodedItemKind::kOperator, at);
        item.code = t[2];
        items.push_back(item);
        break;
      }
      case kTokenConstant: {
        DecodedItem item = Item(t[2] == kConstantString ? DecodedItemKind::kTextConstant : DecodedItemKind::kConstant, at);
        if (t[2] == kConstantString) {
          item.token = t;
        } else {
          LangValue value;
          ConstantOperand(t, value);
          WriteStoredValue(value, &item.value);
        }
        items.push_back(item);
        break;
      }
      case kTokenProcessVariable:
      case kTokenInterprocessVariable:
      case kTokenLocalVariable: {
        if (t[2] == 0) return kUndecodable;
        DecodedItem item = Item(DecodedItemKind::kVariable, at);
        item.code = ScopeOfVariableToken(t[0]);
        item.token = t;
        items.push_back(item);
        break;
      }
      case kTokenParameter: {
        DecodedItem item = Item(DecodedItemKind::kParameter, at);
        item.number = TokenWord(t, 2);
        if (item.number == -1) return kUndecodable;
        items.push_back(item);
        break;
      }
      case kTokenOpen: {
        size_t head = items.size();
        items.push_back(Item(DecodedItemKind::kGroup, at));
        if (DecodeExpression(walk, items) != kTokenClose) return kUndecodable;
        items[head].span = int32_t(items.size() - head - 1);
        items[head].appliedAt = walk.tokenStart;
        break;
      }
      case kTokenMethod:
        if (!DecodeCall(walk, t, items)) return kUndecodable;
        break;
      case kTokenCommand:
        if (!DecodeCommand(walk, t, items)) return kUndecodable;
        break;
      case kTokenComment: break;
      default: return kUndecodable;
    }
  }
}

// The texts of locals may be read without copies in an expression that calls no method and no
// command: nothing else runs while such a value is held, and no other process reaches the running
// call's locals.
void MarkBorrowedTexts(std::vector<DecodedItem>& items) {
  for (const DecodedItem& item : items) {
    if (item.kind == DecodedItemKind::kMethod || item.kind == DecodedItemKind::kCommand) return;
  }
  for (DecodedItem& item : items) item.borrows = item.kind == DecodedItemKind::kVariable && item.code == kScopeLocal;
}

void FindPlainValue(DecodedLine& line) {
  const std::vector<DecodedItem>& items = line.items;
  const int32_t count = int32_t(items.size());
  if (count > 1 && items[0].kind == DecodedItemKind::kGroup && items[0].span == count - 1) line.valueStart = 1;
  const DecodedItem* value = items.data() + line.valueStart;
  line.plainPair = count - line.valueStart == 3 && IsPlainOperand(value[0]) &&
                   value[1].kind == DecodedItemKind::kOperator && IsPlainOperand(value[2]);
  line.plainOne = count - line.valueStart == 1 && IsPlainOperand(value[0]);
}

// The value expression of a statement, from the walk's position to the end of the line, after which
// the statement executor finds the end of the line too.
bool DecodeStatementValue(TokenWalk& walk, DecodedLine& line) {
  if (DecodeExpression(walk, line.items) != kTokenEndOfLine) return false;
  line.endAt = walk.tokenStart;
  return walk.Peek()[0] == kTokenEndOfLine;
}

// variable{index} where the index is one variable or one number: the target kept with its index.
void DecodePlainElement(const TokenWalk& walk, int16_t afterName, const uint8_t* name, DecodedLine& line) {
  int16_t p = afterName;
  walk.Raw(&p);  // the opening brace
  const int16_t at = p;
  const uint8_t* t = walk.Raw(&p);
  if (walk.Raw(&p)[0] != kTokenCloseIndex) return;
  DecodedItem index = Item(DecodedItemKind::kConstant, at);
  if (IsVariableToken(t[0]) && t[2] != 0) {
    index.kind = DecodedItemKind::kVariable;
    index.code = ScopeOfVariableToken(t[0]);
    index.token = t;
  } else if (t[0] == kTokenConstant && t[2] != kConstantString) {
    LangValue value;
    ConstantOperand(t, value);
    WriteStoredValue(value, &index.value);
  } else {
    return;
  }
  line.index = index;
  line.scope = ScopeOfVariableToken(name[0]);
  TokenName(name, line.name);
  line.plainElement = true;
}

bool DecodeStatement(TokenWalk& walk, DecodedLine& line) {
  int16_t at = 0;
  const uint8_t* first = walk.Raw(&at);
  int16_t second = at;
  const bool assigned = walk.Raw(&second)[0] == kTokenAssign;
  if (IsVariableToken(first[0]) && assigned) {
    if (first[2] == 0) return false;
    line.shape = DecodedShape::kAssignVariable;
    line.scope = ScopeOfVariableToken(first[0]);
    TokenName(first, line.name);
    walk.position = second;
    return DecodeStatementValue(walk, line);
  }
  // An element of a variable, its index of variables, constants, parameters and operators (which
  // the target's parse may read again without a side effect), then the value.
  int16_t after = at;
  if (IsVariableToken(first[0]) && first[2] != 0 && walk.Raw(&after)[0] == kTokenOpenIndex) {
    int16_t depth = 0;
    for (;;) {
      const uint8_t* t = walk.Raw(&after);
      if (t[0] == kTokenCloseIndex && depth == 0) break;
      switch (t[0]) {
        case kTokenProcessVariable:
        case kTokenInterprocessVariable:
        case kTokenLocalVariable:
          if (t[2] == 0) return false;
          break;
        case kTokenConstant:
        case kTokenParameter:
        case kTokenOperator: break;
        case kTokenOpen: ++depth; break;
        case kTokenClose:
          if (--depth < 0) return false;
          break;
        default: return false;
      }
    }
    if (walk.Raw(&after)[0] != kTokenAssign) return false;
    line.shape = DecodedShape::kAssignElement;
    walk.position = after;
    if (!DecodeStatementValue(walk, line)) return false;
    for (const DecodedItem& item : line.items) {
      if (item.kind == DecodedItemKind::kMethod || item.kind == DecodedItemKind::kCommand) return false;
    }
    DecodePlainElement(walk, at, first, line);
    return true;
  }
  if (first[0] == kTokenParameter && assigned) {
    line.shape = DecodedShape::kAssignParameter;
    line.number = TokenWord(first, 2);
    if (line.number == -1) return false;
    walk.position = second;
    return DecodeStatementValue(walk, line);
  }
  // A call alone, whose arguments call no method: its result is dropped (it could only begin a
  // target as a pointer before an arrow).
  if (first[0] == kTokenMethod) {
    line.shape = DecodedShape::kCallMethod;
    walk.Next();
    if (!DecodeCall(walk, first, line.items)) return false;
    for (size_t i = 1; i < line.items.size(); ++i) {
      const DecodedItemKind kind = line.items[i].kind;
      if (kind == DecodedItemKind::kMethod || kind == DecodedItemKind::kCommand) return false;
    }
    line.endAt = walk.tokenStart;
    return walk.Peek()[0] == kTokenEndOfLine;
  }
  return false;
}

}  // namespace

std::unique_ptr<DecodedLine> DecodeLine(const uint8_t* tokens, int16_t end, bool statement) {
  if (!tokens || end <= 0) return nullptr;
  auto line = std::make_unique<DecodedLine>();
  TokenWalk walk{tokens, end};
  if (statement) {
    if (!DecodeStatement(walk, *line)) return nullptr;
  } else {
    line->shape = DecodedShape::kExpression;
    if (DecodeExpression(walk, line->items) == kUndecodable) return nullptr;
    line->endAt = walk.tokenStart;
  }
  MarkBorrowedTexts(line->items);
  if (line->shape != DecodedShape::kCallMethod) FindPlainValue(*line);
  return line;
}
