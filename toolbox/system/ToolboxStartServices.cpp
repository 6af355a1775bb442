/*
 * These are the default step tables, in which every entry points to one empty function.
 * StartToolbox and StopToolbox can therefore call each step without testing for null.
 */
#include "toolbox/system/ToolboxStartServices.h"

namespace {

void NoStep() {}

}  // namespace

// A step added to the struct needs an entry here too: a member left out of the initialiser becomes
// a null pointer.
template <>
const ViewsStartServices ServiceHook<ViewsStartServices>::kStandard = {
    .createCursor = NoStep,
    .createTip = NoStep,
    .createClipScrap = NoStep,
    .deleteClipScrap = NoStep,
    .deleteTip = NoStep,
    .deleteCursor = NoStep,
    .createMenuTable = NoStep,
    .hookMenuWindowProc = NoStep,
    .unhookMenuWindowProc = NoStep,
    .deleteMenuTable = NoStep,
};

template <>
const TextStartServices ServiceHook<TextStartServices>::kStandard = {
    .startRichEdit = NoStep,
    .stopRichEdit = NoStep,
    .releaseTextEditorWorld = NoStep,
    .createSharedTextEditFrame = NoStep,
    .deleteSharedTextEditFrame = NoStep,
};

template <>
const GraphicsStartServices ServiceHook<GraphicsStartServices>::kStandard = {
    .startUpGraphics = NoStep,
    .shutDownGraphics = NoStep,
    .startQuickTime = NoStep,
    .stopQuickTime = NoStep,
};
