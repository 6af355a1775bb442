// TbScrap: the scrap (the clipboard) of the scrap calls: blocks of data, each of a type, one after
// the other in the scrap's handle (type, length, data padded to an even length, as in the classic
// scrap), and a change count that moves each time the scrap is emptied or replaced. Text reaches
// the screen's clipboard (DisplayClipboard.h: the desktop's on the SDL2 screen) in UTF-8: when the
// program empties the scrap or puts into it, the scrap's text goes out, from 'utxt' (UTF-16) when
// it has one, else from 'TEXT' (Mac Roman); a text that another program put there replaces the
// scrap, as both types, when the scrap is next read. A picture ('PICT') reaches the clipboard as a
// PNG file, with the scrap's text beside it, and a PNG file another program put there comes back as
// a 'PICT' (with the text it came with), through the converters the graphics install. Rich text
// ('RTF ') goes as text/rtf, and every other type under a target of its own, "MAC " and the type's
// four characters, which another copy of the program reads back. Line ends are the desktop's on the
// clipboard (LF) and the program's in the scrap (CR).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kTbScrapText = TbFourCC("TEXT");
constexpr TbTypeCode kTbScrapUnicodeText = TbFourCC("utxt");
constexpr TbTypeCode kTbScrapPicture = TbFourCC("PICT");
constexpr TbTypeCode kTbScrapRichText = TbFourCC("RTF ");

// The clipboard's target for a scrap type ("image/png", "text/rtf", "MAC styl"); empty for the text
// types, which go as the clipboard's text. ClipboardTypeForFormat is the reverse (0: none of ours).
std::string ClipboardFormatForType(TbTypeCode type);
TbTypeCode ClipboardTypeForFormat(const std::string& target);

// The converters between the scrap's pictures (header in host order) and PNG files; false or null
// when the data are no picture of theirs.
struct TbScrapPictureConverters {
  bool (*toPng)(const uint8_t* pict, int32_t size, std::vector<uint8_t>* png);
  TbHandle (*fromPng)(const uint8_t* png, int32_t size);  // a new handle the caller disposes of
};
void TbSetScrapPictureConverters(const TbScrapPictureConverters& converters);

struct TbScrapStuff {
  int32_t scrapSize;    // bytes in the scrap's handle
  TbHandle scrapHandle;
  int16_t scrapCount;   // the change count
  int16_t scrapState;   // 1: the scrap is in memory
  unsigned char* scrapName;
};

int32_t TbZeroScrap();
// Appends a block; 0, or the memory error when the scrap cannot grow.
int32_t TbPutScrap(int32_t length, TbTypeCode type, const void* source);
// The length of the first block of the type (kTbNoTypeErr when there is none), copied into the
// destination when one is given; offset (when given) receives where the block lies in the scrap.
int32_t TbGetScrap(TbHandle destination, TbTypeCode type, int32_t* offset);
const TbScrapStuff* TbInfoScrap();
