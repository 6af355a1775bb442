// FormSearchChunks: two entries of the call-back table with which the form search walks a stored
// form's chunk file: a 'LIST' group is walked with the same table, so that 'FORM' groups inside lists
// are searched as those at the top, at any depth; a 'PROP' chunk is passed over. The 'FORM' entry is
// the search's own.
#pragma once

#include <cstdint>

struct IFFContext;

int32_t FormSearchListChunk(IFFContext* context);
int32_t FormSearchPropChunk(IFFContext* context);
