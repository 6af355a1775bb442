// DispatcherServices: what the commands the dispatcher carries out itself need of the subsystems
// above it: the forms runtime (form contexts, their objects and included lists, the subrecords of
// the current records), the form printing, the XML layer, the debugger, the application shell
// (the design toolbar), the secure-socket library and the journal of the server. Each
// owner is to install its part (the forms runtime installs the test of a hierarchical list's
// reference, InstallFormsRuntimeHooks); a field left null keeps its default, which is what the program does
// without that subsystem: no form context and no running form, no subrecords, no XML reference,
// a page counter of 0, no pending debugger window, a toolbar that only keeps its flag, no
// secure-socket library; and the journal's routines are not available (runtime
// error 67), so that such a command never answers as if it had done its work.
#pragma once

#include <cstdint>

#include "language/commands/FormCommandServices.h"
#include "language/core/CommandCall.h"
#include "toolbox/values/ServiceHook.h"

// The subrecord state of a subtable field of a current record: the head of its chain, the current
// subrecord and the change counter, with the chain's links read and set by its owner.
struct SubrecordState {
  TbHandle* head = nullptr;
  TbHandle* current = nullptr;
  int32_t* changeCounter = nullptr;
  TbHandle (*next)(TbHandle subrecord) = nullptr;
  void (*setNext)(TbHandle subrecord, TbHandle next) = nullptr;
};

// The properties the object-property commands set, with the value each takes: the entry filter
// (the text), the choice list (its number, -1 none), shown (the flag) and the alignment (the record's
// code: 0 default, 8 left, 9 right, 11 centre).
enum ObjectPropertyKind : int16_t {
  kPropertyEntryFilter = 1,
  kPropertyChoiceList = 2,
  kPropertyShown = 4,
  kPropertyAlignment = 5,
};
struct ObjectPropertyValue {
  unsigned char text[256] = {};  // length-prefixed
  bool flag = false;
  int16_t number = 0;
};

struct DispatcherServices {
  // The 16-bit setting of a form context that 250 and 251 change: 1, or what the form's description holds.
  void (*setFormContextSetting)(void* formContext, bool fromDescription) = nullptr;
  // 269: one switch cleared, another set and the mode byte set to 2.
  void (*resetFormContextEntry)(void* formContext) = nullptr;
  // 241: ends the editing of the included subform or subrecord list the context shows, if any.
  void (*endIncludedListEditing)(void* formContext) = nullptr;
  // The object-property commands: every object of the form that the designation names takes the
  // property of that kind with the value.
  void (*applyObjectProperty)(void* formContext, const FormObjectDesignation& objects, int16_t kind,
                              const ObjectPropertyValue& value) = nullptr;
  // The subrecords of a subtable field of a table's current record; false when it has none.
  bool (*subrecordState)(int16_t table, int16_t field, SubrecordState* state) = nullptr;
  // Marks the record modified in the field, disposes of a subrecord, redraws the objects showing it.
  void (*subrecordChanged)(int16_t table, int16_t field) = nullptr;
  void (*disposeSubrecord)(TbHandle subrecord) = nullptr;
  void (*redrawSubtableObjects)(int16_t table, int16_t field) = nullptr;
  // The form printing's page counter (275).
  int16_t (*printedPageCount)() = nullptr;
  // 267: true when the XML layer knew the reference and closed it.
  bool (*closeXmlReference)(int32_t reference) = nullptr;
  // 158: the debugger window left pending by a trace.
  void (*closePendingDebugWindow)() = nullptr;
  // 433 and 434: the design toolbar brought up or taken down once its shown flag is set.
  void (*showDesignToolbar)(bool show) = nullptr;
  // 688 to 691: the secure-socket library's operation 1 to 4; false when it is not loaded.
  bool (*secureSocketOperation)(int16_t operation, CommandCall& call) = nullptr;
  // 621: a hierarchical list of that reference exists.
  bool (*isValidHierList)(int32_t reference) = nullptr;
  // 926 and 927 on the server; false when the subsystem is not there.
  bool (*journalOperation)(CommandCall& call) = nullptr;
};
template <>
const DispatcherServices ServiceHook<DispatcherServices>::kStandard;

// The program-wide switch that the list forms set; command 321 clears it.
extern uint8_t& gListFormsSwitch;
