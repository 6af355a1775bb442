// FuzzMallocLimit: the own driver's -malloc_limit_mb, as libFuzzer has it: one allocation larger than
// the limit is a finding (an input of a few kilobytes asking for that much is a count left unbounded),
// even where the caller would cope with the null answer. Builds with the address sanitizer keep its
// allocator, which has its own bound, and take no limit here.
#pragma once

#include <cstddef>

// With 0 (the start) there is no limit. Above it, onExceeded is called with the size asked for and
// must not return; it may only make calls a signal handler may make.
void SetFuzzMallocLimit(size_t bytes, void (*onExceeded)(size_t size));
