// QRSpreadsheetArea: the spreadsheet plug-in's area that a report's SYLK text is shown in. The
// plug-in (number 13000) is an outside one: while it is not loaded and enabled the spreadsheet
// destination is refused and a text for it is not shown.
#pragma once

#include <cstdint>
#include <string>

constexpr int16_t kSpreadsheetPluginNumber = 13000;
constexpr int32_t kSpreadsheetTextCommand = 2000;

// Whether the spreadsheet plug-in is loaded and enabled.
bool SpreadsheetAreaAvailable();

// Opens a new window with the plug-in's area "_Q9 View" and hands it the text (already in the Windows
// character set); nothing without the plug-in or its area. The window closes again when the text
// cannot be handed over. Answers whether the area took the text.
bool ShowInSpreadsheetArea(const std::string& sylk);
