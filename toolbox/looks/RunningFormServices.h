// FormObjectServices: what an interface object reads of a running form's object when it is filled
// from one. The form objects are the forms runtime's, which installs the answer; without it no
// object describes itself and the interface object stays cleared.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VFormContext;
class VFormObject;
class VI_Handler;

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
  int32_t value = 0;  // the variable's value: a real rounded, a Boolean 0 or 1
  double realValue = 0;
  bool valueIsReal = false;
  // The title a pop-up shows: the chosen item of its list (type 24) or the text of its variable's
  // value (21, 25, 26); false when there is none.
  bool hasPopupText = false;
  unsigned char popupText[256] = {};
};

struct FormObjectServices {
  bool (*describe)(VFormObject* object, FormObjectLayout* layout);
};

void InstallFormObjectServices(const FormObjectServices& services);

bool DescribeFormObject(VFormObject* object, FormObjectLayout* layout);
