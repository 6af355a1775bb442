/*
 * Bounds-checked access to a method's unpacked lines: null, short or out-of-range input gives a
 * zeroed head, 0 or null.
 */
#include "language/core/MethodCode.h"

#include <cstring>

#include "platform/porting/TbMemory.h"

CodeLineHeader LineHeader(TbHandle line) {
  CodeLineHeader header{};
  if (line && TbGetHandleSize(line) >= kCodeLineHeaderSize) std::memcpy(&header, *line, sizeof header);
  return header;
}

int16_t LineTokenBytes(TbHandle line) {
  if (!line) return 0;
  int32_t held = TbGetHandleSize(line) - kCodeLineHeaderSize;
  if (held <= 0) return 0;
  int16_t count = LineHeader(line).tokenBytes;
  if (count < 0) return 0;
  // The stored count is cut to what the handle holds: a count of 60 with 40 bytes after the head
  // answers 40.
  return int16_t(count < held ? count : (held > INT16_MAX ? INT16_MAX : held));
}

TbHandle CodeLineAt(TbHandle code, int16_t line) {
  if (!code || line < 1 || int64_t(line) * int64_t(sizeof(TbHandle)) > TbGetHandleSize(code)) return nullptr;
  TbHandle h;
  std::memcpy(&h, *code + (line - 1) * sizeof(TbHandle), sizeof h);
  return h;
}
