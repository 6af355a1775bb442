// AControlViews: push buttons, check boxes and radio buttons in framework windows. The porting
// layer has no control records, so each view draws itself through the look in force (the same
// objects the forms show) and follows the mouse itself; a hit reports the view's command and value
// to its window (VMsgHandler::DoCommand).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/AView.h"

// The current port's text state as a control's drawing changes it.
struct PortTextState {
  int16_t font = 0;
  int16_t size = 0;
  uint8_t face = 0;
  int16_t mode = 0;
  TbRGBColor foreColor{};
  TbRGBColor backColor{};
};
void SavePortTextState(PortTextState* state);
void RestorePortTextState(const PortTextState& state);
// The current port's text state for a drawing that sets its own, given back at the end of the scope.
class KeptPortTextState {
 public:
  KeptPortTextState() { SavePortTextState(&fState); }
  ~KeptPortTextState() { RestorePortTextState(fState); }
  KeptPortTextState(const KeptPortTextState&) = delete;
  KeptPortTextState& operator=(const KeptPortTextState&) = delete;

 private:
  PortTextState fState;
};

class AControlView : public AView {
 public:
  AControlView();

  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void DrawContent() override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  bool GetRegion(TbRegion*) override { return false; }
  void SetValue(int32_t value) override;
  int32_t GetValue() override { return fValue; }
  void SetCommand(intptr_t command) override { fCommand = int32_t(command); }
  intptr_t GetCommand() override { return fCommand; }
  bool Hit(TbPoint point, uint16_t modifiers) override;

  virtual int32_t GetMinimum() { return 0; }
  virtual int32_t GetMaximum() { return 1; }
  // The form object type the look draws the control as.
  virtual uint8_t GetControlKind(int32_t) = 0;
  // Saves the port's text state and makes the look's background the back colour.
  virtual void SaveTextState(PortTextState* state);
  virtual void RestoreTextState(const PortTextState& state);

  int16_t GetLastPart() const { return fLastPart; }
  const unsigned char* GetTitle() const { return fTitle; }

 protected:
  void Draw(bool pressed);

  int32_t fCommand = 0;
  int16_t fLastPart = 0;
  int32_t fValue = 0;
  unsigned char fTitle[256] = {};
};

class APushButtonView : public AControlView {
 public:
  APushButtonView() { fKind = kViewKindPushButton; }
  uint8_t GetControlKind(int32_t) override;
};

// Value 1 becomes 0; any other value becomes 1.
class ACheckBoxView : public AControlView {
 public:
  ACheckBoxView() { fKind = kViewKindCheckBox; }
  uint8_t GetControlKind(int32_t) override;
  bool Hit(TbPoint point, uint16_t modifiers) override;
};

// Becomes 1; the window clears the others of its group.
class ARadioButtonView : public AControlView {
 public:
  ARadioButtonView() { fKind = kViewKindRadioButton; }
  uint8_t GetControlKind(int32_t) override;
  bool Hit(TbPoint point, uint16_t modifiers) override;
};
