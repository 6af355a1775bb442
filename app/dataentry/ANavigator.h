// ANavigator: the navigation palette of an entry: a strip along the window's left edge. An input
// form's (`ANv_Page`) holds picture buttons for the moves between records, the page steps, accept,
// cancel and delete, and the record counters; a search form's (`ANv_Search`) and a form run as a
// dialog's (`ANv_Dialog`) hold an accepting default button and a cancelling one, drawn by the look;
// a list form's (`ANv_List`) one accepting button that ends the list.
// The entry asks it to draw, hands it the clicks in the strip, and after every change has it take
// the command states, a disabled picture button drawn with its third icon. A picture button is
// drawn pressed (its second icon) while the mouse is held over it; a click answers the action of
// the button it was released over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VIcon.h"

struct FormRecord;
class RecordEntryContext;
class VFormContext;
class VPainter;

class ANavigatorControl {
 public:
  explicit ANavigatorControl(int16_t top, int16_t left) : fTop(top), fLeft(left) {}
  virtual ~ANavigatorControl() = default;
  virtual void Draw(VPainter& painter) = 0;
  // Follows the mouse from a press at the point until it is released (in the window, when given)
  // and answers the action to run, 0 for none.
  virtual int16_t TrackClick(int16_t, int16_t, TbWindowPtr) { return 0; }
  virtual bool HitTest(int16_t, int16_t) const { return false; }
  // True when what it shows changed.
  virtual bool UpdateState(RecordEntryContext&, const uint8_t*) { return false; }
  bool Enabled() const { return fEnabled; }
  // The form it is drawn for, and the record entry whose states it takes (null for a list).
  void SetContext(VFormContext* form, RecordEntryContext* context) {
    fForm = form;
    fContext = context;
  }
  int16_t Top() const { return fTop; }
  int16_t Left() const { return fLeft; }

 protected:
  int16_t fTop, fLeft;
  bool fEnabled = true;
  VFormContext* fForm = nullptr;
  RecordEntryContext* fContext = nullptr;
};

class ANvPictureButton : public ANavigatorControl {
 public:
  ANvPictureButton(int16_t top, int16_t left, int16_t icon, uint8_t action);
  void Draw(VPainter& painter) override;
  int16_t TrackClick(int16_t v, int16_t h, TbWindowPtr window) override;
  bool HitTest(int16_t v, int16_t h) const override;
  bool UpdateState(RecordEntryContext& context, const uint8_t* states) override;
  uint8_t Action() const { return fAction; }
  // Drawn with its pressed icon while the mouse is held over it.
  void SetPressed(bool pressed) { fPressed = pressed; }
  bool Pressed() const { return fPressed; }

 private:
  VIcon fNormal, fPressedIcon, fDisabled;
  uint8_t fAction;
  bool fPressed = false;
};

// A push button drawn by the current look; the one whose action is accept is the default button.
class ANvButton : public ANavigatorControl {
 public:
  ANvButton(int16_t top, int16_t left, int16_t width, int16_t height, uint8_t action, const unsigned char* title);
  void Draw(VPainter& painter) override;
  int16_t TrackClick(int16_t v, int16_t h, TbWindowPtr window) override;
  bool HitTest(int16_t v, int16_t h) const override;
  uint8_t Action() const { return fAction; }
  int16_t Width() const { return fWidth; }
  const unsigned char* Title() const { return fTitle; }

 private:
  int16_t fWidth, fHeight;
  uint8_t fAction;
  unsigned char fTitle[64];
};

// What a record number shows.
enum : uint8_t { kShowSelectionSize = 0, kShowPosition = 1 };

class ANvRecordNumber : public ANavigatorControl {
 public:
  ANvRecordNumber(int16_t bottom, int16_t left, uint8_t shows) : ANavigatorControl(bottom, left), fShows(shows) {}
  void Draw(VPainter& painter) override;
  bool UpdateState(RecordEntryContext& context, const uint8_t* states) override;

 private:
  uint8_t fShows;
  int32_t fDrawn = -42;  // so that the first check asks for drawing
  int32_t fValue = -3;
};

class ANavigator {
 public:
  virtual ~ANavigator() = default;
  // Builds the controls; the width of the strip.
  virtual int16_t BuildControls() = 0;
  virtual int16_t MinimumHeight() const { return 0; }
  void Attach(VFormContext* context);
  // The states taken from the context; true when the strip must be drawn again.
  bool UpdateNavigator();
  void DrawNavigator(VPainter& painter, int16_t height);
  int16_t ClickNavigator(int16_t v, int16_t h);
  int16_t Width() const { return fWidth; }
  const std::vector<std::unique_ptr<ANavigatorControl>>& Controls() const { return fControls; }
  // The window the palette is drawn in while a press is followed (null before it is shown).
  TbWindowPtr Window() const;

 protected:
  std::vector<std::unique_ptr<ANavigatorControl>> fControls;

 private:
  VFormContext* fForm = nullptr;
  RecordEntryContext* fContext = nullptr;  // null for a list, which has no command states here
  int16_t fWidth = 0;
};

// The input form's palette.
class ANv_Page : public ANavigator {
 public:
  int16_t BuildControls() override;
  int16_t MinimumHeight() const override;
};

// Two push buttons, one above the other: the accepting default one, then the cancelling one.
class ANvTwoButtons : public ANavigator {
 public:
  struct Title { int16_t list, item; };
  ANvTwoButtons(Title accept, Title cancel) : fAccept(accept), fCancel(cancel) {}
  int16_t BuildControls() override;

 private:
  Title fAccept, fCancel;
};

// The search form's palette: Search and Cancel.
class ANv_Search : public ANvTwoButtons {
 public:
  ANv_Search();
};

// The palette of a form run as a dialog: OK and Cancel.
class ANv_Dialog : public ANvTwoButtons {
 public:
  ANv_Dialog();
};

// The list form's palette: Done, which accepts the list.
class ANv_List : public ANavigator {
 public:
  int16_t BuildControls() override;
};

enum class NavigatorKind : uint8_t { kPage, kSearch, kDialog, kList };

// Whether a form is entered with the palette: not when it has a subform, a list box or a button
// of its own (its designer gave it its own way to move and end).
bool FormTakesNavigator(const FormRecord& form);
std::unique_ptr<ANavigator> CreateNavigator(VFormContext* context, NavigatorKind kind);
