#include "toolbox/system/ToolboxStartServices.h"

namespace {

void NoStep() {}

}  // namespace

constexpr GraphicsStartServices kGraphicsStartDefaults{NoStep, NoStep, NoStep, NoStep};
constexpr ViewsStartServices kViewsStartDefaults{NoStep, NoStep, NoStep, NoStep, NoStep,
                                                 NoStep, NoStep, NoStep, NoStep, NoStep};
constexpr TextStartServices kTextStartDefaults{NoStep, NoStep, NoStep, NoStep, NoStep};

static GraphicsStartServices gGraphics = kGraphicsStartDefaults;
static ViewsStartServices gViews = kViewsStartDefaults;
static TextStartServices gText = kTextStartDefaults;

void InstallGraphicsStartServices(const GraphicsStartServices& services) { gGraphics = services; }
void InstallViewsStartServices(const ViewsStartServices& services) { gViews = services; }
void InstallTextStartServices(const TextStartServices& services) { gText = services; }
const GraphicsStartServices& InstalledGraphicsStartServices() { return gGraphics; }
const ViewsStartServices& InstalledViewsStartServices() { return gViews; }
const TextStartServices& InstalledTextStartServices() { return gText; }
