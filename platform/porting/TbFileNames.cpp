// TbFileNames: the character conversions go through the C library's iconv ("MACINTOSH").
#include "platform/porting/TbFileNames.h"

#include <iconv.h>

#include <cerrno>

namespace {

bool Convert(const char* to, const char* from, const std::string& in, std::string* out) {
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
    if (done == size_t(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  if (ok) *out = std::move(result);
  return ok;
}

}  // namespace

std::string TbMacRomanToUtf8(const std::string& macRoman) {
  std::string out;
  if (!Convert("UTF-8", "MACINTOSH", macRoman, &out)) out.clear();
  return out;
}

bool TbUtf8ToMacRoman(const std::string& utf8, std::string* macRoman) {
  return Convert("MACINTOSH", "UTF-8", utf8, macRoman);
}
