// ATextEditView: the framework's editable text item (class 'Edit'): one of the porting layer's
// edit fields laid over the view's bounds. It takes the focus, shows its caret only while it is
// its window's active edit item, takes dropped text and answers the window's edit commands.
// Its text is the program's Mac Roman text; the field keeps it as UTF-16.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/porting/TbEditField.h"
#include "toolbox/dialogs/AView.h"

constexpr uint32_t kDragKindText = TbFourCC("text");
constexpr int16_t kTextCursorId = 1;
constexpr int32_t kEditTextLimit = 32700;

class ATextEditView : public AView {
 public:
  ATextEditView();
  ~ATextEditView() override;

  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void DrawContent() override;
  void AdjustCursor(TbPoint point, uint16_t modifiers) override;
  bool ContainsPoint(TbPoint point) override;
  bool Idle() override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  void TrackMouse(TbPoint point) override;
  uint32_t AcceptDrop(TbPoint, AView*, TbRegion*, ADropDataHandler*) override { return kDragKindText; }
  void Drop(AView* source, TbPoint point, const void* data, int32_t length, uint32_t kind) override;
  bool KeyDown(uint8_t character, uint16_t modifiers) override;
  bool CanFocus() override { return true; }
  bool Cut() override;
  bool Copy() override;
  bool Paste() override;
  bool Clear() override;
  bool SelectAll() override;
  bool DoCommand(int32_t code, intptr_t value, intptr_t data) override;
  void SetEnabled(bool enabled, bool redraw) override;
  void SetBounds(const TbRect& rect, bool redraw) override;
  void SetText(const unsigned char* text) override;
  void FocusChanged(bool focused) override;

  virtual void SetActive(bool active);

  bool IsActive() const { return fActive != 0; }
  TbEditField* GetEditRecord() const { return fEdit.get(); }
  // The text in the program's character set.
  std::string GetText() const;
  void SetHittable(bool on) { fHittable = on ? 1 : 0; }

 private:
  uint8_t fActive = 0;
  std::unique_ptr<TbEditField> fEdit;
  uint8_t fHittable = 1;
  int16_t fNumber = -1;
  int32_t fFirst = 0;
  int32_t fSecond = 0;
};
