#include "services/charts/ChartsHooks.h"

#include "language/commands/ChartComponentAccess.h"
#include "services/charts/ChartComponent.h"

void InstallChartsHooks() { InstallHook<ChartComponentServices>({.entry = ChartComponentEntry}); }
