/*
 * Lets the frame tree question drag-and-drop properties through a replaceable table. The three
 * public functions forward to the installed table, and the standard one hands each question on to
 * the VDragDropProperties object it was given.
 */
#include "toolbox/views/DropTargetServices.h"

#include "toolbox/views/VDragDropProperties.h"

namespace {

// The table holds plain function pointers, which cannot point at member functions, hence these
// small wrappers. A kinds value of 0 makes the frame no candidate at all.
bool AcceptsAnyKind(const VDragDropProperties& properties) { return properties.GetKinds() != 0; }

void PropertiesMargins(const VDragDropProperties& properties, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom) {
  properties.GetHitMargins(left, top, right, bottom);
}

bool PropertiesAccept(VDragDropProperties& properties, VDragger* drag) { return properties.AcceptsDrag(drag); }

}  // namespace

template <>
const DropTargetServices ServiceHook<DropTargetServices>::kStandard = {
    .isActive = AcceptsAnyKind,
    .getHitMargins = PropertiesMargins,
    .acceptsDrag = PropertiesAccept,
};

bool DropPropertiesActive(const VDragDropProperties& properties) {
  return Installed<DropTargetServices>().isActive(properties);
}

void GetDropHitMargins(const VDragDropProperties& properties, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom) {
  Installed<DropTargetServices>().getHitMargins(properties, left, top, right, bottom);
}

bool DropPropertiesAccept(VDragDropProperties& properties, VDragger* drag) {
  return Installed<DropTargetServices>().acceptsDrag(properties, drag);
}
