// MethodSyntax: the tokens of a stored method read into statements, and the types of the
// structure's variables found. The token layouts are those of the stored code: a kind byte, a free
// byte, then the token's data, each token of even size.
#include "platform/libraries/compiler/MethodSyntax.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace q9c {

namespace {

// A local variable as the user writes it: its name after the local prefix.
std::string LocalName(const std::string& stored) { return !stored.empty() && stored[0] == '$' ? stored : "$" + stored; }


// The kind is a token's first byte. Two values without a name matter to the code below: 8 ends a
// statement as a comment does (AtEnd), and 10 is refused as damaged, like a kind above kLastKind.
// A new kind needs its size in TokenSize and a higher kLastKind.
enum : uint8_t {
  kOperator = 0, kCommand = 1, kConstant = 2, kField = 3, kOpen = 4, kClose = 5, kSeparator = 6, kAssign = 7,
  kProcessVariable = 9, kMethodName = 11, kParameter = 13, kWhile = 14, kEndWhile = 15, kIf = 16, kElse = 17,
  kEndIf = 18, kCaseOf = 19, kCaseBranch = 20, kEndCase = 21, kPlugin = 22, kComment = 23, kOpenIndex = 24,
  kCloseIndex = 25, kLocal = 26, kUntokenised = 27, kFor = 29, kEndFor = 30, kRepeat = 31, kUntil = 32,
  kArrow = 28, kOpenChar = 33, kInterprocess = 35, kNamedConstant = 36, kLastKind = 36,
};
// The command that designates through a method's result: its references are the interpreter's.
constexpr int16_t kCommandReachingThroughMethod = 70;
// The constant kinds stand in byte 2 of a kConstant token and decide its size. Operand reads only
// strings, reals and longs; the other three are sized so that the tokens after them can still be
// found.
enum : uint8_t { kString = 0, kRealConst = 1, kDateConst = 4, kLongConst = 9, kTimeConst = 11, kLong8Const = 25 };
enum : uint8_t { kOpAdd = 0, kOpSubtract = 1, kOpDivide = 2, kOpMultiply = 3 };
// The declaration commands of the simple types.
enum : int16_t {
  kDeclareLong = 282,
  kDeclareLongInteger = 283,
  kDeclareText = 284,
  kDeclareReal = 285,
  kDeclareBoolean = 305,
};

// A stored line's length counts this head, so the tokens have length - 16 bytes at most.
constexpr int32_t kLineHead = 16;

// The room of a string with its length byte, rounded up to even: 3 characters take 4 bytes, 4
// characters take 6, an empty string takes 2.
int32_t Even(int32_t length) { return (length + 2) / 2 * 2; }

bool IsName(uint8_t k) {
  return k == kProcessVariable || k == kMethodName || k == kPlugin || k == kLocal || k == kInterprocess ||
         k == kNamedConstant;
}

// Answers -1 for an unknown kind, a negative count or a token that runs past the available bytes.
// Any other answer is at least 2, so a cursor that adds it moves on. Kinds without data of their
// own keep the plain size of 2.
int32_t TokenSize(const uint8_t* t, int32_t available) {
  if (available < 2) return -1;
  const uint8_t k = t[0];
  int32_t size = 2;
  if (k == kOperator || k == kCommand || k == kParameter) {
    size = 4;
  } else if (k == kConstant) {
    // A string's length is in byte 4, so five bytes must be there before the kind of constant is
    // looked at.
    if (available < 5) return -1;
    switch (t[2]) {
      case kString: size = Even(t[4]) + 4; break;
      case kRealConst: size = 14; break;
      case kDateConst: size = 10; break;
      case kLongConst:
      case kTimeConst: size = 8; break;
      case kLong8Const: size = 12; break;
      default: return -1;
    }
  } else if (k == kField) {
    if (available < 8) return -1;
    int16_t n;
    std::memcpy(&n, t + 6, 2);
    // A field token is 8 bytes and n further 16-bit words: n = 2 gives 12.
    size = n < 0 ? -1 : 8 + 2 * n;
  } else if (IsName(k)) {
    size = available >= 3 ? Even(t[2]) + 2 : -1;
  } else if (k == kComment || k == kUntokenised) {
    size = available >= 5 ? Even(t[4]) + 4 : -1;
  } else if (k == 10 || k > kLastKind) {
    return -1;
  }
  return size > available ? -1 : size;
}

// The stored 80-bit real, big-endian, is the host's extended real with its bytes reversed.
double ExtendedToDouble(const uint8_t* e) {
  // The host's long double may be wider than the ten stored bytes; the zeros fill the rest. Byte 9
  // of the stored form becomes byte 0 of the host's, which suits x86 only.
  unsigned char host[sizeof(long double)] = {0};
  for (int i = 0; i < 10; ++i) host[i] = e[9 - i];
  long double x;
  std::memcpy(&x, host, sizeof x);
  return double(x);
}

// Thrown for well-formed code that the native code does not serve. It is no error: ReadSimple may
// turn the line into one the interpreter runs, otherwise ReadMethod leaves the whole method to the
// interpreter with this reason.
struct NotNative {
  std::string why;
};
// Thrown for code that is wrong in itself. ReadMethod reports it as an error at the line and goes
// on with the next line, so one compile shows the problems of several lines.
struct Malformed {
  std::string why;
};

// A cursor over one line's tokens.
class Reader {
 public:
  // Without commands (null or an empty syntax) a command met as an operand throws NotNative. The
  // tokens are borrowed, not copied.
  Reader(const uint8_t* tokens, int32_t size, const std::map<std::string, int16_t>& methods,
         const CommandShapes* commands = nullptr)
      : fTokens(tokens), fSize(size), fMethods(methods), fCommands(commands) {}

