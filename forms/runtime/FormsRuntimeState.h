// FormsRuntimeState: what the forms runtime keeps between calls: the forms each process shows and runs,
// the variables plug-ins asked those forms to keep, and the one type-ahead of the drop-down lists (only
// one list has the keys at a time), the forms kept as decoded. Reached through CurrentFormsRuntimeState(); its reset is registered
// with the program's state resets.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "forms/runtime/RuntimeObjectRecord.h"

class VFormContext;
class VFormObjectRef;

struct FormObjectRefRelease {
  void operator()(VFormObjectRef* reference) const;
};
// A variable a plug-in asked a form to keep: the reference by its name, and its scope.
struct FormVariableReference {
  std::unique_ptr<VFormObjectRef, FormObjectRefRelease> reference;
  uint8_t scope = 0;
};

// A process's forms: those its windows show and those whose methods run now.
struct ProcessForms {
  std::vector<VFormContext*> shown;    // in the order their windows showed them
  std::vector<VFormContext*> running;  // innermost last
};

struct DropDownTypeAhead {
  static constexpr uint8_t kTypeAheadMost = 10;  // characters kept
  uint32_t lastKey = 0;                          // tick of the last key
  unsigned char typed[kTypeAheadMost + 1] = {0};
};

// A form as it was decoded from its resource's bytes (KeptForms).
struct KeptForm {
  std::vector<uint8_t> image;
  FormFields head;
  std::vector<ObjectChain> pages;
};
struct KeptForms {
  std::map<std::pair<int16_t, int16_t>, KeptForm> forms;  // by form number and table
  size_t bytes = 0;                                        // of their images
  uint64_t resourceStamp = 0;                              // the open files' change stamp they were read at
  uint32_t descriptorChanges = 0;                          // and the descriptors' change count
};

struct FormsRuntimeState {
  std::map<int16_t, ProcessForms> forms;  // by process
  std::map<const VFormContext*, std::vector<FormVariableReference>> variableReferences;  // until the form ends
  DropDownTypeAhead typeAhead;
  bool clickWithControl = false;  // the click being handled came with the right button or Control
  bool clickWithRightButton = false;
  uint16_t clickModifiers = 0;    // the Shift and Option keys held with that click
  int16_t keyCode = -1;           // the virtual key of the key being handled, -1 when none is known
  KeptForms keptForms;
};

FormsRuntimeState& CurrentFormsRuntimeState();
// Every record back to its first value.
void ResetFormsRuntimeState();
