// WebFilterHooks: the request filter a plug-in gives the web server through selector 171, with the
// routine that takes back what the filter answered. The filter is handed a request's text and may
// answer a replacement of its own (and its length), which the web server reads and then gives back.
#pragma once

#include <cstdint>

using WebRequestFilter = void (*)(const char* data, int32_t length, char** replacement, int32_t* replacementLength);
using WebFilterRelease = void (*)(char* replacement, int32_t length);

// Their places among the web hooks a plug-in gave (CallBackState::webHooks): 171's first and third.
constexpr int kWebRequestFilterHook = 5;
constexpr int kWebFilterReleaseHook = 7;
