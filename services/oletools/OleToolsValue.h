// OleToolsValue: what an object-container area writes into its picture or BLOB field, so that the
// document travels with the record: the plug-in's icon picture (a picture field shows it), the
// document (its name's length in 16 bits, the name in UTF-8, then its bytes), two parts kept empty
// here, and a 30-byte trailer: the four parts' sizes and the creation kind as 32-bit numbers, the tag
// "~ELO" and three zero 16-bit words, all little-endian. A value is the area's only when it is longer
// than the trailer, holds the tag and its sizes add up to what precedes the trailer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kOleTrailerSize = 30;
constexpr int32_t kOleNormalObject = 1, kOleStaticObject = 2;
constexpr size_t kOleDocumentNameLimit = 255;

struct OleDocument {
  std::string name;  // the file's name, UTF-8, without a folder
  std::vector<uint8_t> bytes;
  int32_t kind = kOleNormalObject;
};

// The field value of the document with the icon picture in front.
std::vector<uint8_t> MakeOleValue(const std::vector<uint8_t>& icon, const OleDocument& document);
// The document of a field value; false (document untouched) for a value without the tag or whose
// sizes do not fit the bytes it has.
bool ParseOleValue(const uint8_t* value, size_t size, OleDocument* document);
