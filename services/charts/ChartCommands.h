// ChartCommands: the component's numbered commands and their dispatch. Parameter 1 of a command
// that works on a chart is the chart reference (-1 the default chart); an invalid one answers 1.
// Each command answers an error code (0 done, 1 to 66 with the texts of 'STR#' 14521), kept as the
// last error, which command 13 gives with its text. The commands built:
//   4 clear; 9 picture of objects (-1, -2, -3 all, n one plot) -> picture handle; 10 new hidden
//   chart -> reference; 11 dispose of a hidden chart; 13 last error, its text in p1; 24 display
//   option (1, 2, 3, 6, 9); 25 editing options; 27 a plot from arrays (type, creation option 1 to 3,
//   categories, series names, values series after series) -> its object number, 0 for none;
//   26 a plot from the current selection of a table (type, creation option, grouping flag, table,
//   category field, array of value fields) -> its object number; 500, the creation dialog, answers
//   20 (cancelled) while the program has no chart editor;
//   32 grid lines (plot, axis 0 to 2, kind 0 major or 1 minor, flag); 41 and 113 the value scale
//   and an XY plot's horizontal scale (plot, four automatic flags, minimum, maximum, major and
//   minor units as reals); 64 the object number at a position; 75 select; 86 and 87 the type's
//   options to and from an array; 92 and 93 the plot's type; 95 a series name; 105 the chart's
//   four options; 109 the value labels (plot, place, content, orientation, format text).
#pragma once

#include <cstdint>
#include <string>

#include "services/charts/ChartModel.h"

int16_t RunChartCommand(int32_t command, void** parameters, void* result);
// The text of an error code: item code of 'STR#' 14521 for 1 to 66, empty for the others.
std::string ChartErrorText(int16_t code);
