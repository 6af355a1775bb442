// TextState: the text services' mutable state in one record, reached through CurrentTextState(): the
// rich-edit library and the spelling library the start bound, the shared text-edit frame the start made,
// and the offscreen world the editors draw in. ResetTextState gives the world back, since the porting
// layer's reset, which runs after it, disposes of every offscreen world; the rest is the start's and stays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostLibraries.h"
#include "platform/host/HostSpelling.h"
#include "platform/porting/TbGWorld.h"
#include "toolbox/text/RichEditHostMetrics.h"

class VFrameTextEdit;

struct RichEditState {
  bool started = false;
  HMODULE library = nullptr;
  RichEditHostMetrics metrics;  // ReadHostSystemMetrics
};

// The spelling library's nine entries the program calls, bound all or none.
struct SpellingEntries {
  SpellInitializeProc initialize;
  SpellSetOptionsProc setOptions;
  SpellOpenMainProc openMain;
  SpellCloseMainProc closeMain;
  SpellOpenUserProc openUser;
  SpellCloseUserProc closeUser;
  SpellAddUserProc addUser;
  SpellCheckProc check;
  SpellTerminateProc terminate;
};

struct SpellingState {
  HMODULE spellLibrary = nullptr;
  SpellContext spellContext = nullptr;
  int16_t userDictionary = 0;
  int32_t userDictionaryLanguage = 0;
  std::vector<int16_t> mainDictionaries;
  bool spellingAsked = false;
  SpellingEntries entries{};
  std::string folder;
};

struct TextEditorWorldState {
  TbGWorldPtr world = nullptr;
  int16_t width = 0;
  int16_t height = 0;
};

struct TextState {
  RichEditState richEdit;
  SpellingState spelling;
  std::unique_ptr<VFrameTextEdit> sharedFrame;
  TextEditorWorldState editorWorld;

  TextState();
  ~TextState();
};

TextState& CurrentTextState();

void ResetTextState();
