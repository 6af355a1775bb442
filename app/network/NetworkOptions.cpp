/*
 * Holds numeric and block options in two separate maps of the shared network state; setting an
 * option again replaces its value.
 */
#include "app/network/NetworkOptions.h"

#include <map>

#include "app/network/NetworkState.h"

namespace {

std::map<TbTypeCode, int32_t>& Options() { return TheNetworkState().options; }

std::map<TbTypeCode, std::string>& BlockOptions() { return TheNetworkState().blockOptions; }

}  // namespace

void SetNetworkOption(TbTypeCode option, int32_t value) { Options()[option] = value; }

int32_t GetNetworkOption(TbTypeCode option) {
  const auto found = Options().find(option);
  return found == Options().end() ? 0 : found->second;
}

void SetNetworkBlockOption(TbTypeCode option, const void* data, int32_t length) {
  // The bytes are copied, zeros included; a length of 0 or less stores an empty block, which reads
  // back like one never set.
  BlockOptions()[option].assign(static_cast<const char*>(data), length > 0 ? size_t(length) : 0);
}

std::string GetNetworkBlockOption(TbTypeCode option) {
  const auto found = BlockOptions().find(option);
  return found == BlockOptions().end() ? std::string() : found->second;
}
