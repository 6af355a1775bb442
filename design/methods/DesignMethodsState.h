// DesignMethodsState: the method editor's mutable state in one record: the command names read from
// the resources (or the syntax list) and whether the auxiliary resource file of the command syntax
// was looked for. One accessor, one reset for the test fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/methods/MethodEditorState.h"

struct CommandEntry {
  unsigned char name[256];
  int16_t number;
};

// The command names by number: string list 8 of the resource chain, or without it the names of the
// syntax list of the extensions folder ("name: syntax", one line per command number); with their
// order for the binary search. Read once, as soon as either holds a name.
struct CommandNames {
  std::vector<std::string> byNumber;  // entry n - 1 for command n
  std::vector<CommandEntry> sorted;
};

struct DesignMethodsState {
  CommandNames commandNames;
  bool syntaxFileTried = false;
  MethodEditorState editor;
};

DesignMethodsState& TheDesignMethodsState();
// The names read again and the syntax file looked for again when next asked.
void ResetDesignMethodsState();
