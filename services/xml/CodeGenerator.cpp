/*
 * Builds the source text of a method that calls one web service operation, from a description of
 * its parameters and addresses. The append methods all write to one byte buffer, so the order of
 * the calls is the order of the text, and Text copies out what has been gathered. Names of
 * commands, functions and constants are looked up by number and not spelled out here.
 * GenerateProxyMethodText first works out which parameters come back and which one is the function
 * result, then writes declarations, parameters, the call and the results with that same numbering.
 */
#include "services/xml/CodeGenerator.h"

#include <cstring>

#include "design/methods/MethodTexts.h"
#include "platform/porting/TbMemory.h"
#include "services/xml/WebServiceTexts.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr int16_t kFunctionNames = 42;
constexpr int16_t kConstantNames = 48;
constexpr size_t kPieceLength = 79;
constexpr size_t kLongestInlineAction = 80;
const char kCommentMark[] = "` ";

// Positions in the command name list: a changed number silently writes another command into the
// generated text.
enum : int16_t {
  kCommandBoolean = 305, kCommandLongint = 283, kCommandTime = 306, kCommandReal = 285, kCommandDate = 307,
  kCommandText = 284, kCommandBlob = 604, kCommandPointer = 301, kCommandString = 293,
  kArrayBoolean = 223, kArrayLongint = 221, kArrayReal = 219, kArrayDate = 224, kArrayText = 222,
  kSetParameter = 777, kCallService = 778, kGetResult = 779,
  kCreateRoot = 861, kCreateElement = 865, kSetElementValue = 868, kParseVariable = 720, kFindElement = 864,
  kGetElementValue = 731, kCloseXml = 722,
};
enum : int16_t { kFunctionIf = 2, kFunctionEndIf = 4 };

std::string Number(int32_t value) { return std::to_string(value); }

// The array command of an "ArrayOf" type, 0 for any other type.
int16_t ArrayCommand(const std::string& type) {
  // Times share the integer array. Callers also use the result as a yes or no, so 0 has to stay
  // reserved for "no array".
  if (type == "ArrayOfBoolean") return kArrayBoolean;
  if (type == "ArrayOfInt" || type == "ArrayOfTime") return kArrayLongint;
  if (type == "ArrayOfFloat") return kArrayReal;
  if (type == "ArrayOfDate") return kArrayDate;
  if (type == "ArrayOfString") return kArrayText;
  return 0;
}

// For single values only: callers ask ArrayCommand first. A type not listed here, "string"
// included, is declared as a text.
int16_t DeclaringCommand(const std::string& type) {
  if (type == "boolean") return kCommandBoolean;
  if (type == "int") return kCommandLongint;
  if (type == "time") return kCommandTime;
  if (type == "float" || type == "double") return kCommandReal;
  if (type == "date") return kCommandDate;
  if (type == "base64Binary" || type == "AsXML") return kCommandBlob;
  return kCommandText;
}

// Both lookups fill a Pascal string, a length byte and up to 255 characters, hence the 256 bytes.
// A name that GetIndStringOfType does not find comes back empty, which AppendConstantName relies
// on.
std::string Item(TbTypeCode type, int16_t list, int16_t number) {
  unsigned char text[256];
  if (type == TbFourCC("STR#"))
    GetIndexedString(text, list, number);
  else if (!GetIndStringOfType(type, list, number, text))
    return {};
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

}  // namespace

// Adds only the inner quotes, so the caller writes the first and the last one. 200 characters
// become pieces of 79, 79 and 42; an empty text stays empty.
std::string QuotedInPieces(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size(); at += kPieceLength) {
    if (at > 0) out += "\"+\"";
    out += text.substr(at, kPieceLength);
  }
  return out;
}

CodeGenerator::CodeGenerator() : fBuffer(false, false) {}

// The length is taken up to the first zero byte, for the std::string overload too, since that one
// passes c_str() on. Null adds nothing.
void CodeGenerator::AppendText(const char* text) {
  if (text) fBuffer.WriteBytes(text, int32_t(std::strlen(text)));
}

void CodeGenerator::AppendPString(const unsigned char* text) {
  if (text) fBuffer.WriteBytes(text + 1, text[0]);
}

void CodeGenerator::AppendComment(const std::string& text) {
  AppendText(kCommentMark);
  AppendText(text);
  NewLine();
}

void CodeGenerator::NewLine() { AppendText("\r"); }

void CodeGenerator::AppendNumber(int32_t value) { AppendText(Number(value)); }

// The names the tokeniser reads back: list 8, or the syntax list's where the program has no list 8.
void CodeGenerator::AppendCommandName(int16_t number) {
  unsigned char name[256];
  CommandName(number, name);
  AppendPString(name);
}

void CodeGenerator::AppendFunctionName(int16_t number) {
  AppendText(Item(TbFourCC("STR#"), kFunctionNames, number));
}

// A constant the lists do not name is written as its value.
void CodeGenerator::AppendConstantName(int16_t number) {
  const std::string name = Item(kTypeShortcutList, kConstantNames, number);
  AppendText(name.empty() ? Number(number) : name);
}

