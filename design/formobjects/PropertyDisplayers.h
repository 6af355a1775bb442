// PropertyDisplayers: the rows of the property list. A theme row groups property rows and folds
// them; a property row owns one control of the view toolbox, bound to the command of its property
// number, which lies detached while the row is not shown, sits in the row's value cell while it is,
// and is the in-place editor while the row is current. A row that is not current draws its value
// itself, in the way its kind of value wants (text, line sample, colour swatch, check box).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class PropertyList;
class VCommand;
class VControl;
class VIcon;
class VKeySwitch;
class VPainter;
class VResourceFile;

class PropertyDisplayer : public VObject {
 public:
  // Answers the rows the displayer takes in the list for the applicability table.
  virtual int32_t UpdateRows(int8_t* table, bool hide, int16_t mode) = 0;
  virtual void SetShown(bool shown) { fShown = shown; }
  virtual void SetEnabled(bool enabled) { fEnabled = enabled; }
  virtual void SetRow(PropertyList* list, int16_t row);
  virtual bool IsTheme() const = 0;
  // 0 when the key was taken, 1 when not.
  virtual int16_t HandleKey(PropertyList&, VKeySwitch&) { return 1; }
  virtual std::string GetName() const = 0;
  virtual VControl* GetControl() const { return nullptr; }
  virtual int32_t GetPropertyNumber() const { return 0; }

  int16_t Row() const { return fRow; }
  bool Shown() const { return fShown; }
  bool Enabled() const { return fEnabled; }

 protected:
  int16_t fRow = 0;
  bool fShown = false;
  bool fEnabled = false;
};

class TruePropertyDisplayer : public PropertyDisplayer {
 public:
  ~TruePropertyDisplayer() override;
  int32_t UpdateRows(int8_t* table, bool hide, int16_t mode) override;
  void SetRow(PropertyList* list, int16_t row) override;
  bool IsTheme() const override { return false; }
  int16_t HandleKey(PropertyList& list, VKeySwitch& key) override;
  std::string GetName() const override;
  VControl* GetControl() const override { return fControl; }
  int32_t GetPropertyNumber() const override { return fProperty; }

  virtual void DrawValue(VPainter& painter, PropertyList& list, int32_t x, int32_t y, int32_t width, int32_t height,
                         bool current);
  // False when the row is enabled; else the cell is filled as a disabled one.
  virtual bool DrawDisabledValue(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void SetActive(PropertyList& list, bool active);
  virtual void UpdateFromCommand(VCommand& command, bool readOnly);
  // Whether the control stands visible in its cell whenever the row is shown.
  virtual bool AlwaysVisible() const { return false; }
  // The control was deleted by the view that held it.
  void ForgetControl() { fControl = nullptr; }

 protected:
  TruePropertyDisplayer(int32_t property, VControl* control);
  // Every kind, once its control is built: a value in the command, the control hidden and detached.
  void Settle();
  void FillCell(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawBottomLine(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawHollow(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height);
  // A sample's cell (a line, a colour) made ready: the command whose value is to be drawn, or null
  // when the cell is drawn already (disabled, its control shown, or hollow for no single value).
  VCommand* BeginSampleCell(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height);

  int32_t fProperty;
  VControl* fControl;
};

class EditPropertyDisplayer : public TruePropertyDisplayer {
 public:
  EditPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file, int16_t resource, int32_t property);
};

class ButtonPropertyDisplayer : public TruePropertyDisplayer {
 public:
  ButtonPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file, int16_t resource,
                          int32_t property);
  bool AlwaysVisible() const override { return true; }
  void SetActive(PropertyList&, bool) override {}
};

class DropDownPropertyDisplayer : public TruePropertyDisplayer {
 public:
  DropDownPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file, int16_t resource,
                            int32_t property);
  void SetActive(PropertyList& list, bool active) override;

 private:
  bool fOpensWithoutChoices = false;
};

