// VFormWindow: the window that shows a form context: a document window of the task whose one view
// (VFormView) covers the content, draws the form in the window's look and hands clicks and keys to
// the context in form coordinates. The window owns neither the context nor its form.
#pragma once

#include "forms/runtime/RuntimeObjectRecord.h"
#include "toolbox/views/FrameTextDrop.h"
#include "toolbox/views/VView.h"
#include "toolbox/views/VWindow.h"

class AExternalControlArray;
class VFormContext;
class VTask_Root;

class VFormView : public VView {
 public:
  VFormView(VFrame* parent, VFormContext* context);
  VFormContext* GetContext() const { return fContext; }
  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  // The right button reaches a plug-in area alone, as a click with the Control flag.
  bool RightMouseDown(VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  // The wheel scrolls the subform under the pointer.
  void HandleWheel(VClic& clic) override;
  // The idle pass goes on to the form's objects.
  void Idle(bool mouseDown) override;
  // The window's activation reaches the plug-in area holding the focus.
  void Activate(bool active) override;
  // After a press, the object that follows the mouse gets its moves and its release.
  bool WantsMouseStillDown() const override;
  void MouseStillDown(const VPoint& point) override;
  bool MouseUp(VClic& clic) override;
  // A drop of text or a file onto an entry area: the area takes the focus and its editor the drop.
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;

 private:
  bool DropOnEntry(const FrameTextDrop& drop);
  VFormObject* MouseFollower() const;

  VFormContext* fContext;
};

// The porting-layer window a form window makes for itself: made before the VWindow that wraps it and
// disposed after it, so that it is registered as a document window of its own (and takes the
// activation) rather than a window the view toolbox made and left disabled.
class FormMacWindow {
 public:
  // The height of the form window's title bar, above the content placed at the point asked.
  static int16_t TitleHeight();

 protected:
  FormMacWindow() : fMade(nullptr) {}
  FormMacWindow(VFormContext* context, int32_t x, int32_t y, bool zoomBox);
  ~FormMacWindow();
  FormMacWindow(const FormMacWindow&) = delete;
  FormMacWindow& operator=(const FormMacWindow&) = delete;
  TbWindowPtr fMade;
};

class VFormWindow : private FormMacWindow, public VWindow {
 public:
  // Shows the context's form at (x, y) of the screen, sized to the form, titled so.
  // With zoomBox the window's title bar has a zoom box too (the client's input form).
  VFormWindow(VTask_Root* task, VFormContext* context, int32_t x, int32_t y, const char* title, bool zoomBox = false);
  // Shows the context's form in a window made by someone else (a dialog's), which it leaves in place.
  VFormWindow(TbWindowPtr window, VFormContext* context);
  ~VFormWindow() override;
  // A window it made moves and sizes as asked; a window made by someone else stays as its maker has it.
  void SetPosition(int32_t x, int32_t y, int16_t mode) override;
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  VFormContext* GetContext() const { return fContext; }
  VFormView* GetView() const { return fView; }
  void InvalidateFormRect(const ObjectRect& rect);
  // The controls dialogs placed in the window outside the form (null until the first is added).
  AExternalControlArray* ExternalControls() const { return fExternalControls; }
  void SetExternalControls(AExternalControlArray* controls) { fExternalControls = controls; }

 private:
  void MakeView();
  void TellFocusWindowMade();
  VFormObject* FocusShown() const;

  VFormContext* fContext;
  VFormView* fView;
  AExternalControlArray* fExternalControls = nullptr;
};
