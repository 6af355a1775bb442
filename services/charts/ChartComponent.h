// ChartComponent: the chart component built into both programs, registered as the plug-in "Q9 Chart"
// (id and command list 14500; its area "%Q9 Chart"). Everything comes in through one entry: -1
// starts it, -2 ends it (every open chart freed), 1 is an event of a chart area on a form or in a
// window, and 2 to 32767 are its numbered commands (ChartCommands.h), which the language's chart
// commands, the chart windows and the web server send. The component reaches the engine only
// through CallEngineFromComponent. An area's chart reference is the area's data word, and is put
// in the area's variable when the area starts.
#pragma once

#include <cstdint>

constexpr int16_t kChartComponentId = 14500;
constexpr int16_t kChartCommandList = 14500;
constexpr int16_t kChartErrorTexts = 14521;
constexpr char kChartComponentName[] = "Q9 Chart";

// (selector, parameters, the data cell, result): for -1 the result is 0 when started.
void ChartComponentEntry(int32_t selector, void* parameters, int32_t* dataWord, void* result);
