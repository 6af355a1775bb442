// PropertyNumbers: the numbers that name the properties the form editor shows; each is also the
// command number of its row's control and of the command messages that carry its value.
#pragma once

#include <cstdint>

enum : int32_t {
  // Form-level properties: applicable only while nothing is selected.
  kFirstFormProperty = 60,
  kLastFormProperty = 163,
  kPropFormTitle = 101,
  kPropAccessGroup = 103,
  kPropOwnerGroup = 104,
  kPropMenuBar = 108,
  kPropInheritedTable = 110,
  kPropInheritedForm = 111,
  kPropSizeReference = 150,
  kPropFormWidth = 151,
  kPropFormHeight = 152,
  kPropFormMarginH = 153,
  kPropFormMarginV = 154,
  kPropFormFixedWidth = 155,
  kPropFormFixedHeight = 156,
  kPropFormSizingSwitch = 163,
  // Object properties.
  kFirstObjectProperty = 170,
  kPropAlphaFormat = 170,
  kPropNumberFormat = 171,
  kPropKindName = 200,
  kPropObjectName = 201,
  kPropAdvancedProperties = 203,  // a plug-in area's own properties, which its plug-in edits
  kPropLeft = 210,
  kPropTop = 211,
  kPropRight = 212,
  kPropBottom = 213,
  kPropWidth = 214,
  kPropHeight = 215,
  kPropBorder = 221,
  kPropBackColor = 222,
  kPropFillPattern = 223,
  kPropForeColor = 224,
  kPropLinePattern = 225,
  kPropLineWidth = 226,
  kPropStyleSheet = 230,
  kPropFont = 231,
  kPropFontSize = 232,
  kPropBold = 233,
  kPropItalic = 234,
  kPropUnderline = 235,
  kPropJustification = 237,
  kPropFieldTable = 240,
  kPropVariableName = 241,
  kPropHeaderTitle = 242,
  kPropHelpTip = 246,
  kPropEnterable = 247,
  kPropDraggable = 249,
  kPropDroppable = 250,
  kPropFieldName = 251,
  kPropShortcut = 253,
  kPropShortcutButton = 254,
  kPropEntryFilter = 273,
  kPropChoiceList = 277,
  kPropRequiredList = 278,
  kPropExcludedList = 279,
  kPropSubformTable = 340,
  kPropListForm = 341,
  kPropDetailForm = 342,
  // Event flags: property n is bit n - 370 of the 64-bit event mask; the form's run to 415.
  kFirstEventProperty = 370,
  kLastFormEventProperty = 415,
  kLastEventProperty = 433,
  // The user-editable theme switches.
  kFirstThemeSwitch = 470,
  kLastThemeSwitch = 482,
  kThemeSwitchCount = kLastThemeSwitch - kFirstThemeSwitch + 1,
  // The least size of every kind's property set; messages 60 to this are property commands.
  kLeastPropertySetSize = 521,
};

// The automatic colour of the colour properties.
constexpr uint32_t kAutomaticColorValue = 0xFF000001;
