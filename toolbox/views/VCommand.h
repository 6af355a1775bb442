// VCommand: a numbered action of a window or panel with a name, an enabled state and an optional
// value (a number, a text, a choice from a list), shared by every control, menu and menu bar that
// shows it: changing the command updates them all. A command may be a radio group whose members are
// other commands; exactly one member is on, or every member is mixed. None of its lists owns
// what it holds.
#pragma once

#include <cstdint>

#include "toolbox/values/VChainListOf.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"

class VArrayValue;
class VFrame;
class VValueSingle;

constexpr int32_t kGroupMixed = -97;  // a group's value that marks every member mixed

class VCommand : public VObject {
 public:
  VCommand(int32_t number, const VString& name, bool isGroup);
  explicit VCommand(int32_t number);
  ~VCommand() override;
  VCommand(const VCommand&) = delete;
  VCommand& operator=(const VCommand&) = delete;

  int32_t GetNumber() const { return fNumber; }
  void GetName(VString& name) const { name.AssignString(fName); }
  const VString& GetNameString() const { return fName; }
  void SetName(const VString& name, int16_t mode);
  bool IsEnabled() const { return fEnabled; }
  void SetEnabled(bool enabled, int16_t mode);
  bool IsGroup() const { return fIsGroup; }

  VValueSingle* GetValue() const { return fValue; }
  int32_t GetLong() const;
  void GetValueText(VString& text) const;
  bool IsValueNull() const { return !fValue; }
  void SetValue(VFrame* sender, const VValueSingle& value, bool take, int16_t mode);
  void SetLong(VFrame* sender, int32_t number, int16_t mode);
  void SetText(VFrame* sender, const VString& text, int16_t mode);
  void ClearValue(VFrame* sender, int16_t mode);
  void SelectChoice(VFrame* sender, int32_t index, int16_t mode);
  // The 1-based place of the value (the current one without) in the choices; 0 when absent.
  int32_t FindChoiceIndex(const VValueSingle* value) const;
  VArrayValue* GetValueArray() const { return fValueArray; }
  void SetValueArray(VArrayValue* array, bool borrowed);

  void AddListener(VFrame* control) { fListeners.Add(control); }
  void RemoveListener(VFrame* control) { fListeners.DeleteItem(control, true); }
  void AddMenu(VObject* menu) { fMenus.Add(menu); }
  void RemoveMenu(VObject* menu) { fMenus.DeleteItem(menu, true); }
  void AddMenuBar(VObject* menuBar) { fMenuBars.Add(menuBar); }
  void RemoveMenuBar(VObject* menuBar) { fMenuBars.DeleteItem(menuBar, true); }
  const VChainListOf<VFrame*>& GetListeners() const { return fListeners; }
  const VChainListOf<VObject*>& GetMenus() const { return fMenus; }
  const VChainListOf<VObject*>& GetMenuBars() const { return fMenuBars; }

  VCommand* GetGroupCommand() const { return fGroupCommand; }
  void SetGroupCommand(VCommand* group) { fGroupCommand = group; }
  void AddMember(VCommand* member);  // only a group keeps members
  const VChainListOf<VCommand*>& GetMembers() const { return fMembers; }

  // Every listener but the one given refreshes; every menu and menu bar hears of the change.
  void UpdateViews(VFrame* except, int16_t mode);
  void Assign(const VCommand& other);

 private:
  void StoreLong(int32_t number);  // replaces a value of another kind
  void StoreValue(VValueSingle* value);

  int32_t fNumber;
  VStr<255> fName;
  bool fEnabled = true;
  bool fIsGroup = false;
  bool fValueArrayBorrowed = false;
  VValueSingle* fValue = nullptr;
  VArrayValue* fValueArray = nullptr;
  VChainListOf<VFrame*> fListeners;
  VChainListOf<VObject*> fMenus;
  VChainListOf<VObject*> fMenuBars;
  VCommand* fGroupCommand = nullptr;
  VChainListOf<VCommand*> fMembers;
};