class LinePropertyDisplayer : public TruePropertyDisplayer {
 public:
  LinePropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file, int16_t resource, int32_t property);
  void DrawValue(VPainter& painter, PropertyList& list, int32_t x, int32_t y, int32_t width, int32_t height,
                 bool current) override;
};

class PatternPropertyDisplayer : public TruePropertyDisplayer {
 public:
  PatternPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file, int16_t resource,
                           int32_t property);
  void DrawValue(VPainter& painter, PropertyList& list, int32_t x, int32_t y, int32_t width, int32_t height,
                 bool current) override;
};

// The keyboard shortcut's row: its editor is bound to the shortcut's command and its button to the
// command that asks for a new shortcut; the row draws the shortcut's text.
class KeySwitchPropertyDisplayer : public TruePropertyDisplayer {
 public:
  KeySwitchPropertyDisplayer(PropertyList& list, VPainter* painter);
  // Its editor takes no keys: the keyboard stays the list's.
  int16_t HandleKey(PropertyList&, VKeySwitch&) override { return 1; }
  void DrawValue(VPainter& painter, PropertyList& list, int32_t x, int32_t y, int32_t width, int32_t height,
                 bool current) override;
};

class CheckBoxPropertyDisplayer : public TruePropertyDisplayer {
 public:
  CheckBoxPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file, int16_t resource,
                            int32_t property);
  bool AlwaysVisible() const override { return true; }
  void DrawValue(VPainter& painter, PropertyList& list, int32_t x, int32_t y, int32_t width, int32_t height,
                 bool current) override;
  int16_t HandleKey(PropertyList& list, VKeySwitch& key) override;
  void UpdateFromCommand(VCommand& command, bool readOnly) override;
};

class ColorPropertyDisplayer : public TruePropertyDisplayer {
 public:
  ColorPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file, int16_t resource,
                         int32_t property);
  void DrawValue(VPainter& painter, PropertyList& list, int32_t x, int32_t y, int32_t width, int32_t height,
                 bool current) override;
};

// Whether the command holds no value (the selected objects differ).
bool HoldsNoValue(const VCommand& command);

// The row of the entry's kind; null for a type code that names no kind.
std::unique_ptr<TruePropertyDisplayer> MakePropertyDisplayer(TbTypeCode kind, PropertyList& list, VPainter* painter,
                                                             VResourceFile* file, int16_t resource, int32_t property);

class ThemePropertyDisplayer : public PropertyDisplayer {
 public:
  ThemePropertyDisplayer(PropertyList& list, const std::string& name, int16_t icon, int16_t menu, int16_t theme);
  ~ThemePropertyDisplayer() override;
  int32_t UpdateRows(int8_t* table, bool hide, int16_t mode) override;
  bool IsTheme() const override { return true; }
  int16_t HandleKey(PropertyList& list, VKeySwitch& key) override;
  std::string GetName() const override { return fName; }
  int32_t GetPropertyNumber() const override { return fSwitchProperty; }

  void AddRow(std::unique_ptr<TruePropertyDisplayer> row) { fRows.push_back(std::move(row)); }
  const std::vector<std::unique_ptr<TruePropertyDisplayer>>& Rows() const { return fRows; }
  bool Expanded() const { return fExpanded; }
  void SetExpanded(bool expanded) { fExpanded = expanded; }
  int32_t SwitchState() const { return fSwitchState; }
  void SetSwitchState(int32_t state) { fSwitchState = state; }
  int16_t ThemeNumber() const { return fTheme; }
  int16_t IconNumber() const { return fIcon; }
  // The icon drawn beside the name; null when the theme names none.
  VIcon* Icon() const { return fIconImage.get(); }

 private:
  std::vector<std::unique_ptr<TruePropertyDisplayer>> fRows;
  std::string fName;
  bool fExpanded = true;
  int16_t fIcon = 0, fMenu = 0;
  std::unique_ptr<VIcon> fIconImage;
  int32_t fSwitchProperty = 0;
  int32_t fSwitchState = 2;
  int16_t fTheme = 0;
};