  // The next token without moving, or null at the end of the line. The size is checked here, so
  // callers may read a token's data without checking the bounds again.
  const uint8_t* Peek() {
    if (fAt >= fSize) return nullptr;
    if (TokenSize(fTokens + fAt, fSize - fAt) < 0) throw Malformed{"damaged tokens"};
    return fTokens + fAt;
  }
  const uint8_t* Next() {
    const uint8_t* t = Peek();
    if (t) fAt += TokenSize(t, fSize - fAt);
    return t;
  }
  // A trailing comment counts as the end, so a statement followed by one is complete.
  bool AtEnd() {
    const uint8_t* t = Peek();
    return !t || t[0] == kComment || t[0] == 8;
  }
  bool NextIs(uint8_t kind) {
    const uint8_t* t = Peek();
    return t && t[0] == kind;
  }
  void Expect(uint8_t kind, const char* what) {
    const uint8_t* t = Next();
    if (!t || t[0] != kind) throw Malformed{std::string("expected ") + what};
  }
  bool NamesLocals() const { return fNamesLocals; }

  // Only for the kinds of IsName: they hold the length in byte 2 and the characters from byte 3,
  // while strings and comments have theirs one or two bytes further on.
  static std::string NameOf(const uint8_t* t) { return std::string(reinterpret_cast<const char*>(t + 3), t[2]); }

  // Operators have no precedence and are taken from left to right: 2 + 3 * 4 becomes (2 + 3) * 4,
  // which is 20. Reading stops at the first token that is not an operator and leaves it for the
  // caller to judge.
  Expr Expression() {
    Expr left = Operand();
    while (NextIs(kOperator)) {
      uint8_t op = Next()[2];
      Expr binary;
      binary.kind = Expr::kBinary;
      binary.op = op;
      binary.kids.push_back(std::move(left));
      binary.kids.push_back(Operand());
      left = std::move(binary);
    }
    return left;
  }

  Expr Operand() {
    const uint8_t* t = Next();
    if (!t) throw Malformed{"an operand is missing"};
    Expr e;
    switch (t[0]) {
      case kOperator:
        // Only a minus may stand before an operand. It binds to that operand alone: -2 + 3 is (-2)
        // + 3, which is 1.
        if (t[2] != kOpSubtract) throw Malformed{"an operator where an operand is expected"};
        e.kind = Expr::kNegate;
        e.kids.push_back(Operand());
        return e;
      case kOpen:
        // Parentheses leave no node of their own; the tree's shape already holds the grouping.
        // FormOf therefore needs the first token to tell (x) from x.
        e = Expression();
        Expect(kClose, "a closing parenthesis");
        return e;
      case kConstant:
        e.kind = Expr::kConstant;
        if (t[2] == kRealConst) {
          e.constant = Ty::kReal;
          e.real = ExtendedToDouble(t + 4);
        } else if (t[2] == kLongConst) {
          e.constant = Ty::kLong;
          std::memcpy(&e.longValue, t + 4, 4);
        } else if (t[2] == kString) {
          e.constant = Ty::kText;
          e.text.assign(reinterpret_cast<const char*>(t + 5), t[4]);
        } else {
          throw NotNative{"a date, time or 64-bit constant"};
        }
        return e;
      case kLocal:
        fNamesLocals = true;
        e.kind = Expr::kLocal;
        e.text = NameOf(t);
        // An opening brace turns the local into an array element: the name stays in text and the
        // index becomes the only kid.
        if (NextIs(kOpenIndex)) {
          Next();
          e.kind = Expr::kElement;
          e.kids.push_back(Expression());
          Expect(kCloseIndex, "a closing brace");
        }
        return e;
      case kParameter: {
        fNamesLocals = true;
        int16_t n;
        std::memcpy(&n, t + 2, 2);
        // A negative number does not name a fixed parameter, so no slot could be given to it.
        if (n < 0) throw NotNative{"a parameter given by number"};
        e.kind = Expr::kParameter;
        e.number = n;
        return e;
      }
      case kProcessVariable:
      case kInterprocess:
        e.kind = t[0] == kProcessVariable ? Expr::kProcess : Expr::kInterprocess;
        e.text = NameOf(t);
        if (NextIs(kOpenIndex)) throw NotNative{"an element of a process or interprocess array"};
        return e;
      case kMethodName: {
        e.kind = Expr::kCall;
        e.text = NameOf(t);
        // The names map is keyed in lower case, so the name must go through the same folding. A
        // method that is not found is an error of the code, not a reason to interpret it.
        auto found = fMethods.find(Lower(e.text));
        if (found == fMethods.end()) throw Malformed{"the method " + e.text + " does not exist"};
        e.number = found->second;
        // The parentheses are optional and may be empty; either way the call has no kids.
        // Otherwise kid k is parameter k + 1 of the callee, which is how Typer matches them.
        if (NextIs(kOpen)) {
          Next();
          if (!NextIs(kClose)) {
            for (;;) {
              e.kids.push_back(Expression());
              if (!NextIs(kSeparator)) break;
              Next();
            }
          }
          Expect(kClose, "a closing parenthesis");
        }
        return e;
      }
      case kUntokenised: throw Malformed{"text that is not code"};
      case kCommand: {
        // Without the syntax resource nothing tells values from references, so a command is
        // refused here before its arguments are read.
        if (!fCommands || fCommands->Empty()) throw NotNative{"a command"};
        int16_t command;
        std::memcpy(&command, t + 2, 2);
        return Command(command);
      }
      case kField: throw NotNative{"a field"};
      case kPlugin: throw NotNative{"a plug-in routine"};
      default: throw NotNative{"this kind of operand"};
    }
  }

