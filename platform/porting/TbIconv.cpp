/*
 * Converts in rounds through a 256-byte buffer and hands the result over only when the whole input
 * converted.
 */
#include "platform/porting/TbIconv.h"

#include <iconv.h>

#include <cerrno>

bool TbIconv(const char* to, const char* from, const std::string& in, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string result;
  char buffer[256];
  char* source = const_cast<char*>(in.data());
  size_t left = in.size();
  bool ok = true;
  while (left > 0) {
    char* target = buffer;
    size_t room = sizeof buffer;
    size_t done = iconv(cd, &source, &left, &target, &room);
    result.append(buffer, size_t(target - buffer));
    // E2BIG only says the buffer is full: what fitted is appended above, and the next round goes
    // on from source.
    if (done == size_t(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  if (ok) *out = std::move(result);
  return ok;
}
