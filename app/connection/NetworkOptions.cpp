/*
 * Keeps option values in a map made on first use; setting an option again replaces its value, and
 * reading one adds no entry.
 */
#include "app/connection/NetworkOptions.h"

#include <map>

namespace {

std::map<TbTypeCode, int32_t>& Options() {
  static std::map<TbTypeCode, int32_t> options;
  return options;
}

}  // namespace

void SetNetworkOption(TbTypeCode option, int32_t value) { Options()[option] = value; }

int32_t GetNetworkOption(TbTypeCode option) {
  const auto found = Options().find(option);
  return found == Options().end() ? 0 : found->second;
}
