// RunningFormServices: what interface objects and their looks ask of a running form's objects: how
// an object is laid out and what state it is in (for the filling of an interface object), its
// options, its window rectangle and title, the bevel block a bevel button keeps, its tabs, and its
// own drawing. The form objects are the forms runtime's, which is to install the answers; without it no
// object describes itself, an interface object stays cleared and the looks keep their own blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

class VFormContext;
class VFormObject;
class VI_BevelInfoBlock;
class VI_Handler;
struct VI_RangeRecord;

// The layout kinds of a form's objects.
enum : int16_t {
  kLayoutField = 1,
  kLayoutRectangle = 2,
  kLayoutRoundRect = 3,
  kLayoutOval = 4,
  kLayoutText = 5,
  kLayoutLine = 6,
  kLayoutActiveObject = 9,
  kLayoutSubArea = 11,
  kLayoutKind18 = 18,
  kLayoutKind19 = 19,
  kLayoutGroupBox = 20,
  kLayoutButtonGrid = 22,
};

// What the object's layout record and its state give, in the words of the filler.
struct FormObjectLayout {
  int16_t layoutKind = 0;
  TbRect windowRect{};  // the object's rectangle in window coordinates
  VFormContext* context = nullptr;
  int16_t borderStyle = 0;
  int32_t foreColor = 0;
  int32_t backColor = 0;
  const unsigned char* title = nullptr;  // the record's title text
  int16_t justification = 0;
  int16_t font = 0;
  int16_t size = 0;
  int16_t style = 0;
  VI_Handler* handler = nullptr;  // the record's look handler, resolved
  uint8_t objectType = 0;         // of active objects
  bool lineRising = false;
  bool threeState = false;
  bool verticalScrollBar = false;  // sub-areas
  bool horizontalScrollBar = false;
  void* groupTitle = nullptr;  // a group box's title text handle
  // The object's state.
  bool disabled = false;
  bool hasFocus = false;
  bool isDefault = false;
  bool pressed = false;  // bevel buttons of types 19 and 20
  bool hasFieldDescription = false;
  bool fieldEnterable = false;
  bool booleanField = false;
  bool booleanUndetermined = false;  // a list row's field set to neither value
  int32_t value = 0;  // the variable's value: a real rounded, a Boolean 0 or 1
  double realValue = 0;
  bool valueIsReal = false;
  // The title a pop-up shows: the chosen item of its list (type 24) or the text of its variable's
  // value (21, 25, 26); false when there is none.
  bool hasPopupText = false;
  unsigned char popupText[256] = {};
};

// The tabs of a tab control: from its item list, or from the visible lines of the hierarchical list
// its variable names, read in order until one cannot be read.
struct FormObjectTab {
  unsigned char label[256] = {};
  int32_t icon = 0;
  bool enabled = true;
};
struct FormObjectTabs {
  bool fromItems = true;
  int16_t count = 0;    // items or lines, whether or not all of them could be read
  int16_t current = 0;  // the current item or line, from 1
  int16_t firstVisible = 0;  // the record's first visible tab, from 1
  uint8_t option = 0;
  uint8_t extraOption = 0;
  std::vector<FormObjectTab> tabs;
};

struct RunningFormServices {
  bool (*describe)(VFormObject* object, FormObjectLayout* layout);
  // The second 32-bit word of the object's option record (bit 7 long presses, bit 6 the arrow menu).
  uint32_t (*optionWord)(VFormObject* object);
  bool (*windowRect)(VFormObject* object, TbRect* rect);
  bool (*title)(VFormObject* object, unsigned char* title);
  // The block a run-time bevel button keeps; null for any other object.
  VI_BevelInfoBlock* (*bevelBlock)(VFormObject* object);
  bool (*tabs)(VFormObject* object, FormObjectTabs* tabs);
  // The object draws itself into the current port, shown for the time even when it is hidden.
  void (*drawInto)(VFormObject* object);
  void (*redraw)(VFormObject* object);
  // A run-time combo box draws its text itself, in the area; false for any other object.
  bool (*drawOwnText)(VFormObject* object, const TbRect& area);
  // A gauge's range read from its title (minimum, maximum, step, fourth value, format and format
  // text), and its rectangle adjusted for the format and format text.
  bool (*parseGaugeTitle)(const unsigned char* title, VI_RangeRecord* range);
  void (*adjustGaugeBounds)(TbRect* bounds, int16_t format, const unsigned char* formatText);
};
// Without the forms runtime no object describes itself.
template <>
const RunningFormServices ServiceHook<RunningFormServices>::kStandard;

bool DescribeFormObject(VFormObject* object, FormObjectLayout* layout);
uint32_t FormObjectOptionWord(VFormObject* object);
bool FormObjectWindowRect(VFormObject* object, TbRect* rect);
bool FormObjectTitle(VFormObject* object, unsigned char* title);
VI_BevelInfoBlock* FormObjectBevelBlock(VFormObject* object);
bool FormObjectTabList(VFormObject* object, FormObjectTabs* tabs);
void DrawFormObjectInto(VFormObject* object);
void RedrawFormObject(VFormObject* object);
bool FormObjectDrawsOwnText(VFormObject* object, const TbRect& area);
bool ParseGaugeTitle(const unsigned char* title, VI_RangeRecord* range);
void AdjustGaugeBounds(TbRect* bounds, int16_t format, const unsigned char* formatText);
