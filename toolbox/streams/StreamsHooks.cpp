#include "toolbox/streams/StreamsHooks.h"

#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ObjectHandleForms.h"
#include "toolbox/values/ObjectStreamServices.h"
#include "toolbox/values/RecordOrderServices.h"

void InstallStreamsHooks() {
  InstallObjectStreamServices({LoadObjectFromHandle, SaveObjectToHandle, LoadObjectFromPtr});
  InstallRecordOrderServices({ByteSwapRecordByTemplate, ByteSwapRecordByTemplateFromHost});
}