  // A built-in command and its arguments, each passed as the command's syntax takes it.
  Expr Command(int16_t command) {
    // A command's number may be stored negated, so both signs are tested; CommandShapes::Shape
    // drops the sign as well.
    if (command == kCommandReachingThroughMethod || command == -kCommandReachingThroughMethod)
      throw NotNative{"a command"};
    Expr e;
    e.kind = Expr::kCommand;
    e.number = command;
    std::vector<ArgForm> forms;
    // Kept apart from the number of arguments, because Shape treats a command without parentheses
    // and one with empty parentheses differently.
    const bool parenthesised = NextIs(kOpen);
    if (parenthesised) {
      Next();
      try {
        for (;;) {
          // The first token is noted before Expression consumes it; FormOf needs it beside the
          // finished tree.
          const uint8_t* first = Peek();
          const uint8_t firstKind = first ? first[0] : 0xFF;
          e.kids.push_back(Expression());
          forms.push_back(FormOf(firstKind, e.kids.back()));
          if (!NextIs(kSeparator)) break;
          Next();
        }
        Expect(kClose, "a closing parenthesis");
      } catch (const Malformed&) {
        // A command may take arguments that are no expressions, such as a lone operator sign. What
        // would be an error elsewhere only leaves the line to the interpreter here.
        throw NotNative{"a command's parameters as written"};
      }
    }
    // These tokens would reach into the command's result, which no expression node here can hold,
    // so the line is refused before Shape is asked.
    if (NextIs(kArrow) || NextIs(kOpenIndex) || NextIs(kOpenChar)) throw NotNative{"a command's result followed"};
    std::string why;
    // On success shapes runs parallel to kids, one entry for an argument; TypeOf indexes both with
    // the same number.
    if (!fCommands->Shape(command, forms, parenthesised, e.shapes, &why)) throw NotNative{why};
    return e;
  }

  // What the interpreter's reference parse meets at an argument: it goes by the first token.
  static ArgForm FormOf(uint8_t firstKind, const Expr& e) {
    // Both the first token and the whole tree count. x is a variable; x + 1 begins with a variable
    // but is kOther; -x and 5 + x count as constants by their first token; (x) begins with a
    // parenthesis and is kOther.
    switch (firstKind) {
      case kConstant:
      case kOperator: return ArgForm::kConstant;
      case kLocal:
        return e.kind == Expr::kLocal ? ArgForm::kVariable : ArgForm::kOther;
      case kProcessVariable:
      case kInterprocess:
        return e.kind == Expr::kProcess || e.kind == Expr::kInterprocess ? ArgForm::kVariable : ArgForm::kOther;
      case kParameter: return e.kind == Expr::kParameter ? ArgForm::kParameter : ArgForm::kOther;
      default: return ArgForm::kOther;
    }
  }

  // Folds A to Z only. Compile folds the map's keys in the same way; the two must stay alike or
  // calls would not find their methods.
  static std::string Lower(std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
  }

