// WatchItemStreams: a watch item written to a stream and made again from it: the stream gives the
// item's kind (a category with its number), the factory makes an empty item of that kind, and the
// item reads its own content. The kinds are those of the stored form, which the classes here number
// their own way for the categories, the variables and the parameters.
#pragma once

#include <cstdint>
#include <memory>

#include "services/debugger/AWatch.h"

class VStreamVIT;

// The kind the stream gives the item, and for a category its number (0 otherwise); 0 for an item
// that is not written.
int32_t StreamKindOf(const AWatch& item, int32_t* category);
// A new empty item of the stream's kind; none for a kind this program does not make.
std::unique_ptr<AWatch> MakeWatchItem(int32_t kind, int32_t category);
// None on a stream error or an unknown kind.
std::unique_ptr<AWatch> ReadWatchItem(VStreamVIT& stream);
int32_t WriteWatchItem(const AWatch& item, VStreamVIT& stream);
