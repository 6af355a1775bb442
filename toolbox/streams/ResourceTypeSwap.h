// ResourceTypeSwap: the conversion of resources between their big-endian stored form and host order
// by four-character type: the converter of the porting layer's resource files (handed over at
// start-up with the table of the types it converts), the converters of the design resources kept
// in the structure or sent between client and server, and that of the language's tokenised code.
// SwapOverrunFlag (ByteSwapTemplates.h) is cleared at the start of each and set when the data ends
// before its layout does.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The types the porting layer hands to SwapResourceCallback, by position from 0; ended by 0.
extern const TbTypeCode kConvertedResourceTypes[];
constexpr int32_t kConvertedResourceTypeCount = 221;

// The porting layer's part of the start-up: the call-back and its table.
void InstallResourceTypeConversion();

uint8_t SwapResourceCallback(uint8_t direction, int16_t position, int32_t size, void* data);
bool SwapResourceByType(uint8_t direction, TbTypeCode type, int32_t size, void* data);

// With needsConversion 0 nothing is done and true is answered; otherwise false only for a type
// that neither the tables nor the rules by first character know (nothing is changed then).
bool SwapPseudoResourceToHost(uint8_t needsConversion, TbTypeCode type, int32_t size, void* data);
bool SwapPseudoResourceFromHost(uint8_t needsConversion, TbTypeCode type, int32_t size, void* data);

// A stretch of the language's tokenised code; true on error (an instruction that does not fit, an
// unknown one, or bytes left over at the end), which also sets SwapOverrunFlag.
bool SwapTokenizedCode(uint8_t direction, int32_t byteCount, void* code);