 private:
  const uint8_t* fTokens;
  int32_t fSize;
  int32_t fAt = 0;
  bool fNamesLocals = false;
  const std::map<std::string, int16_t>& fMethods;
  const CommandShapes* fCommands;
};

// Points into the method's resource without owning it, so the resource must stay unchanged while
// its lines are read.
struct Line {
  const uint8_t* tokens;
  int32_t size;
};

// The nesting of control statements: each open block and where its statements go.
struct Open {
  uint8_t kind;  // the keyword that opened it
  // Points into the list named by into. It stays valid because that list does not grow while the
  // block is open: new statements go to the block's own lists.
  Stmt* stmt;
  // The list that held the opening statement, taken up again when the block closes.
  std::vector<Stmt>* into;
  int16_t line;
};

// The condition between the parentheses after a keyword.
Expr Condition(Reader& r) {
  r.Expect(kOpen, "an opening parenthesis");
  Expr e = r.Expression();
  r.Expect(kClose, "a closing parenthesis");
  return e;
}

void ReadFor(Reader& r, Stmt& s) {
  r.Expect(kOpen, "an opening parenthesis");
  const uint8_t* t = r.Next();
  // The counter is taken as a bare token, not through Operand, so neither an element nor an
  // expression can stand in its place.
  if (!t || t[0] != kLocal) throw NotNative{"a loop counter that is not a local variable"};
  s.target.kind = Expr::kLocal;
  s.target.text = Reader::NameOf(t);
  r.Expect(kSeparator, "a separator");
  s.start = r.Expression();
  r.Expect(kSeparator, "a separator");
  s.end = r.Expression();
  if (r.NextIs(kSeparator)) {
    r.Next();
    s.step = r.Expression();
    // Tells a step that was written from one left out; Typer looks at step only when this is set.
    s.hasStep = true;
  }
  r.Expect(kClose, "a closing parenthesis");
}

// The type a declaration command gives its variables, kUnknown for any other command.
Ty DeclaredType(int16_t command) {
  // Two commands declare a long integer. A declaration of another type answers kUnknown and is
  // read like any other line.
  switch (command) {
    case kDeclareLong:
    case kDeclareLongInteger: return Ty::kLong;
    case kDeclareText: return Ty::kText;
    case kDeclareReal: return Ty::kReal;
    case kDeclareBoolean: return Ty::kBoolean;
    default: return Ty::kUnknown;
  }
}

// DECLARE ...(variables) of locals and parameters, or (method; parameters) of another method's.
void ReadTypes(Reader& r, Stmt& s, Ty declared) {
  r.Next();
  s.kind = Stmt::kTypes;
  s.declared = declared;
  if (!r.NextIs(kOpen)) return;
  r.Next();
  for (;;) {
    Expr item = r.Operand();
    // A method name among the items makes the whole line a declaration of that method's
    // parameters. It goes to target, whose kind Declare tests later.
    if (item.kind == Expr::kCall && item.kids.empty()) {
      s.target = std::move(item);
    } else if (item.kind == Expr::kLocal || item.kind == Expr::kParameter) {
      s.declaredItems.push_back(std::move(item));
    } else {
      throw NotNative{"a declaration of other variables than locals and parameters"};
    }
    if (!r.NextIs(kSeparator)) break;
    r.Next();
  }
  r.Expect(kClose, "a closing parenthesis");
  // Checked after the whole list is read, since the method's name is accepted at any place in it.
  if (s.target.kind == Expr::kCall && std::any_of(s.declaredItems.begin(), s.declaredItems.end(),
                                                   [](const Expr& e) { return e.kind != Expr::kParameter; }))
    throw Malformed{"a method's declaration names its parameters only"};
}

// A line that is not a control statement: an assignment, a method call, an array declaration, or a
// line the interpreter runs (it names no local and no parameter).
void ReadSimple(Reader& r, Stmt& s, const Line& line) {
  const uint8_t* t = r.Peek();
  if (!t || t[0] == kComment) return;
  if (t[0] == kCommand) {
    int16_t command;
    std::memcpy(&command, t + 2, 2);
    if (const Ty declared = DeclaredType(command); declared != Ty::kUnknown) return ReadTypes(r, s, declared);
    // Typer gives the array of 219 real elements and that of 221 long ones. This is read outside
    // the try below on purpose of effect: an array declaration that is refused keeps the whole
    // method interpreted, and is not handed over as a single line.
    if (command == 219 || command == 221) {
      r.Next();
      s.kind = Stmt::kDeclare;
      s.command = command;
      r.Expect(kOpen, "an opening parenthesis");
      const uint8_t* v = r.Next();
      if (!v || v[0] != kLocal) throw NotNative{"an array that is not a local variable"};
      s.target.kind = Expr::kLocal;
      s.target.text = Reader::NameOf(v);
      r.Expect(kSeparator, "a separator");
      s.value = r.Expression();
      if (r.NextIs(kSeparator)) throw NotNative{"a two-dimensional array"};
      r.Expect(kClose, "a closing parenthesis");
      return;
    }
  }
  try {
    // For an assignment this reads the target: kAssign is no operator, so Expression stops in
    // front of it.
    Expr first = r.Expression();
    if (r.NextIs(kAssign)) {
      r.Next();
      if (first.kind != Expr::kLocal && first.kind != Expr::kParameter && first.kind != Expr::kProcess &&
          first.kind != Expr::kInterprocess && first.kind != Expr::kElement)
        throw Malformed{"this cannot be assigned"};
      s.kind = Stmt::kAssign;
      s.target = std::move(first);
      s.value = r.Expression();
    } else if (first.kind == Expr::kCall || first.kind == Expr::kCommand) {
      s.kind = Stmt::kCall;
      s.value = std::move(first);
    } else {
      throw Malformed{"a statement that does nothing"};
    }
  } catch (const NotNative&) {
    // A line of commands or fields runs in the interpreter, as it would interpreted, with the locals
    // it names lent to it; a line that names a parameter keeps its method for the interpreter.
    Reader whole(line.tokens, line.size, {});
    // A set, so that a local named several times on the line is lent once: for x := y + x it holds
    // x and y.
    std::set<std::string> locals;
    for (const uint8_t* k = whole.Next(); k; k = whole.Next()) {
      // The whole line is walked again from its start, because the first reading stopped where it
      // threw and may not have come as far as this token.
      if (k[0] == kUntokenised) throw Malformed{"text that is not code"};
      // Passes the NotNative on to ReadMethod, which keeps the method interpreted with the first
      // reason.
      if (k[0] == kParameter) throw;
      if (k[0] == kLocal) locals.insert(Reader::NameOf(k));
    }
    // Set again here because the reading that threw may already have marked the statement as an
    // assignment.
    s.kind = Stmt::kRunLine;
    for (const std::string& name : locals) {
      Expr local;
      local.kind = Expr::kLocal;
      local.text = name;
      s.declaredItems.push_back(std::move(local));
    }
    // Returns before the check for left-over tokens, which the first reader still has in front of
    // it.
    return;
  }
  if (!r.AtEnd()) throw Malformed{"tokens after the end of the statement"};
}

// An error makes Compile store nothing and answer 0; a problem that is no error is only reported.
void AddProblem(Method& m, int16_t line, std::string message, bool error) {
  m.problems.push_back({line, std::move(message), error});
}

// A declaration's types kept for the typing; a variable declared twice with two types is an error.
void Declare(Method& m, const Stmt& s) {
  for (const Expr& item : s.declaredItems) {
    if (s.target.kind == Expr::kCall) {
      // Only noted here, since the other method may not have been read yet. InferTypes applies it
      // once all methods are there.
      m.declaresOfOthers.emplace_back(s.target.number, item.number, s.declared);
      continue;
    }
    Ty& slot = item.kind == Expr::kLocal ? m.declaredLocals[item.text] : m.declaredParams[item.number];
    if (slot != Ty::kUnknown && slot != s.declared) {
      const std::string name = item.kind == Expr::kLocal ? LocalName(item.text) : "$" + std::to_string(item.number);
      AddProblem(m, s.line, name + " is declared " + TypeName(slot) + " and here " + TypeName(s.declared), true);
    }
    // After a conflict the later type stays, so a third declaration is compared with the second.
    slot = s.declared;
  }
}

}  // namespace

