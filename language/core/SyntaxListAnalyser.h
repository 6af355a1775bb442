// SyntaxListAnalyser: the builders of the syntax resources from the syntax list, a text of one line
// per command number ("name: syntax", "//" comments). A syntax is a sequence of parameter letters
// separated by ";" (the next parameter) or "|" (an alternative), each optionally followed by "'"
// (optional) and the byte A1 (no separator check), with groups "(...)" and repeatable groups
// "{...}". VMakeSYNT writes the graph that the command caller walks, VMakeGRAM the compiler's form.
// A carriage return followed by a line feed ends one line: the original counted an empty line
// between them, which shifted every command number after the first line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/VObject.h"

class VStream;
class VResourceFile;
class VString;
class VFolder;

class VListSyntaxAnalyser : public VObject {
 public:
  explicit VListSyntaxAnalyser(VStream* input);
  ~VListSyntaxAnalyser() override = default;

  // The next line (without its end); false at the end of the stream and for a last line that no
  // line end closes.
  bool ReadLine(std::string& line);
  void Rewind();

  // One parameter syntax parsed into nodes, numbered from 1 in the order of their letters.
  struct Node {
    char letter = 0;
    uint8_t optional = 0;
    uint8_t separatorCheck = 1;
    uint8_t linkMode = 0;
    int16_t next = -1;
    int16_t alternative = -1;
    int16_t otherNext = int16_t(0xAAAA);
    bool firstOfRepeat = false;
    bool inRepeat = false;
  };
  static std::vector<Node> ParseSyntax(const std::string& syntax);

 protected:
  VStream* fInput;
};

class VMakeSYNT : public VListSyntaxAnalyser {
 public:
  using VListSyntaxAnalyser::VListSyntaxAnalyser;
  // The whole 'SYNT' resource in host order.
  std::vector<uint8_t> Build();
  // Builds and adds it to the file as 'SYNT' 0 with the name; answers the resource error.
  int16_t Build(VResourceFile& file, const VString& name);
  static uint8_t KindOfLetter(char letter, bool inRepeat);
};

class VMakeGRAM : public VListSyntaxAnalyser {
 public:
  using VListSyntaxAnalyser::VListSyntaxAnalyser;
  std::vector<uint8_t> Build();
  int16_t Build(VResourceFile& file, const VString& name);
  static int16_t CodeOfLetter(char letter);
};

// The files of the extensions folder the syntax comes from and goes to.
inline constexpr char kSyntaxListName[] = "List syntax";
inline constexpr char kSyntaxFileName[] = "SYNT.Q9XR";

// Reads "List syntax" of the extensions folder and writes "SYNT.Q9XR" there with 'SYNT' 0, 'GRAM' 1
// and the program's 'STR#' 8 (the command names); nothing without the list.
void BuildSyntaxResources();
// The same in a given folder.
void BuildSyntaxResourcesIn(VFolder& folder);
