/*
 * Design events are sent to the plug-in named by an area's format, to ask about its properties,
 * draw it or edit it. The senders share one pattern: a zeroed event, a call record describing the
 * area and, where needed, a record pointing at the area's stored block. The send must succeed and
 * the event must come back with the expected answer before the result counts. When drawing fails
 * that test, a framed name is shown instead; when editing passes it, the returned block replaces
 * the one kept in the variable.
 */
#include "design/formeditor/LayoutPluginAreas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "design/formeditor/LayoutEditor.h"
#include "design/formobjects/LayoutObjectIterator.h"
#include "design/formobjects/LayoutObjects.h"
#include "design/formobjects/PluginAreaServices.h"
#include "language/callback/PluginAreaDesign.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"

namespace {

constexpr TbRGBColor kBlack{0, 0, 0};

// The rectangle is passed in because it is in window coordinates here, while the area's own bounds
// are in form units.
AreaDesignCall CallOf(const LayoutEditor& editor, const VarObject& area, const TbRect& rect) {
  AreaDesignCall call;
  call.objectName = area.name;
  call.variableName = area.variableName;
  call.rect = rect;
  call.table = editor.Table();
  call.interprocess = area.interprocess;
  return call;
}

// The record starts zeroed, so the answer fields tested after a send hold nothing left over from
// an earlier event.
TbEventRecord EventOf(int16_t what) {
  TbEventRecord event{};
  event.what = what;
  return event;
}

// An area no plug-in draws: its frame and the name of the area it stands for.
void DrawStandIn(const VarObject& area, const TbRect& rect) {
  TbRGBForeColor(&kBlack);
  TbFrameRect(&rect);
  std::string name = PluginAreaNameOf(area.format);
  if (name.empty()) name = area.variableName;
  unsigned char text[256];
  // The drawing call takes a length byte followed by the characters, so a name of 300 bytes is cut
  // to 255, the most that byte can hold.
  text[0] = uint8_t(std::min<size_t>(name.size(), 255));
  std::memcpy(text + 1, name.data(), text[0]);
  TbMoveTo(int16_t(rect.left + 4), int16_t(rect.top + 14));
  TbDrawString(text);
}

}  // namespace

void InstallLayoutPluginAreaHooks() {
  InstallHook<PluginAreaServices>(PluginAreaServices{
      .declaredAreas = DeclaredPluginAreaNames,
      .hasAdvancedProperties = [](const VarObject& area) {
        // Other variables are refused before any event is sent. No editor is at hand here, so the
        // call carries the bounds in form units and leaves the table and interprocess mark at
        // their defaults.
        if (!IsPluginAreaObject(area)) return false;
        AreaDesignCall call;
        call.objectName = area.name;
        call.variableName = area.variableName;
        call.rect = area.bounds;
        TbEventRecord event = EventOf(kAreaDesignHasProperties);
        return SendPluginAreaDesignEvent(area.format, call, &event, nullptr) &&
               event.message == kAreaDesignAnswersProperties;
      }});
}

bool DrawPluginArea(LayoutEditor& editor, const VarObject& area, const TbRect& rect) {
  TbEventRecord event = EventOf(kAreaDesignDraw);
  AreaPropertiesRecord properties;
  // An area with no stored block sends the properties record as constructed, so the plug-in sees
  // no data.
  if (!area.choiceData.empty()) {
    properties.data = const_cast<uint8_t*>(area.choiceData.data());
    properties.size = int32_t(area.choiceData.size());
  }
  const bool drawn = SendPluginAreaDesignEvent(area.format, CallOf(editor, area, rect), &event, &properties) &&
                     event.message == kAreaDesignDrawn;
  if (!drawn) DrawStandIn(area, rect);
  return drawn;
}

void DrawPluginAreaObjects(LayoutEditor& editor) {
  // Page 0 goes first, so the current page's areas are drawn over it. With page 3 current the
  // pages are 0 then 3; with page 0 current the test at the end of the loop stops a second drawing
  // of the same areas.
  for (int16_t page : {int16_t(0), editor.CurrentPage()}) {
    LayoutObjectIterator it(editor.GetLayoutObjectAt(page), false, true, false);
    for (; it.current; it.current = it.following, it.Advance())
      if (it.current->IsVariable() && IsPluginAreaObject(*static_cast<VarObject*>(it.current)))
        DrawPluginArea(editor, *static_cast<VarObject*>(it.current), editor.FormToWindowRect(it.current->bounds));
    if (page == editor.CurrentPage()) break;
  }
}

bool EditPluginAreaProperties(LayoutEditor& editor) {
  VarObject* area = nullptr;
  editor.ForEachSelectedObject([&](LayoutObject& object) {
    if (!area && object.IsVariable()) area = static_cast<VarObject*>(&object);
  });
  if (!area || !IsPluginAreaObject(*area)) return false;
  // The plug-in edits a copy: the area's block stays whole until the plug-in hands one back.
  std::vector<uint8_t> kept = area->choiceData;
  AreaPropertiesRecord properties;
  if (!kept.empty()) {
    properties.data = kept.data();
    properties.size = int32_t(kept.size());
  }
  TbEventRecord event = EventOf(kAreaDesignEditProperties);
  const AreaDesignCall call = CallOf(editor, *area, editor.FormToWindowRect(area->bounds));
  // An event that could not be sent leaves the form unmarked and the stored block as it was.
  if (!SendPluginAreaDesignEvent(area->format, call, &event, &properties)) return false;
  // Whatever the plug-in did, the form counts as changed.
  editor.SetModified();
  // Acceptance of an edit is answered in the modifiers, not in the message as for the other
  // events.
  if (event.modifiers != kAreaDesignPropertiesEdited) return false;
  // A pointer still equal to the copy's means the plug-in edited in place: that memory belongs to
  // the local vector and must not be given to the plug-in to release.
  void* handedBack = properties.data == kept.data() ? nullptr : properties.data;
  const int32_t size = std::max<int32_t>(properties.size, 0);
  // The bytes are copied before the release event below, after which the plug-in's block can no
  // longer be read. A size of zero or less, or no data, empties the stored block.
  if (size > 0 && properties.data) {
    const auto* bytes = static_cast<const uint8_t*>(properties.data);
    area->choiceData.assign(bytes, bytes + size);
  } else {
    area->choiceData.clear();
  }
  if (handedBack) {
    TbEventRecord release = EventOf(kAreaDesignReleaseProperties);
    SendPluginAreaDesignEvent(area->format, call, &release, handedBack);
  }
  return true;
}
