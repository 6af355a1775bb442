// SystemCodes: the result codes and four-character codes of the processes, memory and system services,
// named once here so that the numbers do not spread through the code.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// International managers.
constexpr int16_t kIntlSetUpFailed = -8232;  // a locale table or the conversion tables are missing
constexpr int32_t kIntlDefaultLocale = 0x0409;
constexpr int32_t kIntlUserDefaultLocale = -2;
constexpr int32_t kIntlSystemDefaultLocale = -1;
constexpr int32_t kIntlTableSetCount = 17;

// Conversion tables, their file and their resources.
constexpr TbTypeCode kTableMacToUni = TbFourCC("macu");
constexpr TbTypeCode kTableUniToMac = TbFourCC("umac");
constexpr TbTypeCode kTableWinToUni = TbFourCC("winu");
constexpr TbTypeCode kTableUniToWin = TbFourCC("uwin");
constexpr TbTypeCode kTableFileMagic = TbFourCC("UCVT");

// Locale tables.
constexpr TbTypeCode kTableLowerCase = TbFourCC("lwrn");     // mode 0
constexpr TbTypeCode kTableLowerCaseAll = TbFourCC("lwra");  // mode 1
constexpr TbTypeCode kTableUpperCase = TbFourCC("uprn");     // mode 0
constexpr TbTypeCode kTableUpperCaseAll = TbFourCC("upra");  // mode 1
constexpr TbTypeCode kTableCharacterSet = TbFourCC("uset");
constexpr TbTypeCode kTableLocaleScripts = TbFourCC("XDLC");
constexpr TbTypeCode kTableLocaleNames = TbFourCC("XDLN");
constexpr int16_t kLocaleTablesNumber = 128;

// The keyboard settings that the engine side keeps (call-back selectors, passed negated).
constexpr int16_t kSelKeyboardSettingsObject = 591;
constexpr int16_t kSelSaveKeyboardSettings = 592;
constexpr int16_t kSelKeyboardSettingsBlock = 598;
constexpr int16_t kSelDisposeKeyboardSettingsBlock = 599;
constexpr int16_t kCharacterSetBreak = 2;  // the characters after which a line may break
