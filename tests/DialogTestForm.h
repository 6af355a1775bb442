// DialogTestForm: the least entry form context a test can give a dialog through its hook table: any form
// number loads (but kMissingTestForm), the form records the events it is sent, a script may end steps, and
// the variable tables are maps by name. Install() puts it in force, the destructor puts the standard back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolbox/dialogs/DialogFormServices.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/values/ServiceHook.h"

constexpr int16_t kMissingTestForm = 999;

// The form the hooks hand round as a saisierec*: its own type, so that a test linking the real forms
// meets no second class of that name.
class TestDialogFormRecord {
 public:
  DialogFormFields fields;
  bool loaded = false;
  int16_t formId = 0;
  int16_t methodId = 0;
  std::vector<int16_t> events;  // the kinds and form event codes it was sent, in order
  std::string focus;
  std::map<std::string, bool> enterable;
};

struct TestVariableTable {
  struct Less {
    bool operator()(const std::string& a, const std::string& b) const {
      unsigned char pa[256], pb[256];
      pa[0] = uint8_t(a.size());
      pb[0] = uint8_t(b.size());
      std::copy(a.begin(), a.end(), pa + 1);
      std::copy(b.begin(), b.end(), pb + 1);
      return CompareNames(pa, pb) == 2;
    }
  };
  std::map<std::string, LangValue, Less> values;
  std::map<std::string, uint16_t, Less> flags;
  int references = 1;
};

class DialogTestForm {
 public:
  // Called for every event the form is sent, after it was recorded.
  static inline std::function<void(TestDialogFormRecord&, TbEventRecord&)> onEvent;
  static inline int formsAlive = 0;
  static inline int tablesAlive = 0;
  static inline int16_t resourceFileOfForms = 0;

  DialogTestForm() { Install(); }
  ~DialogTestForm() {
    onEvent = nullptr;
    InstallHook<DialogFormServices>(DialogFormServices{});
  }

  static void Install() {
    DialogFormServices table{};
    table.newFormContext = [](DialogContext*) -> saisierec* {
      ++formsAlive;
      return reinterpret_cast<saisierec*>(new TestDialogFormRecord);
    };
    table.deleteFormContext = [](saisierec* form) {
      --formsAlive;
      delete Form(form);
    };
    table.fields = [](saisierec* form) { return &Form(form)->fields; };
    table.loadForm = [](saisierec* form, int16_t id, int16_t method, int16_t* file) -> int16_t {
      if (id == kMissingTestForm) return kDialogNoForm;
      Form(form)->loaded = true;
      Form(form)->formId = id;
      Form(form)->methodId = method;
      *file = resourceFileOfForms;
      return 0;
    };
    table.hasForm = [](saisierec* form) { return Form(form)->loaded; };
    table.geometry = [](saisierec*, DialogFormGeometry* out) {
      *out = DialogFormGeometry{};
      out->width = 200;
      out->height = 100;
    };
    table.sendFormEvent = [](saisierec* form, TbEventRecord* event) {
      Form(form)->events.push_back(event->what);
      if (onEvent) onEvent(*Form(form), *event);
      // Drawn, as a real form draws its window: the update is taken, or a process would get it again.
      if (event->what == kTbUpdateEvt) {
        TbWindowPtr window = TbWindowFromMessage(event->message);
        BeginWindowUpdate(window);
        EndWindowUpdate(window);
      }
      return true;
    };
    table.focusObject = [](saisierec* form, const unsigned char* name) {
      Form(form)->focus.assign(reinterpret_cast<const char*>(name + 1), name[0]);
      return true;
    };
    table.setObjectsEnterable = [](saisierec* form, const unsigned char* name, bool on) {
      Form(form)->enterable[std::string(reinterpret_cast<const char*>(name + 1), name[0])] = on;
    };
    table.newVariableTable = []() {
      ++tablesAlive;
      return reinterpret_cast<VQ9Variables*>(new TestVariableTable);
    };
    table.retainVariables = [](VQ9Variables* t) { ++Table(t)->references; };
    table.releaseVariables = [](VQ9Variables* t) {
      if (--Table(t)->references > 0) return;
      for (auto& [name, value] : Table(t)->values) DisposeValue(value);
      --tablesAlive;
      delete Table(t);
    };
    table.getVariable = [](VQ9Variables* t, const unsigned char* name, LangValue* value) {
      if (!t) return false;
      auto it = Table(t)->values.find(Key(name));
      if (it == Table(t)->values.end()) return false;
      *value = it->second;
      return true;
    };
    table.setVariable = [](VQ9Variables* t, const unsigned char* name, const LangValue* value) {
      if (!t) return false;
      Table(t)->values[Key(name)] = *value;
      return true;
    };
    table.changeVariableFlags = [](VQ9Variables* t, const unsigned char* name, uint16_t clear, uint16_t set,
                                   bool markChange) {
      if (!t || !Table(t)->values.count(Key(name))) return false;
      uint16_t& flags = Table(t)->flags[Key(name)];
      const uint16_t old = flags;
      flags = uint16_t((flags & ~clear) | set);
      if (markChange && flags != old) flags |= kVariableChangedBit;
      return true;
    };
    InstallHook<DialogFormServices>(table);
  }

  static TestDialogFormRecord* Form(saisierec* f) { return reinterpret_cast<TestDialogFormRecord*>(f); }
  static TestVariableTable* Table(VQ9Variables* t) { return reinterpret_cast<TestVariableTable*>(t); }
  static std::string Key(const unsigned char* name) {
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
  }
};
