// PublishedMethods: the registry of the project methods offered as web services (value 2 of the
// method list's attribute byte) with the description of their arguments: which values the SOAP
// server binds before a call and returns after it, under which element names and types, and which
// methods the description (WSDL) lists (value 4 as well). The descriptions are the methods' stored
// 'PrTo' resources; the registry is built from them when first needed and again whenever the
// structure's method list changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/xml/SoapCodes.h"
#include "toolbox/values/LangValue.h"

class ProcInfoArgument {
 public:
  // "Q9_arg" and the number for an argument without a name (Q9_arg0 for the result).
  const std::string& GetArgumentName();
  // "$" and the number for an argument without a variable.
  const std::string& GetArgumentVariable();
  void SetArgumentName(const std::string& name);
  // A variable "$" followed by a digit also makes the argument that positional parameter.
  void SetArgumentVariable(const std::string& variable);
  bool IsPositionalInput() const { return direction == 0 && number >= 0; }

  int16_t number = -1;   // -1 a named variable, 0 the result, 1 to 99 the parameters $1 to $99
  int32_t direction = 0; // 0 input, 1 output
  uint8_t type = kLangUndefined;

 private:
  std::string fName, fVariable;
  bool fHasName = false, fHasVariable = false;
};

class ProcInfoCell {
 public:
  ProcInfoCell(int16_t number, const std::string& name) : fNumber(number), fName(name) {}
  int16_t MethodNumber() const { return fNumber; }
  const std::string& MethodName() const { return fName; }
  int32_t Count() const { return int32_t(fArguments.size()); }
  ProcInfoArgument& Argument(int32_t i) { return *fArguments[size_t(i)]; }
  ProcInfoArgument* FindArgumentByNumber(int16_t number);
  // The input argument whose name is that text (letter case aside, as names compare).
  ProcInfoArgument* FindInputByName(const std::string& name);
  // An empty name never matches: a new argument is added.
  ProcInfoArgument* FindOrAddArgumentByName(const std::string& name);
  ProcInfoArgument* AddArgument();
  int16_t HighestInputNumber();
  void ClearArguments() { fArguments.clear(); }
  // The four texts of every argument, then a zero byte.
  std::vector<uint8_t> SerializeArguments();
  // Reads a stored description; an empty field ends it, a text other than "IN" and "OUT" is skipped.
  void ParseArguments(const uint8_t* bytes, int32_t length);

 private:
  int16_t fNumber;
  std::string fName;
  std::vector<std::unique_ptr<ProcInfoArgument>> fArguments;
};

// The text of a stored comment (the styled record or the older plain form), in the Macintosh
// character set with its lines ended by CR; empty for an empty or damaged one.
std::string CommentText(const uint8_t* bytes, int32_t size);
// The design text stored under 'CCHE' and that number, plain or styled; empty when there is none.
std::string GetDesignTextAsCString(int16_t id);
// The comment of the project method of that number; empty when it has none.
std::string GetMethodComment(int16_t method);

class ProcInfoManager {
 public:
  ProcInfoManager();
  // A cell per offered method of the list, its arguments from its stored description; a method
  // without one that `previous` (the registry this one replaces) did not offer yet has them derived
  // from its code and stored. The first build (no previous) scans no code.
  void BuildFromResources(ProcInfoManager* previous = nullptr);
  ProcInfoCell* FindCell(int16_t number);
  void InsertCell(std::unique_ptr<ProcInfoCell> cell);
  void RemoveCell(int16_t number);
  // The offered method of that name (names of 32 characters or more never match).
  ProcInfoCell* FindOfferedByName(const std::string& name);
  // Positions (from 1) in the project method list, 0 when there is no more.
  int16_t FirstWsdlMethod();
  int16_t NextWsdlMethod();
  // Adds every listed method's argument types to the type set; true when some method was left out
  // (the publication log says which).
  bool CollectWsdlTypes();
  const std::string& PublicationLog() const { return fLog; }
  const std::array<uint8_t, kMostWsdlTypes>& TypeSet() const { return fTypeSet; }
  uint32_t BuiltFrom() const { return fBuiltFrom; }
  void SetBuiltFrom(uint32_t stamp) { fBuiltFrom = stamp; }

 private:
  void AddTypeToSet(uint8_t type);
  int16_t WsdlMethodFrom(int16_t position);

  std::array<uint8_t, kMostWsdlTypes> fTypeSet;
  std::string fLog;
  std::array<std::vector<std::unique_ptr<ProcInfoCell>>, 43> fBuckets;
  int16_t fWsdlCursor = 0;
  bool fLogging = false;
  uint32_t fBuiltFrom = 0;
};

// The program's registry, brought up to date with the structure's method list; a caller that may
// yield holds it, since a rebuild replaces it.
std::shared_ptr<ProcInfoManager> PublishedMethods();
// A method name that can be an XML element name: not empty, no space, no digit first.
bool IsValidXmlTagName(const unsigned char* name);