const char* TypeName(Ty t) {
  switch (t) {
    case Ty::kBoolean: return "Boolean";
    case Ty::kLong: return "Long integer";
    case Ty::kReal: return "Real";
    case Ty::kText: return "Text";
    case Ty::kRealArray: return "Real array";
    case Ty::kLongArray: return "Long integer array";
    default: return "value";
  }
}

void ReadMethod(const std::vector<uint8_t>& resource, Method& m, const std::map<std::string, int16_t>& methods,
                const CommandShapes& commands) {
  // The head is ten bytes with the number of lines at offset 8.
  if (resource.size() < 10) return;
  int16_t count;
  std::memcpy(&count, resource.data() + 8, 2);
  std::vector<Line> lines;
  size_t at = 10;
  // The lines of tokens are counted negatively: -3 stands for three lines. A positive count is
  // taken as linked code and no line is read.
  const int16_t n = count < 0 ? int16_t(-count) : count;
  if (count > 0) {
    m.native = false;
    m.keptBecause = "linked code";
    return;
  }
  for (int16_t i = 0; i < n; ++i) {
    if (at + 2 > resource.size()) break;
    int16_t length;
    std::memcpy(&length, resource.data() + at, 2);
    at += 2;
    // A length smaller than the head or beyond the resource ends the reading; the lines before it
    // are kept.
    if (length < kLineHead || at + size_t(length) > resource.size()) break;
    int16_t bytes;
    std::memcpy(&bytes, resource.data() + at + 2, 2);
    // The head's own count of token bytes is held to the room the line has: a length of 40 leaves
    // 24 bytes, so a count of 30 becomes 24.
    if (bytes < 0 || bytes > length - kLineHead) bytes = int16_t(length - kLineHead);
    lines.push_back({resource.data() + at + kLineHead, bytes});
    at += size_t(length);
  }
  std::vector<Open> open;
  // Where the next statement goes. Opening a block moves it into that block, Else and a case move
  // it to another list of the same block, and closing brings back the outer list.
  std::vector<Stmt>* into = &m.body;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int16_t number = int16_t(i + 1);
    Reader r(lines[i].tokens, lines[i].size, methods, &commands);
    Stmt s;
    s.line = number;
    try {
      const uint8_t* t = r.Peek();
      const uint8_t kind = t ? t[0] : 0;
      // An empty line must not pass as kind 0, which is an operator; 0xFF matches no case and
      // leads to ReadSimple.
      switch (t ? kind : 0xFF) {
        case kIf:
        case kWhile:
        case kRepeat:
        case kFor:
        case kCaseOf: {
          r.Next();
          s.kind = kind == kIf ? Stmt::kIf : kind == kWhile ? Stmt::kWhile : kind == kRepeat ? Stmt::kRepeat
                   : kind == kFor ? Stmt::kFor : Stmt::kCase;
          // The block is open before its condition is read: a condition the native code does not
          // serve keeps the method interpreted, and its structure is still checked whole.
          into->push_back(std::move(s));
          // Taken after the move into the list: s is empty from here on, and the condition must be
          // written to the stored statement.
          Stmt* placed = &into->back();
          open.push_back({kind, placed, into, number});
          into = &placed->body;
          // Repeat and Case of have no condition on their own line: the first gets it at Until,
          // the second one with each branch.
          if (kind == kIf || kind == kWhile) placed->value = Condition(r);
          if (kind == kFor) ReadFor(r, *placed);
          continue;
        }
        case kElse:
        case kCaseBranch: {
          r.Next();
          // Only the innermost block counts. With an If still open inside a Case of, the next case
          // is reported, and the statements go on into the If.
          if (open.empty() || (kind == kElse && open.back().kind != kIf && open.back().kind != kCaseOf) ||
              (kind == kCaseBranch && open.back().kind != kCaseOf)) {
            AddProblem(m, number, kind == kElse ? "Else without If or Case of" : "a case without Case of", true);
            continue;
          }
          Stmt* owner = open.back().stmt;
          if (kind == kElse) {
            into = &owner->otherwise;
          } else {
            // The branch exists before its condition is read, so that the statements below it have
            // their place even when the condition throws.
            owner->branches.emplace_back(Expr{}, std::vector<Stmt>{});
            into = &owner->branches.back().second;
            owner->branches.back().first = Condition(r);
          }
          continue;
        }
        case kEndIf:
        case kEndWhile:
        case kEndFor:
        case kEndCase:
        case kUntil: {
          r.Next();
          const uint8_t opener = kind == kEndIf ? kIf : kind == kEndWhile ? kWhile : kind == kEndFor ? kFor
                                 : kind == kEndCase ? kCaseOf : kRepeat;
          // A closing word that does not fit the innermost block closes nothing; the block stays
          // open and may still meet its own closing word.
          if (open.empty() || open.back().kind != opener) {
            static const char* kNames[] = {"End if", "End while", "End for", "End case", "Until"};
            const int which = kind == kEndIf ? 0 : kind == kEndWhile ? 1 : kind == kEndFor ? 2 : kind == kEndCase ? 3 : 4;
            AddProblem(m, number, std::string(kNames[which]) + " without its opening statement", true);
            continue;
          }
          Stmt* closed = open.back().stmt;
          // The block is closed before the condition of Until is read: a condition that throws
          // must not leave the loop open, or it would be reported as never closed too.
          into = open.back().into;
          open.pop_back();
          if (kind == kUntil) closed->value = Condition(r);
          continue;
        }
        default: ReadSimple(r, s, lines[i]); break;
      }
      // The types are collected for InferTypes, and the declaration also stays in the body as a
      // statement.
      if (s.kind == Stmt::kTypes) Declare(m, s);
      if (s.kind != Stmt::kNothing) into->push_back(std::move(s));
    } catch (const Malformed& bad) {
      AddProblem(m, number, bad.why, true);
    } catch (const NotNative& why) {
      // Only the first reason is kept. The later lines are still read, so their errors are found
      // in an interpreted method too.
      if (m.native) {
        m.native = false;
        m.keptBecause = why.why;
        m.keptAt = number;
      }
    }
  }
  static const char* kOpeners[] = {"If", "While", "Repeat", "For", "Case of"};
  for (const Open& o : open) {
    const int which = o.kind == kIf ? 0 : o.kind == kWhile ? 1 : o.kind == kRepeat ? 2 : o.kind == kFor ? 3 : 4;
    AddProblem(m, o.line, std::string(kOpeners[which]) + " is never closed", true);
  }
}

