// CodeGenerator: the text of a proxy method that calls one operation of a web service through the
// web-service commands, written line by line (lines end with a carriage return alone, Mac Roman), the
// language's names taken by number from the program's lists so the text reads as the user's language.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "toolbox/values/BufferObjects.h"
#include "toolbox/values/VObject.h"

class CodeGenerator : public VObject {
 public:
  CodeGenerator();

  void AppendText(const char* text);
  void AppendText(const std::string& text) { AppendText(text.c_str()); }
  void AppendPString(const unsigned char* text);
  void AppendComment(const std::string& text);
  void NewLine();
  void AppendNumber(int32_t value);
  void AppendCommandName(int16_t number);
  void AppendFunctionName(int16_t number);
  void AppendConstantName(int16_t number);
  // The command, its operands in parentheses separated by ";" when there are any, and a line end.
  void AppendCommandCall(int16_t command, std::initializer_list<std::string> operands);
  void AppendAssignment(const std::string& variable, int16_t command, std::initializer_list<std::string> operands);
  // variable:="text" in quoted pieces of at most 79 characters joined by "+".
  void AppendTextAssignment(const std::string& variable, const std::string& text);
  // The text so far (without the ending zero byte).
  std::string Text();

 private:
  CBufferTemp fBuffer;
};

// What the wizard passes for one operation: the parameters in their lists' order and its variables.
struct ProxyParameter {
  std::string name, type;
  bool out = false;
};
struct ProxyDescription {
  std::string methodName, wsdlAddress, methodAddress, soapAction, nameSpace, operationName, prefix;
  bool documentStyle = false;
  std::string inputElement;  // document style: the operation's input element, when it has one
  std::vector<ProxyParameter> parameters;
};

// A text quoted in pieces of at most 79 characters joined by "+".
std::string QuotedInPieces(const std::string& text);
// The proxy method's text.
std::string GenerateProxyMethodText(const ProxyDescription& description);
