// LabelModel: the client's one label: the sheet (paper, margins, labels across and down, gaps, fill
// order), its print settings and the objects laid out on one label. Slot 0 of the objects is a
// template that is never drawn or printed; the objects are slots 1 to the count. Every length is a
// count of points (1/72 inch). The label lives in the folder's state from its first use until that
// state is reset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

enum : int16_t {
  kLabelStaticText = 1,
  kLabelRectangle = 2,
  kLabelRoundRect = 3,
  kLabelOval = 4,
  kLabelLine = 5,
  kLabelPicture = 6,
  kLabelFieldObject = 7,
};

// When the label's method runs while labels print.
enum : uint8_t { kRunOncePerRecord = 0, kRunOncePerLabel = 1 };

enum : int32_t { kUnitPoints = 1, kUnitMillimetres = 2, kUnitCentimetres = 3, kUnitInches = 4 };

constexpr int16_t kMostLabelObjects = 500;
constexpr int16_t kMostLabelsAcross = 25;
constexpr int16_t kMostLabelsDown = 25;
// The lengths of the length-prefixed texts, their length byte included.
constexpr size_t kLabelNameSize = 42;
constexpr size_t kLabelFileNameSize = 256;

// One field of a field object: a negative field number starts a new line.
struct LabelField {
  int16_t table = 0;
  int16_t field = 0;
};

struct LabelObject {
  uint8_t selected = 0;
  uint8_t workMark = 0;
  TbRect bounds{0, 0, 1, 1};  // top, left, bottom, right
  uint8_t framePattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t fillPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t textStyle = 0;
  std::string text;  // a static text's characters, or a field object's caption
  std::string format;
  std::string fontName;
  int16_t fontNumber = 1;
  int16_t lineThickness = 0;
  int16_t frameColor = 0;
  int16_t frameBackColor = 0;  // negative: transparent
  int16_t reserved = 0;
  int16_t fontSize = 9;
  int16_t justification = 2;
  int16_t kind = kLabelStaticText;
  int16_t fillColor = 0;
  int16_t fillBackColor = 0;  // negative: transparent
  int16_t fieldType = 0;
  std::vector<LabelField> fields;
  std::vector<uint8_t> picture;
  int32_t reservedValues[4] = {1, 2, 3, 4};
};

struct LabelRecord {
  TbRect verticalPreviewArea{};
  TbRect horizontalPreviewArea{};
  TbRect paperRect{};
  TbRect pageRect{};
  TbRect labelsArea{};
  TbRect labelRect{};
  TbRect editingArea{};
  double previewScale = 1.0;
  double editingZoom = 1.0;
  uint8_t areaFocused = 0;
  uint8_t areaDrawn = 0;
  uint8_t previewDrawn = 0;
  uint8_t layoutChanged = 0;
  uint8_t sizeMode = 0;
  uint8_t orientation = 0;
  uint8_t fillOrder = 0;  // 0 across first, 1 down first
  uint8_t methodMode = 0;
  int16_t currentTool = 1;
  int16_t dropTarget = 0;
  int16_t pendingProperties = 0;
  int16_t labelWidth = 255;
  int16_t labelHeight = 113;
  int16_t firstLabel = 1;
  int16_t labelsDown = 7;
  int16_t labelsAcross = 2;
  int16_t topMargin = 0;
  int16_t bottomMargin = 0;
  int16_t leftMargin = 0;
  int16_t rightMargin = 0;
  int16_t horizontalGap = 0;
  int16_t verticalGap = 0;
  int16_t labelsPerRecord = 1;
  int16_t layoutFormNumber = -1;
  std::string layoutFormName;
  std::string reservedText;
  std::string methodName;
  // The label's own print settings as stored; empty when it has none.
  std::vector<uint8_t> printRecord;
  int32_t reservedValues[3] = {1, 2, 3};
  int32_t unit = kUnitPoints;
  std::string fileName;
  std::vector<LabelObject> objects;  // the template, then the objects

  int16_t ObjectCount() const { return int16_t(objects.empty() ? 0 : objects.size() - 1); }
};

// The program's label, null until first needed.
LabelRecord* ProgramLabel();
// Makes a label with the defaults and makes it the program's label, its paper and page those of
// the print session (the open job's, else the printer's defaults) and its margins between them.
bool NewLabelRecord();

// The label's paper and page become those of the print session as it stands, its margins between them.
void TakeSessionPaper(LabelRecord& label);

void DeleteLabelObject(int16_t index);
// The label without objects (its template kept), its editing area to be drawn again.
void DeleteAllObjects(LabelRecord& label);
// The program label's objects that are selected.
int16_t CountSelectedObjects();

// The one-level undo: the whole label as its stored form. A second swap redoes what the first undid.
int32_t TakeLabelSnapshot(std::vector<uint8_t>* snapshot);
int32_t SwapLabelSnapshot(std::vector<uint8_t>* snapshot);
