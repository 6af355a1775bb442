// LegacyLabelSettings: the older fixed-size label settings records (986 bytes, or 978 without the
// font and the labels per record), a sheet and up to 20 lines of fields written in the other byte
// order, turned into the program's label with one field object per line.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int16_t kLegacyLabelTemplate = 59;
constexpr int16_t kMostLegacyLines = 20;
constexpr int16_t kMostLegacyLineFields = 10;

// Replaces the program's label (made when there is none) by the record's content; the bytes are
// the file's, converted here. 0, or -1 when the record's size is neither of the two forms or its
// byte-order template is missing.
int32_t ImportLegacyLabelSettings(const uint8_t* record, size_t size);
