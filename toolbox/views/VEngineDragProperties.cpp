// VEngine: the drag-and-drop properties of the current form's areas and objects. The engine keeps
// the 24-byte record that stored forms and plug-ins hand each other; the toolbox works with whole
// properties. Each operation converts at the call: margins carry over both ways, a record that takes
// drops becomes properties accepting the form objects' drag kind, and properties accepting any kind
// a record that takes drops. Named types have no place in the record and do not cross.
#include <cstring>

#include "toolbox/graphics/VPoint.h"
#include "toolbox/values/AreaDragDropRecord.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/VDragDropProperties.h"

namespace {

EngineBlock Call(int16_t selector, EngineBlock block) {
  VEngine::GetCallBack()(int16_t(-selector), &block);
  return block;
}

// A copy of the record as properties; null for no record.
VDragDropProperties* PropertiesOf(intptr_t address) {
  if (address == 0) return nullptr;
  AreaDragDropRecord record;
  std::memcpy(&record, reinterpret_cast<const void*>(address), sizeof record);
  auto* properties = new VDragDropProperties();
  properties->SetHitMargins(record.left, record.top, record.right, record.bottom);
  properties->SetKinds(record.dropArea != 0 ? kDragKindDesignObjects : 0);
  return properties;
}

AreaDragDropRecord RecordOf(const VDragDropProperties& properties) {
  AreaDragDropRecord record;
  record.version = kAreaDragDropVersion;
  properties.GetHitMargins(&record.left, &record.top, &record.right, &record.bottom);
  record.dropArea = properties.GetKinds() != 0 ? 1 : 0;
  return record;
}

}  // namespace

VDragDropProperties* VEngine::GetObjectDragProperties(int32_t object) {
  EngineBlock block;
  block.first = object;
  return PropertiesOf(Call(kSelGetDragDropProperties, block).handle);
}

void VEngine::SetObjectDragProperties(int32_t object, const VDragDropProperties* properties) {
  AreaDragDropRecord record;
  if (properties) record = RecordOf(*properties);
  EngineBlock block;
  block.first = object;
  block.handle = properties ? reinterpret_cast<intptr_t>(&record) : 0;
  Call(kSelSetDragDropProperties, block);
}

VDragDropProperties* VEngine::FindDragPropertiesAtPoint(const VPoint& point) {
  int32_t h = 0, v = 0;
  point.Get(&h, &v);
  EngineBlock block;
  block.handle = intptr_t(uint32_t(uint16_t(int16_t(v))) | uint32_t(uint16_t(int16_t(h))) << 16);
  block = Call(kSelGetDragDropPropertiesAt, block);
  return block.error == 0 ? PropertiesOf(block.handle) : nullptr;
}
