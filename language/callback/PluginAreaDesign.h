// PluginAreaDesign: the plug-in areas as the form editor shows them. The areas that the plug-ins
// declare ("%" and the area's name, without parameters) are the kinds of area a form can hold; an
// area placed on a form is drawn, asked about and given its advanced properties by the design events
// that go to its plug-in's area routine with the five-word block of every area call, the record the
// event concerns (its properties, its data block) as the fifth word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

// The design events: the area drawn in the editor (answer 102 in the message when the plug-in drew
// it), its properties edited (answer 1536 in the modifiers when the plug-in handed back a block), its
// block released, whether it has advanced properties (answer 603 in the message).
enum : int16_t {
  kAreaDesignDraw = 26,
  kAreaDesignEditProperties = 600,
  kAreaDesignReleaseProperties = 601,
  kAreaDesignHasProperties = 603,
};
constexpr uint32_t kAreaDesignDrawn = 102;
constexpr uint32_t kAreaDesignAnswersProperties = 603;
constexpr uint16_t kAreaDesignPropertiesEdited = 1536;

// The record of an area's advanced properties that the drawing and the editing point to: the block
// the form keeps for the area and its size. An edit accepted leaves the plug-in's new block in it (the
// plug-in's to release with the next event), or null and 0.
struct AreaPropertiesRecord {
  void* data = nullptr;
  int32_t size = 0;
};

// The declared areas' names, without the "%", in the plug-ins' order; each name once. An area whose
// name begins with "_" is left out: its plug-in places it by a command of its own.
std::vector<std::string> DeclaredPluginAreaNames();
// Whether a plug-in declares the area of that name (with or without its "%"), offered or not.
bool IsDeclaredPluginArea(const std::string& name);

// What a design event tells the area: the object's name and its variable's, its rectangle in the
// window, the form's table and the variable's interprocess mark (for the drawing).
struct AreaDesignCall {
  std::string objectName;
  std::string variableName;
  TbRect rect{};
  int16_t table = 0;
  bool interprocess = false;
};

// Sends the design event to the plug-in of the area named (the format of the object, with or without
// its "%"); the answer is left in the event. False when no plug-in declares the area or its plug-in
// cannot be called.
bool SendPluginAreaDesignEvent(const std::string& areaName, const AreaDesignCall& call, TbEventRecord* event,
                               void* record);
