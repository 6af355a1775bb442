#include "toolbox/system/ToolboxStartServices.h"

namespace {

void NoStep() {}

}  // namespace

template <>
const ViewsStartServices ServiceHook<ViewsStartServices>::kStandard = {NoStep, NoStep, NoStep, NoStep, NoStep,
                                                                       NoStep, NoStep, NoStep, NoStep, NoStep};

template <>
const TextStartServices ServiceHook<TextStartServices>::kStandard = {NoStep, NoStep, NoStep, NoStep, NoStep};

template <>
const GraphicsStartServices ServiceHook<GraphicsStartServices>::kStandard = {NoStep, NoStep, NoStep, NoStep};
