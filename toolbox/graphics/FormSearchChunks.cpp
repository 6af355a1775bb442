/*
 * Walks an IFF list with the context's own client; property chunks are left unread and give 0.
 */
#include "toolbox/graphics/FormSearchChunks.h"

#include "toolbox/streams/IFFChunkStreams.h"

int32_t FormSearchListChunk(IFFContext* context) { return IFFWalkGroup(context, context->client); }

int32_t FormSearchPropChunk(IFFContext*) { return 0; }
