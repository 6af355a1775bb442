// ChartComponentAccess: how the command library reaches the chart component, which is built above
// it: the component's entry (its numbered commands, the chart or area reference in the first
// parameter) installed by the component at start-up; without it a call does nothing and answers
// nothing. The parameter block is an array of pointers, one per parameter: a number is an int32_t
// (a bound or unit of a scale a double), a text a length-prefixed string, an array a ChartArray.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/ServiceHook.h"

// A language array handed to the component: its type (14 real, 15 integer, 16 long, 17 date as day
// numbers, 18 or 21 text, 22 Boolean) and its elements from 1, numbers or texts by the type.
struct ChartArray {
  int16_t type = 14;
  std::vector<double> numbers;
  std::vector<std::string> texts;
  size_t Count() const { return type == 18 || type == 21 ? texts.size() : numbers.size(); }
};

struct ChartComponentServices {
  // (command, parameters, the component's data cell or null, result)
  void (*entry)(int32_t selector, void* parameters, int32_t* dataWord, void* result);
  // A window of its own showing the chart of the table's selection: the language's chart type, the
  // category field and the value fields (table in the high word, field in the low one).
  void (*openTableChartWindow)(int16_t table, int32_t type, int16_t xField, const int32_t* yFields, int32_t count);
};
template <>
const ChartComponentServices ServiceHook<ChartComponentServices>::kStandard;

// Runs the component's command; false when no component is installed.
bool CallChartComponent(int32_t command, void** parameters, void* result);
