// CallBackServices: what the call-back's selectors need of the subsystems above it: the forms
// runtime (the current process's form window and its objects, text areas), the method editor's
// parser, text form of tokenised code and method store, the forms' descriptions, and the
// application shell's environment process. Each owner installs its part; a field left null keeps
// its default, which is what the program does without that subsystem: no form window (mode 1, no
// port, nothing to redraw or select, no objects to drop on, no events enabled), no parser (no text
// parses into code, no code turns into text, no method text is stored), no forms to describe, and
// no environment process.
#pragma once

#include <cstdint>

#include "toolbox/values/AreaDragDropRecord.h"

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/ServiceHook.h"

struct CallBackServices {
  // The mode of the current process's form window (1 when it has none) and the port of the
  // control that shows it (null).
  int32_t (*formWindowMode)() = nullptr;
  TbPort* (*formWindowPort)() = nullptr;
  // Marks for redrawing the objects of the current process's form window: the external areas of a
  // name, or the fields that show a table's field.
  void (*redrawNamedObjects)(const unsigned char* name) = nullptr;
  void (*redrawFieldObjects)(int16_t table, int16_t field) = nullptr;
  // Selects characters from..to in an editable area or window of the forms runtime.
  void (*setTextSelection)(void* area, int32_t from, int32_t to) = nullptr;
  // A text (Macintosh characters) parsed into a new tokenised code block for the calling process's
  // context, null when it does not parse; and tokenised code turned into a new text handle, null
  // when it cannot be read.
  TbHandle (*tokenizeText)(const uint8_t* text, int32_t length) = nullptr;
  TbHandle (*codeToText)(TbHandle code) = nullptr;
  // The environment process runs the method with the value at its next pass; false without it.
  bool (*runInEnvironment)(int16_t method, int32_t value) = nullptr;
  // The program runs its alternate environment mode (selector 535 answers 1).
  bool (*alternateEnvironment)() = nullptr;
  // The number of the environment process, 0 when there is none.
  int16_t (*environmentProcess)() = nullptr;
  // The method editor stores the text as the code of the project method of that name and, when
  // its list is open and a name to select is given (not empty), selects that line; answers one of
  // the MethodTextAnswer values. Without the editor nothing is stored.
  int16_t (*storeMethodText)(const unsigned char* name, TbHandle text, const unsigned char* select) = nullptr;
  // The form editor describes the table's forms: the head of a new chain of form records (null when
  // the table has none or without the editor).
  TbHandle (*describeForms)(int16_t table) = nullptr;
  // The form the current process runs (its dialog's while one is up, else its form window's): the
  // drag-and-drop record of its first object, page by page, that is no plug-in area and whose
  // window rectangle holds (v, h); found tells whether there was one (its record may be null).
  // Without the forms runtime there is no form and nothing is found.
  const AreaDragDropRecord* (*dragDropRecordAt)(int16_t v, int16_t h, bool* found) = nullptr;
  // Whether that form's event set enables the event; false without a form.
  bool (*runningFormWantsEvent)(int16_t event) = nullptr;
  // Hands the shared area event to that form's plug-in area of that data word; false when it has none.
  bool (*sendRunningFormAreaEvent)(int32_t areaData) = nullptr;
  // That form keeps a reference to the process or interprocess variable of the name and shows
  // every variable again; false when the process runs no form.
  bool (*addRunningFormVariableReference)(const unsigned char* name, bool interprocess) = nullptr;
};
template <>
const CallBackServices ServiceHook<CallBackServices>::kStandard;

enum MethodTextAnswer : int16_t {
  kMethodTextStored = 0,
  kMethodNameUnparsed = 1,  // the name does not parse as a name
  kMethodTextRefused = 2,   // the store refused the text
  kMethodTextNoMemory = -108,
};
