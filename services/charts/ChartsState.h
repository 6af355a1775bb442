// ChartsState: the chart component's globals: whether it started, its open charts by reference
// (the default chart among them, made on first use), the current chart, the nesting of entry
// calls and the last command's error.
#pragma once

#include <cstdint>
#include <map>

#include "services/charts/ChartModel.h"

struct ChartsState {
  bool enabled = false;
  std::map<int32_t, ChartRecord> charts;
  int32_t nextReference = 1;
  int32_t defaultChart = 0;
  int32_t currentChart = 0;
  int16_t nesting = 0;
  int16_t lastError = 0;
  int32_t chartWindowCount = 0;  // raised by each chart window opened, for their places
};

ChartsState& CurrentChartsState();
void ResetChartsState();

// The open chart of that reference (-1: the default chart), null for none.
ChartRecord* FindChart(int32_t reference);
// A new chart of no area; its reference.
int32_t NewHiddenChart();
ChartRecord* DefaultChart();
