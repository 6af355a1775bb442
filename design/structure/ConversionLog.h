// ConversionLog: the report of a long structure operation (the conversion of an older database), as
// numbered lines appended to a text file beside the database and collected in a memory buffer, and
// its progress in a panel of two status lines and the error text. The file is only ever appended to,
// so an earlier operation's report stays in it.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct ByteBuffer;
struct DialogContext;

constexpr int16_t kConversionLogTexts = 8006;  // 1 the log file's name, 2 its heading
constexpr int16_t kConversionLogNameItem = 1, kConversionLogHeadingItem = 2;
constexpr int16_t kConversionCheckingItem = 3, kConversionConvertingItem = 4, kConversionDoneItem = 5;
constexpr int16_t kConversionMessages = 8021;
constexpr int16_t kConversionTruncatedItem = 45;  // what stands for the lines past the limit
constexpr TbTypeCode kConversionLogType = TbFourCC("TEXT");
constexpr TbTypeCode kConversionLogCreator = TbFourCC("ttxt");
constexpr int32_t kConversionBufferLines = 256;      // the last one is "..."
constexpr int32_t kConversionFileLineBytes = 253;
constexpr int32_t kConversionPanelTextBytes = 32767;
constexpr char kConversionPanelForm[] = "ConversionPanel";

struct ConversionLogState {
  TbFileSpec database{};   // the log lies in its folder
  int16_t fileRef = 0;     // 0 while the log is closed
  ByteBuffer* buffer = nullptr;  // the caller's; may be absent
  int32_t lines = 0;       // every line offered since the operation began
  int32_t limit = 0;       // 0: none
  bool truncated = false;
  DialogContext* panel = nullptr;
};

// The operation's start: the database whose folder gets the log, the buffer that collects the lines
// (or none) and the line limit (0 for none); the count and the truncation flag start again.
void BeginConversionReport(const TbFileSpec& database, ByteBuffer* buffer, int32_t limit);
bool ConversionReportTruncated();

// Creates or opens the log file and writes its heading; false (the log stays closed) on an error.
bool OpenConversionLog();
void WriteConversionLine(const unsigned char* text);
void CloseConversionLog();

// The progress panel shown (centred, without a close box) and taken away.
bool OpenConversionPanel();
void CloseConversionPanel();
bool HasConversionPanel();
// Each given status text, and the buffer's text when it is given, not empty and at most 32767 bytes.
void UpdateConversionPanel(const unsigned char* status1, const unsigned char* status2, ByteBuffer* buffer);