namespace {

// The join of two types that a variable takes; false when they conflict.
bool Join(Ty& into, Ty t) {
  // An unknown type adds nothing and equal types agree. Otherwise a slot only moves towards the
  // wider type, from unknown to a type and from there to Real or value, which is what lets the
  // repeated passes settle.
  if (t == Ty::kUnknown || into == t) return true;
  if (into == Ty::kUnknown) {
    into = t;
    return true;
  }
  if (IsNumber(into) && IsNumber(t)) {
    // Two different number types meet here, so Long with Real gives Real.
    into = Ty::kReal;
    return true;
  }
  const bool arrays = into == Ty::kRealArray || into == Ty::kLongArray || t == Ty::kRealArray || t == Ty::kLongArray;
  // An array joins only with its own type, not even with a value. Text with Long ends in a
  // conflict as well, but at the end; a false answer leaves the slot as it was.
  if (arrays) return false;
  if (into == Ty::kValue || t == Ty::kValue) {
    into = Ty::kValue;
    return true;
  }
  return false;
}

// Carries types from values to variables and from arguments to the parameters of the methods
// called. A pass goes through every method; the caller repeats it until nothing changes, because a
// call may type a method that the pass has already gone through.
class Typer {
 public:
  Typer(std::vector<Method>& methods) : fMethods(methods) {
    for (size_t i = 0; i < methods.size(); ++i) fByNumber[methods[i].number] = i;
  }

  // One pass; true when a type changed.
  bool Pass(bool report) {
    fChanged = false;
    // Problems are added only in a reporting pass; otherwise a conflict would be listed again with
    // each repetition.
    fReport = report;
    for (Method& m : fMethods) {
      fMethod = &m;
      Statements(m.body);
    }
    return fChanged;
  }

 private:
  Method* Callee(int16_t number) {
    auto found = fByNumber.find(number);
    return found == fByNumber.end() ? nullptr : &fMethods[found->second];
  }

  template <class Key>
  static Ty Declared(const std::map<Key, Ty>& declared, const Key& key) {
    auto found = declared.find(key);
    return found == declared.end() ? Ty::kUnknown : found->second;
  }

  Ty& Param(Method& m, int16_t n) {
    // Slot 0 is the result, so a first use of $3 makes four slots. Growing may move the vector:
    // the reference holds only until the same method's parameters grow again.
    if (m.params.size() <= size_t(n)) m.params.resize(size_t(n) + 1, Ty::kUnknown);
    return m.params[size_t(n)];
  }

  // A declared variable keeps its type: what is stored in it must convert to it.
  static bool Converts(Ty declared, Ty t) {
    // Numbers convert to each other, so a Long may go into a variable declared Real, but a Text
    // may not.
    return t == Ty::kUnknown || t == Ty::kValue || t == declared || (IsNumber(declared) && IsNumber(t));
  }

  void Assign(Ty& slot, Ty t, int16_t line, const std::string& name, Ty declared = Ty::kUnknown) {
    if (declared != Ty::kUnknown) {
      if (fReport && !Converts(declared, t))
        AddProblem(*fMethod, line, "the variable " + name + " is declared " + TypeName(declared) + " and here " + TypeName(t), true);
      // The slot is pinned to the declared type and does not count as a change, so declared
      // variables never cause another pass.
      slot = declared;
      return;
    }
    Ty before = slot;
    if (!Join(slot, t)) {
      if (fReport) AddProblem(*fMethod, line, "the variable " + name + " is " + TypeName(before) + " and here " + TypeName(t), true);
      return;
    }
    // After a failed join the old type stays and no change is noted, so a conflict cannot keep the
    // passes going.
    if (slot != before) fChanged = true;
  }

