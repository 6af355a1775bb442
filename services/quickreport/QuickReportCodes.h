// QuickReportCodes: the numbers the quick report shares with its documents, its outputs and the
// language: row kinds, operation bits, output kinds, error answers and chunk tags.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Row kinds of the model: 0 titles, 1 detail, 2 + c break level c; fonts of the page bands.
enum : int16_t {
  kQRTitleRow = 0,
  kQRDetailRow = 1,
  kQRFirstBreakRow = 2,
  kQRPageHeaderRow = 1000,
  kQRPageFooterRow = 1001,
};

// Operations of a break line, one bit each.
enum : uint8_t {
  kQRSum = 1,
  kQRAverage = 2,
  kQRMinimum = 4,
  kQRMaximum = 8,
  kQRCount = 16,
  kQRStandardDeviation = 32,
  kQRAllOperations = 63,
};

enum : int32_t {
  kQRListReport = 0,
  kQRCrossTable = 1,
};

// Output kinds, stored in documents.
enum : int32_t {
  kQRPrinterOutput = 2500,
  kQRFileOutput = 2501,
  kQRGraphOutput = 2502,
  kQRSpreadsheetOutput = 2503,
  kQRHTMLOutput = 2504,
};

// Answers of the document reader.
enum : int32_t {
  kQRInvalidTable = -1,
  kQRStreamUnusable = -3,
  kQRInvalidReference = -7,
  kQROutputUnreadable = -9,
};

// Alignment codes of a cell's font.
enum : int16_t {
  kQRAlignByType = 0,
  kQRAlignRight = 9,
  kQRAlignLeft = 10,
  kQRAlignCentre = 11,
};

// Type codes that decide formats and alignment.
enum : int16_t {
  kQRTypeUnknown = 5,
  kQRTypeTime = 11,
};

constexpr int16_t kQRHiddenX = -10000;
// The attributes of several cells' fonts that differ.
constexpr int16_t kQRMixedSize = -1;
constexpr int16_t kQRMixedFontNumber = -1000;
constexpr int16_t kQRMixedAlignment = -1;
constexpr int32_t kQRMixedColour = int32_t(0x8FFFFFFF);
constexpr int16_t kQRDefaultBandHeight = 25;
constexpr int32_t kQRMostText = 63;  // the fixed-capacity strings of the model

// String lists of the resource file.
constexpr int16_t kQROperationLabelsList = 135;
constexpr int16_t kQRMessagesList = 14920;

constexpr uint32_t kQRDocumentFileType = TbFourCC("Q9SE");
constexpr uint16_t kQRDocumentMagic = 0x801A;
constexpr int16_t kQRDocumentVersion = 2;
// A document of more bytes is no report.
constexpr int64_t kQRMostDocumentBytes = 16 << 20;
