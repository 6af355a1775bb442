// IndexKeys: the keys of the B-tree indexes, laid out per key type so that a page holds them as
// plain fixed-size values: 16-bit integers for Booleans and integers, 32-bit for long integers and
// times, 64-bit for 64-bit integers, doubles for reals, a packed 32-bit word for dates (year,
// month, day, in the order they compare) and, for alphanumeric fields, the length byte and the
// characters cut to the field's declared length. Texts compare in the language's order: first by
// their letters without regard to case (the primary order, which queries use), then by case.
#pragma once

#include <cstdint>

#include "server/index/IndexPageStore.h"
#include "toolbox/values/LangValue.h"

constexpr int32_t kIndexPageHead = 16;
constexpr int32_t kMinIndexPageBytes = 4096;

bool IsIndexKeyType(uint8_t type);  // 0, 1, 4, 6, 8, 9, 11, 25
int16_t IndexKeySize(uint8_t keyType, int16_t alphaLength);
// The pages of an index that holds `entries` keys a page (at least 4096 bytes, in steps of 512).
IndexShape IndexShapeFor(uint8_t keyType, int16_t alphaLength, int16_t entries);

// The value's key; false when the value's type does not suit the key type.
bool EncodeIndexKey(const IndexShape& shape, const LangValue& value, uint8_t* key);
// The order of the tree: -1, 0 or 1.
int CompareIndexKeys(uint8_t keyType, const uint8_t* a, const uint8_t* b);
// The order in which queries bound a range (texts by their primary order only).
int CompareIndexKeyBound(uint8_t keyType, const uint8_t* key, const uint8_t* bound);
// Whether an alphanumeric key begins with the letters of a length-prefixed prefix (primary order).
bool IndexKeyBeginsWith(const uint8_t* key, const unsigned char* prefix);

// Two length-prefixed texts of at most 255 characters in the language's order: -1, 0 or 1.
int16_t CompareKeyTexts(const unsigned char* a, const unsigned char* b, int16_t options);
int16_t CompareKeyTextsPrimary(const unsigned char* a, const unsigned char* b);
// The primary order of two texts of any length (field texts), -1, 0 or 1.
int CompareTextsPrimary(const uint8_t* a, int32_t aLength, const uint8_t* b, int32_t bLength);
// Whether a text matches a length-prefixed pattern in which the wildcard stands for any run of
// characters, in the language's order.
bool TextMatchesPattern(const uint8_t* text, int32_t length, const unsigned char* pattern);
