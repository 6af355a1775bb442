/*
 * Writes dialog items one after another into the caller's buffer, numbers high byte first, each
 * call moving the caller's pointer past its bytes.
 */
#include "toolbox/dialogs/DialogItemList.h"

#include <cstring>

void PutDialogBig16(uint8_t*& at, int16_t value) {
  *at++ = uint8_t(uint16_t(value) >> 8);
  *at++ = uint8_t(value);
}

void PutDialogItem(uint8_t*& at, uint8_t kind, TbRect rect, const unsigned char* text) {
  std::memset(at, 0, 4);
  at += 4;
  PutDialogBig16(at, rect.top);
  PutDialogBig16(at, rect.left);
  PutDialogBig16(at, rect.bottom);
  PutDialogBig16(at, rect.right);
  *at++ = kind;
  *at++ = text[0];
  std::memcpy(at, text + 1, text[0]);
  // An odd length skips one more byte: 5 characters advance 6, keeping the item's size even.
  at += text[0] + (text[0] & 1);
}

const unsigned char* ButtonTitleOr(const unsigned char* title, const unsigned char* standard) {
  return title && title[0] ? title : standard;
}
