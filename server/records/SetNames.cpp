// SetNames: the local prefix is read from the program's strings each time, so that a translation's
// prefix holds as soon as its strings are in use.
#include "server/records/SetNames.h"

#include <cstring>

#include "platform/porting/TbResources.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/InterprocessPrefix.h"

namespace {

constexpr int16_t kSystemStringList = 104;
constexpr int16_t kLocalPrefixItem = 12;
const unsigned char kUserSetName[] = "\x07UserSet";

}  // namespace

bool IsInterprocessName(const unsigned char* name) {
  const int32_t length = InterprocessPrefix[0];
  return length > 0 && name && name[0] >= length && std::memcmp(name + 1, InterprocessPrefix + 1, size_t(length)) == 0;
}

bool IsUserSetName(const unsigned char* name) {
  if (CompareNames(name, kUserSetName) == 0) return true;
  unsigned char prefix[256];
  TbGetIndString(prefix, kSystemStringList, kLocalPrefixItem);
  return prefix[0] > 0 && name[0] >= prefix[0] && std::memcmp(name + 1, prefix + 1, prefix[0]) == 0;
}
