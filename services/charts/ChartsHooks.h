// ChartsHooks: the chart component's entry installed as the command library's way to the component.
#pragma once

void InstallChartsHooks();
