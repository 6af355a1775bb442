// ChartLanguageCommands: the language's three chart commands, over the chart component reached
// through ChartComponentAccess: a chart built in a form's chart area from variables, arrays or the
// fields of the current record's subrecords (169), the scales, grid lines and series names of an
// area's chart changed (298), and a table's fields shown as a chart in a window of its own (148,
// through the chart window the component's owner installs). An area is named by the long its variable holds: its chart's reference.
#pragma once

void RegisterChartLanguageCommands();