// Operands are written exactly as given, so a text constant has to bring its own quotes. The line
// is ended here; a call followed by a comment on the same line must be put together from the
// smaller methods.
void CodeGenerator::AppendCommandCall(int16_t command, std::initializer_list<std::string> operands) {
  AppendCommandName(command);
  if (operands.size() > 0) {
    AppendText("(");
    bool first = true;
    for (const std::string& operand : operands) {
      if (!first) AppendText(";");
      AppendText(operand);
      first = false;
    }
    AppendText(")");
  }
  NewLine();
}

void CodeGenerator::AppendAssignment(const std::string& variable, int16_t command,
                                     std::initializer_list<std::string> operands) {
  AppendText(variable);
  AppendText(":=");
  AppendCommandCall(command, operands);
}

void CodeGenerator::AppendTextAssignment(const std::string& variable, const std::string& text) {
  AppendText(variable);
  AppendText(":=\"");
  AppendText(QuotedInPieces(text));
  AppendText("\"");
  NewLine();
}

// The block stays locked while its bytes are copied, so that it cannot move under the pointer. The
// buffer is left as it was, and more text can be appended afterwards.
std::string CodeGenerator::Text() {
  const ByteBuffer& buffer = fBuffer.GetBuffer();
  if (buffer.end <= 0 || !buffer.block) return {};
  TbLockHandle(buffer.block);
  std::string text(reinterpret_cast<const char*>(*buffer.block), size_t(buffer.end));
  TbUnlockHandle(buffer.block);
  return text;
}

