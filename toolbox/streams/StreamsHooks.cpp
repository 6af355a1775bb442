/*
 * Hands the values folder its function tables for loading and saving objects and for swapping
 * records by template in both directions, so that it can use them through hooks.
 */
#include "toolbox/streams/StreamsHooks.h"

#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ObjectHandleForms.h"
#include "toolbox/values/ObjectStreamServices.h"
#include "toolbox/values/RecordOrderServices.h"

void InstallStreamsHooks() {
  InstallHook<ObjectStreamServices>({
      .loadFromHandle = LoadObjectFromHandle,
      .saveToHandle = SaveObjectToHandle,
      .loadFromPtr = LoadObjectFromPtr,
  });
  InstallHook<RecordOrderServices>({
      .swapRecordToHost = ByteSwapRecordByTemplate,
      .swapRecordFromHost = ByteSwapRecordByTemplateFromHost,
  });
}
