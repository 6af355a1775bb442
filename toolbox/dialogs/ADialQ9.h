// ADialQ9: the base of the design environment's dialogs. Such a dialog shows a form of the resource files
// (found by name) through a dialog context of its own; the concrete dialogs override the hooks around the
// opening, the handling of each object event, the menu commands and the end. It runs modally (its own
// loop over the dialog steps) or modelessly (an event call-back registered with the dialog chain).
// The event kinds the dialog hears are the form event codes the form reports to its dialog.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/views/VMsgHandler.h"

class AView;

// The window kind code under which a modeless design dialog's window is known to the application.
constexpr uint32_t kDesignDialogWindowKind = 0x444C5139;  // 'DLQ9'
constexpr int16_t kDesignDialogDefaultKind = 5;

// The form event codes a dialog hears of its objects (the forms runtime's numbering).
enum : int16_t {
  kEventClickKind = 4,
  kEventDoubleClickKind = 13,
  kEventDropKind = 16,
  kEventKeyKind = 17,
  kEventMenuKind = 18,
  kEventUnloadKind = 24,
};

class ADialQ9 : public VMsgHandler {
 public:
  explicit ADialQ9(const char* formName);
  ~ADialQ9() override;
  ADialQ9(const ADialQ9&) = delete;
  ADialQ9& operator=(const ADialQ9&) = delete;

  virtual bool OpenModal(const char* formName);
  virtual bool OpenModeless(const char* formName);
  virtual bool Open(const char* formName, const TbRect& rect, bool modal, int16_t windowKind, bool modeless);
  virtual int32_t RunModal();
  // The event of every object the form reports (the form event code in kind); answers true.
  virtual bool HandleDialogEvent(TbEventRecord* event, const unsigned char* objectName, int16_t kind,
                                 bool enabledActive);
  virtual void BeforeOpen() {}
  virtual void AfterOpen() {}
  virtual void AfterClose(bool) {}
  // An activated object (its variable's name in eventName); clearing ended keeps the dialog open.
  virtual int32_t HandleObject(int16_t, const unsigned char*, bool, bool*) { return 0; }
  virtual void MenuCommand(int16_t, int16_t, uint16_t) {}
  virtual void GetInitialRect(TbRect* rect) { *rect = TbRect{0, 0, 0, 0}; }

  // Closes the dialog now (the destructor does it otherwise), before what its form shows goes.
  void Close();
  // Answers 0 when the dialog did not open; callers take any other answer as success.
  int32_t DoModal();
  // True while RunModal runs and the last step's object is exactly that name.
  bool IsEventObject(const char* name) const;
  void EnableObject(const char* variableName, bool enabled);
  void SetEnterableIfChanged(const char* objectName, bool enterable);
  // Shows or hides the objects of that name (or bound to a variable of that name); answers how many.
  int32_t SetObjectState(const char* name, bool byVariableName, bool flag);
  // The text of the object being edited when it is that one (true), else the variable's (false).
  bool GetObjectText(const char* name, unsigned char* text);
  // The moves between a source and a target list: out position -2 delete, -1 append, else the drop line.
  bool HandleTwoListEvent(TbEventRecord* event, const unsigned char* objectName, int16_t kind, const char* source,
                          const char* target, int32_t* position, bool* withinTarget);

  DialogContext* GetContext() const { return fContext; }
  const std::string& GetFormName() const { return fFormName; }
  int16_t GetWindowKind() const { return fWindowKind; }
  void SetWindowKind(int16_t kind) { fWindowKind = kind; }
  bool IsFinished() const { return fFinished != 0; }

  // The step call-back that hands every form event to the context's owner.
  static void DialogEventCallback(TbEventRecord* event, DialogContext* context, const unsigned char* objectName,
                                  int16_t kind, bool enabledActive);
  static bool ModelessEventCallback(TbEventRecord* event, DialogContext* context);

 private:
  DialogContext* fContext = nullptr;
  int16_t fWindowKind = kDesignDialogDefaultKind;
  unsigned char* fEventName = nullptr;
  std::string fFormName;
  uint8_t fFinished = 0;
};

// A width x height rectangle centred across the main frame's client area, a third of the way down.
void CenterDialogRect(TbRect* rect, int16_t width, int16_t height);

// The kinds of the events a dialog area hands to the framework view it holds.
enum : int16_t {
  kAreaIdle = 0,
  kAreaMouseDown = 1,
  kAreaMouseUp = 2,
  kAreaKeyDown = 3,
  kAreaAutoKey = 5,
  kAreaUpdate = 6,
  kAreaDrop = 16,
  kAreaCursor = 18,
  kAreaAskEvents = 20,
  kAreaFocusIn = 21,
  kAreaFocusOut = 22,
};
constexpr int32_t kAreaEventHandled = 301;
constexpr int32_t kAreaWantsEvents = 101;
struct AreaViewEvent {
  int16_t kind = 0;
  TbPoint where{};
  uint16_t modifiers = 0;
  uint8_t character = 0;
  TbRect bounds{};
};
// Drives a framework view placed in a dialog area; answers what the area's call-back answers.
int32_t ViewAreaEventProc(AView* view, const AreaViewEvent& event);

// The window description of a dialog's window, for the framework items a tool window attaches to a
// dialog: it adds nothing to AWindowDesc but takes its window from the dialog context.
class ADialWindowDesc : public AWindowDesc {
 public:
  explicit ADialWindowDesc(DialogContext* context);
};
