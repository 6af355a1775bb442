// PluginNotifiers: what a plug-in area asked to be told of: a variable, a table's selection or a
// field of a table's current record that changed. Each notifier remembers a stamp of what it watches
// and fires when the stamp moved; a pass over an area's list calls the plug-in's notification
// procedure once with the ids of all that fired. Nothing polls: a pass runs only where data may have
// changed (selector 65, after a plug-in window's event, after a form's event), so an idle program
// spends nothing on them. The stamps are the ones the owners keep: the variable's change stamp, the
// engine's selection counter (a client: the selection's size and first record), the current
// record's number with the field's value.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/values/AreaDragDropRecord.h"
#include "toolbox/values/VObject.h"

// Standard call: (area data, the ids that fired, their count).
using PluginNotifyProc = void (*)(int32_t areaData, int32_t* ids, int32_t count);

class PlugInNotifier : public VObject {
 public:
  PlugInNotifier(int32_t id, int16_t process) : fId(id), fProcess(process) {}
  // When the watched stamp moved: remember it and add the id.
  virtual void Check(std::vector<int32_t>& fired);
  // Remember the current stamp without firing.
  virtual void Reset();
  int32_t Id() const { return fId; }

 protected:
  virtual bool Watches() const;  // the current process is the notifier's
  virtual uint64_t Stamp() const = 0;
  int32_t fId;
  int16_t fProcess;
  uint64_t fRemembered = 0;
};

class PlugInVarChangeNotifier : public PlugInNotifier {
 public:
  PlugInVarChangeNotifier(int32_t id, int16_t process, const unsigned char* name, bool interprocess);

 protected:
  bool Watches() const override;  // an interprocess variable is the same for every process
  uint64_t Stamp() const override;

 private:
  unsigned char fName[32] = {};
  bool fInterprocess;
};

class PlugInSelChangeNotifier : public PlugInNotifier {
 public:
  PlugInSelChangeNotifier(int32_t id, int16_t process, int16_t table, uint64_t initial);
  static uint64_t SelectionStamp(int16_t table);

 protected:
  uint64_t Stamp() const override { return SelectionStamp(fTable); }

 private:
  int16_t fTable;
};

class PlugInFieldChangeNotifier : public PlugInNotifier {
 public:
  PlugInFieldChangeNotifier(int32_t id, int16_t process, int16_t table, int16_t field);

 protected:
  uint64_t Stamp() const override;

 private:
  int16_t fTable, fField;
};

class VPlugInNotifierList : public VObject {
 public:
  VPlugInNotifierList(PluginNotifyProc procedure, int16_t plugin) : fProcedure(procedure), fPlugin(plugin) {}
  void Append(std::unique_ptr<PlugInNotifier> notifier) { fNotifiers.push_back(std::move(notifier)); }
  bool IsEmpty() const { return fNotifiers.empty(); }
  void SetProcedure(PluginNotifyProc procedure) { fProcedure = procedure; }
  int16_t Plugin() const { return fPlugin; }
  void RemovePluginNotifiers(int32_t id);
  void ResetPluginNotifiers(int32_t id);
  void NotifyPluginChanges(int32_t areaData);

 private:
  std::vector<std::unique_ptr<PlugInNotifier>> fNotifiers;
  PluginNotifyProc fProcedure;
  int16_t fPlugin;
};

// The plug-in areas of forms, told by the forms runtime: an area whose plug-in initialised it, in
// the process that shows it, until it ends.
void AddFormPluginArea(int32_t areaData, int16_t plugin, int16_t process);
void RemoveFormPluginArea(int32_t areaData);

// An area's drag-and-drop properties as a plug-in gives them; the area keeps its own copy.
// A plug-in window's area or a form area of the current process: its copy replaced, or deleted with
// a null record; false when there is no such area.
bool SetAreaDragDropProperties(int32_t areaData, const AreaDragDropRecord* record);
// The area's own copy, null when it has none; found tells whether the area is known.
AreaDragDropRecord* AreaDragDropProperties(int32_t areaData, bool* found);
void DropAreaDragDropProperties(int32_t areaData);
// The flag the plug-in sets on a form area of the current process; false when there is no such area.
bool SetFormAreaFlag(int32_t areaData, bool on);
bool FormAreaFlag(int32_t areaData);

// The area's list (a plug-in window's or a form area's), null when it has none or is no area.
VPlugInNotifierList* FindAreaNotifierList(int32_t areaData);
// The list of a known area, made when missing; null when no area has that data word.
VPlugInNotifierList* AreaNotifierList(int32_t areaData, PluginNotifyProc procedure, int16_t plugin);
void DropAreaNotifierList(int32_t areaData);

// The pass for one area: its list (none: nothing) delivers what changed, when the area belongs to
// the current process.
void CheckPluginAreaNotifiers(VPlugInNotifierList* list, int32_t areaData);
// The pass for every plug-in window and form area of the current process that has a list.
void CheckPluginWindowNotifiers();
// The pass asked by a plug-in (selector 65): while a form event runs in the current process it waits
// for the outermost event's end, so the areas are told once, of everything the event changed.
void RequestPluginAreaPass();

// Held by the forms runtime for the time a form or object event runs in the current process.
class FormEventNotifierScope {
 public:
  FormEventNotifierScope();
  ~FormEventNotifierScope();
  FormEventNotifierScope(const FormEventNotifierScope&) = delete;
  FormEventNotifierScope& operator=(const FormEventNotifierScope&) = delete;

 private:
  int16_t fProcess;
};
// Every list of the plug-in deleted before it unloads.
void RemovePluginNotifierListsOf(int16_t plugin);
void ResetPluginNotifierLists();