  Ty TypeOf(Expr& e, int16_t line) {
    switch (e.kind) {
      case Expr::kConstant: e.ty = e.constant; break;
      case Expr::kLocal: {
        e.ty = fMethod->locals[e.text];
        // An array named without an index is handled as a value; only kElement looks at the type
        // of its elements.
        if (e.ty == Ty::kRealArray || e.ty == Ty::kLongArray) e.ty = Ty::kValue;
        break;
      }
      // Reading a parameter also makes its slot, so a method that reads $2 has it even if no
      // caller passes it.
      case Expr::kParameter: e.ty = Param(*fMethod, e.number); break;
      case Expr::kProcess:
      case Expr::kInterprocess: e.ty = Ty::kValue; break;
      case Expr::kElement: {
        TypeOf(e.kids[0], line);
        Ty array = fMethod->locals[e.text];
        e.ty = array == Ty::kRealArray ? Ty::kReal : array == Ty::kLongArray ? Ty::kLong : Ty::kUnknown;
        if (fReport && e.ty == Ty::kUnknown) AddProblem(*fMethod, line, "the variable " + LocalName(e.text) + " is not an array", true);
        break;
      }
      case Expr::kCall: {
        Method* callee = Callee(e.number);
        for (size_t k = 0; k < e.kids.size(); ++k) {
          Ty arg = TypeOf(e.kids[k], line);
          if (callee && callee->native) {
            Method* saved = fMethod;
            fMethod = callee;
            Assign(Param(*callee, int16_t(k + 1)), arg, line, "$" + std::to_string(k + 1) + " of " + callee->name,
                   Declared(callee->declaredParams, int16_t(k + 1)));
            fMethod = saved;
          }
        }
        // An interpreted method can answer any kind, so its result is a value; a native one gives
        // the type of its slot 0.
        e.ty = callee && callee->native ? Param(*callee, 0) : Ty::kValue;
        break;
      }
      case Expr::kNegate: {
        Ty t = TypeOf(e.kids[0], line);
        // Unknown stays unknown, so that a later pass can still settle it.
        e.ty = IsNumber(t) ? t : t == Ty::kUnknown ? Ty::kUnknown : Ty::kValue;
        break;
      }
      case Expr::kBinary: e.ty = BinaryType(e.op, TypeOf(e.kids[0], line), TypeOf(e.kids[1], line)); break;
      case Expr::kCommand:
        // A variable given by reference may come back holding any kind of value.
        for (size_t k = 0; k < e.kids.size(); ++k) {
          Expr& kid = e.kids[k];
          if (e.shapes[k].kind != ParamClass::kReference) {
            TypeOf(kid, line);
          } else if (kid.kind == Expr::kLocal) {
            // A declared variable is held in its type's native form, which cannot hold what the
            // command may leave in it (an undefined value after a clear, another kind).
            if (Declared(fMethod->declaredLocals, kid.text) != Ty::kUnknown) {
              if (fMethod->native) {
                fMethod->native = false;
                fMethod->keptBecause = "a declared variable given by reference to a command";
                fMethod->keptAt = line;
                // Counts as a change because the callers must be typed again: the result of a
                // method that is no longer native becomes a value.
                fChanged = true;
              }
              continue;
            }
            const Ty now = fMethod->locals[kid.text];
            // Arrays are left out, as joining one with a value would be reported as a conflict.
            if (now != Ty::kRealArray && now != Ty::kLongArray) Target(kid, Ty::kValue, line);
          }
        }
        e.ty = Ty::kValue;
        break;
    }
    return e.ty;
  }

  static Ty BinaryType(uint8_t op, Ty a, Ty b) {
    // Deciding too early would be final, since a slot cannot come back from value. The answer
    // waits for a pass in which both sides are known.
    if (a == Ty::kUnknown || b == Ty::kUnknown) return Ty::kUnknown;
    const bool comparison = op >= 4 && op <= 7 ? true : op == 11 || op == 12;
    if (IsNumber(a) && IsNumber(b)) {
      if (comparison) return Ty::kBoolean;
      if (op == 24) return Ty::kBoolean;
      // Division leaves the long integers: 7 / 2 is typed Real, while 7 + 2 stays Long.
      if (a == Ty::kLong && b == Ty::kLong) return op == kOpDivide || op == 10 ? Ty::kReal : Ty::kLong;
      return Ty::kReal;
    }
    if (a == Ty::kBoolean && b == Ty::kBoolean && (op == 8 || op == 9 || op == 6 || op == 7)) return Ty::kBoolean;
    if (a == Ty::kText && b == Ty::kText && op == kOpAdd) return Ty::kText;
    // A mix without a native form, such as Text with Long, is worked out on values.
    return Ty::kValue;
  }

  void Statements(std::vector<Stmt>& list) {
    for (Stmt& s : list) Statement(s);
  }

  void Target(Expr& target, Ty t, int16_t line) {
    switch (target.kind) {
      case Expr::kLocal:
        Assign(fMethod->locals[target.text], t, line, LocalName(target.text), Declared(fMethod->declaredLocals, target.text));
        break;
      case Expr::kParameter: {
        const Ty declared = Declared(fMethod->declaredParams, target.number);
        // The interpreter converts a parameter only where it is declared; what is stored in it
        // later keeps its own type, which a native slot of the declared type would not.
        if (declared != Ty::kUnknown && t != declared && t != Ty::kUnknown && t != Ty::kValue && IsNumber(declared) &&
            IsNumber(t)) {
          if (fMethod->native) {
            fMethod->native = false;
            fMethod->keptBecause = std::string("a ") + TypeName(t) + " stored in $" + std::to_string(target.number) + ", declared " +
                                   TypeName(declared) + ",";
            fMethod->keptAt = line;
            // As with a declared variable given by reference, callers must see that the method is
            // no longer native.
            fChanged = true;
          }
          break;
        }
        Assign(Param(*fMethod, target.number), t, line, "$" + std::to_string(target.number), declared);
        break;
      }
      case Expr::kElement: {
        TypeOf(target.kids[0], line);
        Ty array = fMethod->locals[target.text];
        // An element store never changes the array's type. It is only checked, and a value is let
        // through because its kind is not known yet.
        if (fReport && array != Ty::kRealArray && array != Ty::kLongArray)
          AddProblem(*fMethod, line, "the variable " + LocalName(target.text) + " is not an array", true);
        else if (fReport && !IsNumber(t) && t != Ty::kValue && t != Ty::kUnknown)
          AddProblem(*fMethod, line, std::string("a ") + TypeName(t) + " cannot go into an element of " + LocalName(target.text), true);
        break;
      }
      // Process and interprocess variables have no slot here; they are read as values wherever
      // they appear.
      default: break;
    }
  }

