// ChartsHooks: the chart component's entry and its table chart window installed as the command
// library's way to the component.
#pragma once

void InstallChartsHooks();