std::string GenerateProxyMethodText(const ProxyDescription& d) {
  CodeGenerator g;
  const std::string& prefix = d.prefix;
  const int32_t count = int32_t(d.parameters.size());
  // The first "out" parameter is the function result when it is also the last parameter.
  int32_t firstOut = 0, lastOut = 0;
  bool xmlIn = false, xmlOut = false;
  // Counted from 1, as the generated $1, $2 are, which leaves 0 free to mean "no such parameter".
  for (int32_t i = 1; i <= count; ++i) {
    const ProxyParameter& p = d.parameters[size_t(i - 1)];
    if (p.out) {
      if (!firstOut) firstOut = i;
      lastOut = i;
    }
    if (p.type == "AsXML") (p.out ? xmlOut : xmlIn) = true;
  }
  // With in, in, out the third parameter is the result; with in, out, in or out, out there is
  // none. A result is therefore the sole "out" parameter, and its number is 1. Without parameters
  // both sides are 0 and so is the result.
  const int32_t resultParameter = firstOut == count ? count : 0;
  auto isResult = [&](int32_t i) { return i == resultParameter && i > 0; };
  // The k of each "out" parameter.
  std::vector<int32_t> resultNumber(size_t(count) + 1, 0);
  // For in, out, in, out the second parameter gets 1 and the fourth gets 2; "in" parameters keep
  // 0.
  for (int32_t i = 1, k = 0; i <= count; ++i)
    if (d.parameters[size_t(i - 1)].out) resultNumber[size_t(i)] = ++k;
  // An array result is read into its array, which the method then answers a pointer to.
  auto target = [&](int32_t i) {
    // With the prefix "p" the second "out" parameter is read into "pret2", while a single value
    // that is the result goes straight into "$0".
    const bool array = ArrayCommand(d.parameters[size_t(i - 1)].type) != 0;
    return isResult(i) && !array ? std::string("$0") : prefix + "ret" + Number(resultNumber[size_t(i)]);
  };

  // 1. The header.
  g.AppendComment("");
  g.AppendComment(d.methodName);
  g.AppendComment(d.wsdlAddress);
  g.AppendComment("");
  g.AppendComment(WebServiceText(kWebServiceMessages, kWebServiceProxyComment));
  g.AppendComment(std::string(64, '-'));
  g.NewLine();

  // 2. The declarations.
  for (int32_t i = 1; i <= count; ++i) {
    const ProxyParameter& p = d.parameters[size_t(i - 1)];
    const int16_t array = ArrayCommand(p.type);
    if (!p.out) {
      // An array comes in as a pointer, so its element type can only be told in the comment
      // written after the declaration.
      g.AppendCommandName(array ? int16_t(kCommandPointer) : DeclaringCommand(p.type));
      g.AppendText("($" + Number(i) + ") ");
      if (array) {
        g.AppendText("` type ");
        g.AppendCommandName(array);
      }
      g.NewLine();
    } else if (array) {
      // An array result needs two declarations: $0 as a pointer, and below it the array that the
      // pointer will lead to.
      if (isResult(i)) {
        g.AppendCommandName(kCommandPointer);
        g.AppendText("($0)");
        g.NewLine();
      }
      g.AppendCommandName(array);
      g.AppendText("(" + prefix + "ret" + Number(resultNumber[size_t(i)]) + ";0)");
      g.NewLine();
    } else {
      g.AppendCommandName(DeclaringCommand(p.type));
      g.AppendText("(" + target(i) + ")");
      g.NewLine();
    }
  }

  // 3. A long SOAP action goes into a variable.
  g.NewLine();
  // An action of 80 characters stays inside the call; one of 81 is assigned in pieces first.
  const bool actionInVariable = d.soapAction.size() > kLongestInlineAction;
  if (actionInVariable) g.AppendTextAssignment("$soapAction", d.soapAction);

  // 4. The call's parameters.
  if (!d.documentStyle) {
    for (int32_t i = 1; i <= count; ++i) {
      const ProxyParameter& p = d.parameters[size_t(i - 1)];
      if (p.out) continue;
      g.AppendCommandName(kSetParameter);
      // An array parameter holds a pointer, so "->" is added to pass the array it leads to: "$2->"
      // rather than "$2".
      g.AppendText("(\"" + p.name + "\";$" + Number(i) + (ArrayCommand(p.type) ? "->" : "") + ")");
      g.NewLine();
    }
  } else {
    g.AppendCommandCall(kCommandString, {"16", "$root", "$subelem"});
    g.AppendCommandCall(kCommandText, {"$namespace"});
    g.AppendTextAssignment("$namespace", d.nameSpace);
    if (!d.inputElement.empty()) g.AppendAssignment("$root", kCreateRoot, {"\"" + d.inputElement + "\"", "$namespace"});
    for (int32_t i = 1; i <= count; ++i) {
      const ProxyParameter& p = d.parameters[size_t(i - 1)];
      if (p.out) continue;
      g.NewLine();
      g.AppendAssignment("$subelem", kCreateElement, {"$root", "\"" + p.name + "\""});
      g.AppendCommandCall(kSetElementValue, {"$subelem", "$" + Number(i)});
    }
    g.NewLine();
    // In document style all "in" values travel as one XML tree under a single parameter name, so
    // this has to follow the loop that fills the tree.
    g.AppendCommandCall(kSetParameter, {"\"XMLIn\"", "$root"});
  }

  // 5. The call.
  g.NewLine();
  g.AppendCommandName(kCallService);
  g.AppendText("(\"" + QuotedInPieces(d.methodAddress) + "\";");
  g.AppendText(actionInVariable ? std::string("$soapAction") : "\"" + d.soapAction + "\"");
  g.AppendText(";\"" + d.operationName + "\";\"" + QuotedInPieces(d.nameSpace) + "\";");
  // Document style gives 4 whatever the types are. Otherwise XML both ways gives 4, XML only in
  // gives 2, XML only out gives 3 and no XML gives 1.
  const int16_t mode = d.documentStyle || (xmlIn && xmlOut) ? 4 : xmlIn ? 2 : xmlOut ? 3 : 1;
  g.AppendConstantName(mode);
  g.AppendText(")");
  g.NewLine();
  g.NewLine();

  // 6 and 7. The results.
  if (lastOut) {
    // The results are read only when the generated call has set OK to 1; without "out" parameters
    // the whole block is left out.
    g.AppendFunctionName(kFunctionIf);
    g.AppendText("(OK=1)");
    g.NewLine();
    if (!d.documentStyle) {
      for (int32_t i = 1; i <= count; ++i) {
        const ProxyParameter& p = d.parameters[size_t(i - 1)];
        if (!p.out) continue;
        g.AppendCommandName(kGetResult);
        g.AppendText("(" + target(i) + ";\"" + p.name);
        if (i == lastOut) {
          // The last read clears the results.
          g.AppendText("\";*) ");
          g.AppendText(kCommentMark);
          g.AppendText(WebServiceText(kWebServiceMessages, kWebServiceLastResult));
        } else {
          g.AppendText("\")");
        }
        g.NewLine();
      }
    } else {
      g.AppendCommandCall(kCommandBlob, {"$blob"});
      g.AppendCommandCall(kCommandString, {"16", "$resroot", "$ressubelem"});
      // The answer is fetched in one read, so this first read is also the last and carries the "*"
      // at once.
      g.AppendCommandCall(kGetResult, {"$blob", "\"XMLOut\"", "*"});
      g.AppendAssignment("$resroot", kParseVariable, {"$blob"});
      for (int32_t i = 1; i <= count; ++i) {
        const ProxyParameter& p = d.parameters[size_t(i - 1)];
        if (!p.out) continue;
        g.NewLine();
        g.AppendAssignment("$ressubelem", kFindElement, {"$resroot", "\"" + p.name + "\""});
        g.AppendCommandCall(kGetElementValue, {"$ressubelem", target(i)});
      }
      // Closed inside the condition, because the answer is parsed only there.
      g.AppendCommandCall(kCloseXml, {"$resroot"});
      g.NewLine();
    }
    g.AppendFunctionName(kFunctionEndIf);
    g.NewLine();
  }
  if (d.documentStyle) {
    g.NewLine();
    // Stands after the condition, so the tree that was sent is closed whether or not the call
    // succeeded.
    g.AppendCommandCall(kCloseXml, {"$root"});
    g.NewLine();
  }

  // 8. An array result is answered as a pointer to its variable.
  if (resultParameter && ArrayCommand(d.parameters[size_t(resultParameter - 1)].type))
    g.AppendText("$0:=->" + prefix + "ret1\r");
  return g.Text();
}
