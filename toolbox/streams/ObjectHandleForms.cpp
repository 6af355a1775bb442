// ObjectHandleForms: VObject's handle and memory-block forms, through a handle stream and a
// memory-block stream; installed into toolbox/values by InstallStreamsHooks.
#include "toolbox/streams/ObjectHandleForms.h"

#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VObject.h"

int32_t LoadObjectFromHandle(VObject& object, TbHandle handle, int32_t tag) {
  TbHandle variable = handle;
  VHandleStream stream(&variable);
  if (int16_t err = stream.OpenReading()) return err;
  int32_t read = object.ReadFromStream(stream, tag);
  int16_t closed = stream.CloseReading();
  return read != 0 ? read : closed;
}

// The handle ends up holding exactly what the object wrote: cut at the furthest byte the writing
// reached, not at the position it ended on (a writer may go back to patch a header), so that no
// old byte of a larger handle stays behind the new data.
int32_t SaveObjectToHandle(const VObject& object, TbHandle* variable, int32_t tag) {
  VHandleStream stream(variable);
  if (int16_t err = stream.OpenWriting()) return err;
  int32_t written = object.WriteToStream(stream, tag);
  uint32_t end = stream.GetWrittenEnd();
  int16_t closed = stream.CloseWriting(true);
  if (written == 0 && closed == 0 && variable && *variable && uint32_t(TbGetHandleSize(*variable)) > end) {
    closed = SetMemHandleSize(*variable, int32_t(end));
  }
  return written != 0 ? written : closed;
}

int32_t LoadObjectFromPtr(VObject& object, const void* data, int32_t size, int32_t tag) {
  VPtrStream stream(data, size);
  if (int16_t err = stream.OpenReading()) return err;
  int32_t read = object.ReadFromStream(stream, tag);
  int16_t closed = stream.CloseReading();
  return read != 0 ? read : closed;
}
