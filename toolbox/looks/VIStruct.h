// VIStruct: the data record of an interface object: what a look handler draws (the look kind), its
// rectangle in the port it is drawn into, its state, value, title and colours. The record is copied
// whole; it points at what it does not own (the title, the items).
#pragma once

#include <cstdint>

#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbTypes.h"

// Look kinds: what the handler draws.
enum : int16_t {
  kLookPlaceholder = 0,
  kLookLine = 1,
  kLookRectangle = 2,
  kLookGroupBox = 3,
  kLookPushButton = 4,
  kLookRadioButton = 5,
  kLookCheckBox = 6,
  kLookBooleanPair = 7,
  kLookPlain = 8,
  kLookOval = 9,
  kLookRoundRect = 10,
  kLookThermometer = 11,
  kLookRuler = 12,
  kLookDial = 13,
  kLookPopup = 14,
  kLookBevelButton = 15,
  kLookButtonGrid = 16,
  kLookSplitter = 17,
  kLookTabControl = 18,
  kLookComboBox = 19,
  kLookScrollBar = 20,
};

// The bits of flags and flags2.
enum : uint8_t {
  kIObjEnabled = 0x02,
  kIObjFocus = 0x08,
  kIObjActiveValue = 0x10,  // enterable fields; gauges whose value is a number
  kIObjDefaultRing = 0x20,
  kIObjThreeState = 0x80,
  kIObjStartsHighlighted = 0x04,  // of flags2
};

// Highlight states.
enum : int32_t {
  kHiliteNormal = 0,
  kHilitePressed = 1,
  kHilitePressedOutside = 2,
  kHiliteHighlighted = 3,
  kHiliteArrowPressed = 4,
};

constexpr uint8_t kNoObjectType = 255;

// The range of a thermometer, ruler, dial or scroll bar, which result points to.
struct VI_RangeRecord {
  double minimum;
  double maximum;
  double step;
  double fourth;  // used by the ruler's drawing
  int16_t format;
  unsigned char formatText[32];  // length-prefixed, at most 31 characters
};

class VIStruct {
 public:
  VIStruct() = default;
  VIStruct(const VIStruct&) = default;
  VIStruct& operator=(const VIStruct&) = default;
  virtual ~VIStruct() = default;

  int16_t request = 0;
  int16_t notHandled = 0;
  int16_t lookKind = 0;
  int16_t borderStyle = 0;
  TbRect bounds{};
  uint8_t flags = 0;
  uint8_t flags2 = 0;
  const unsigned char* title = nullptr;
  int16_t justification = 0;
  int32_t value = 0;
  uint8_t objectType = 0;
  uint8_t lineRising = 0;
  intptr_t result = 0;  // a gauge's range record, or what tracking found
  int32_t foreColor = 0;
  int32_t backColor = 0;
  void* items = nullptr;
  TbGWorldPtr cachedBuffer = nullptr;
  TbRect cachedBufferRect{};
  double numValue = 0;
};
