/*
 * Passes questions and drawing requests about form objects to the installed function table, and
 * supplies a standard table that answers false, zero or null or does nothing. The wrappers that
 * take an object or a title test it first, so a null one gets the same answer as a service with
 * nothing to tell. AdjustGaugeBounds has no such test and hands its arguments straight on.
 * Pointers for results are also handed on untested, and the standard functions leave what they
 * point to unchanged.
 */
#include "toolbox/looks/RunningFormServices.h"

namespace {

bool NoDescription(VFormObject*, FormObjectLayout*) { return false; }
uint32_t NoOptions(VFormObject*) { return 0; }
bool NoRect(VFormObject*, TbRect*) { return false; }
bool NoTitle(VFormObject*, unsigned char*) { return false; }
VI_BevelInfoBlock* NoBlock(VFormObject*) { return nullptr; }
bool NoTabs(VFormObject*, FormObjectTabs*) { return false; }
void NoDrawing(VFormObject*) {}
bool NoText(VFormObject*, const TbRect&) { return false; }
bool NoRange(const unsigned char*, VI_RangeRecord*) { return false; }
void BoundsAsTheyAre(TbRect*, int16_t, const unsigned char*) {}

}  // namespace

// The wrappers call through these pointers without testing them, so every entry has a function
// here, and a table installed in its place must fill them all too.
template <>
const RunningFormServices ServiceHook<RunningFormServices>::kStandard = {
    .describe = NoDescription,
    .optionWord = NoOptions,
    .windowRect = NoRect,
    .title = NoTitle,
    .bevelBlock = NoBlock,
    .tabs = NoTabs,
    .drawInto = NoDrawing,
    .redraw = NoDrawing,
    .drawOwnText = NoText,
    .parseGaugeTitle = NoRange,
    .adjustGaugeBounds = BoundsAsTheyAre,
};

bool DescribeFormObject(VFormObject* object, FormObjectLayout* layout) {
  return object && Installed<RunningFormServices>().describe(object, layout);
}

uint32_t FormObjectOptionWord(VFormObject* object) {
  return object ? Installed<RunningFormServices>().optionWord(object) : 0;
}

bool FormObjectWindowRect(VFormObject* object, TbRect* rect) {
  return object && Installed<RunningFormServices>().windowRect(object, rect);
}

bool FormObjectTitle(VFormObject* object, unsigned char* title) {
  return object && Installed<RunningFormServices>().title(object, title);
}

VI_BevelInfoBlock* FormObjectBevelBlock(VFormObject* object) {
  return object ? Installed<RunningFormServices>().bevelBlock(object) : nullptr;
}

bool FormObjectTabList(VFormObject* object, FormObjectTabs* tabs) {
  return object && Installed<RunningFormServices>().tabs(object, tabs);
}

void DrawFormObjectInto(VFormObject* object) {
  if (object) Installed<RunningFormServices>().drawInto(object);
}

void RedrawFormObject(VFormObject* object) {
  if (object) Installed<RunningFormServices>().redraw(object);
}

bool FormObjectDrawsOwnText(VFormObject* object, const TbRect& area) {
  return object && Installed<RunningFormServices>().drawOwnText(object, area);
}

bool ParseGaugeTitle(const unsigned char* title, VI_RangeRecord* range) {
  return title && Installed<RunningFormServices>().parseGaugeTitle(title, range);
}

// The standard service leaves the bounds unchanged, so a caller may go on using them whichever
// table is installed.
void AdjustGaugeBounds(TbRect* bounds, int16_t format, const unsigned char* formatText) {
  Installed<RunningFormServices>().adjustGaugeBounds(bounds, format, formatText);
}