  void Statement(Stmt& s) {
    switch (s.kind) {
      case Stmt::kAssign: Target(s.target, TypeOf(s.value, s.line), s.line); break;
      case Stmt::kCall: TypeOf(s.value, s.line); break;
      case Stmt::kIf:
        TypeOf(s.value, s.line);
        Statements(s.body);
        Statements(s.otherwise);
        break;
      case Stmt::kWhile:
      case Stmt::kRepeat:
        if (s.kind == Stmt::kWhile) TypeOf(s.value, s.line);
        Statements(s.body);
        // Typed after the body, in the order the loop runs, so that what the body stores is
        // already known to the condition.
        if (s.kind == Stmt::kRepeat) TypeOf(s.value, s.line);
        break;
      case Stmt::kFor: {
        Ty start = TypeOf(s.start, s.line);
        TypeOf(s.end, s.line);
        if (s.hasStep) TypeOf(s.step, s.line);
        // The counter takes its type from the start value: a start of 1 makes it Long, a Text
        // makes it a value.
        Target(s.target, start == Ty::kLong || start == Ty::kReal || start == Ty::kUnknown ? start : Ty::kValue, s.line);
        Statements(s.body);
        break;
      }
      case Stmt::kCase:
        for (auto& [condition, body] : s.branches) {
          TypeOf(condition, s.line);
          Statements(body);
        }
        Statements(s.otherwise);
        break;
      case Stmt::kRunLine:
        // The interpreter may leave any kind of value in the locals it was lent.
        for (Expr& item : s.declaredItems) {
          const Ty now = fMethod->locals[item.text];
          if (now != Ty::kRealArray && now != Ty::kLongArray) Target(item, Ty::kValue, s.line);
        }
        break;
      case Stmt::kDeclare:
        TypeOf(s.value, s.line);
        Assign(fMethod->locals[s.target.text], s.command == 219 ? Ty::kRealArray : Ty::kLongArray, s.line, LocalName(s.target.text));
        break;
      default: break;
    }
  }

  std::vector<Method>& fMethods;
  std::map<int16_t, size_t> fByNumber;
  Method* fMethod = nullptr;
  bool fChanged = false;
  bool fReport = false;
};

}  // namespace

void InferTypes(std::vector<Method>& methods) {
  // The declared types first: of each method's own variables, then of the parameters other
  // methods declare for it.
  std::map<int16_t, Method*> byNumber;
  // Keeps pointers into the list, so methods must not be added or removed while it is in use.
  for (Method& m : methods) byNumber[m.number] = &m;
  for (Method& m : methods) {
    for (const auto& [callee, n, t] : m.declaresOfOthers) {
      auto found = byNumber.find(callee);
      if (found == byNumber.end()) continue;
      Ty& slot = found->second->declaredParams[n];
      if (slot != Ty::kUnknown && slot != t) {
        AddProblem(m, 0, "$" + std::to_string(n) + " of " + found->second->name + " is declared twice with two types", true);
      }
      slot = t;
    }
  }
  for (Method& m : methods) {
    // Declared types are in the slots before the first pass, so a variable read ahead of its first
    // assignment already has its type.
    for (const auto& [name, t] : m.declaredLocals) m.locals[name] = t;
    for (const auto& [n, t] : m.declaredParams) {
      if (m.params.size() <= size_t(n)) m.params.resize(size_t(n) + 1, Ty::kUnknown);
      m.params[size_t(n)] = t;
    }
  }
  Typer typer(methods);
  // Stops at the first pass without a change, and at 32 in any case. With the methods stored as C,
  // B, A, where A calls B(5) and B calls C($1), B's parameter becomes Long in the first pass and
  // C's in the second.
  for (int pass = 0; pass < 32 && typer.Pass(false); ++pass) {
  }
  // Reports once, with the types the passes have settled on.
  typer.Pass(true);
  // What stays unknown is held as a value, as the interpreter holds it.
  for (Method& m : methods) {
    for (auto& [name, t] : m.locals)
      if (t == Ty::kUnknown) t = Ty::kValue;
    for (Ty& t : m.params)
      if (t == Ty::kUnknown) t = Ty::kValue;
    // The result's slot must exist even for a method without parameters: StoreCompiledCode reads
    // params[0] and writes the size less one.
    if (m.params.empty()) m.params.push_back(Ty::kValue);
  }
  // Values that were unknown now reach the expressions: with x a value, x + 1 turns from unknown
  // into a value. The types stored in the expressions have to be renewed, without reporting the
  // problems again.
  for (int pass = 0; pass < 32 && typer.Pass(false); ++pass) {
  }
}

}  // namespace q9c
