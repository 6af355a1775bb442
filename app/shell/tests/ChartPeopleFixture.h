// The chart tests' fixture: the built-in chart started over a table of three people (Ann, Bob and Cy,
// of Lyon, Oslo and Lyon, aged 10, 20, 30, earning 100, 200, 300).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/AppShellState.h"
#include "app/shell/PluginLoading.h"
#include "app/shell/tests/ShellCommandFixture.h"
#include "services/charts/ChartComponent.h"

class ChartPeopleFixture : public ShellCommandFixture {
 protected:
  void SetUp() override {
    ShellCommandFixture::SetUp();
    CurrentAppShellState().builtInPluginsLeftOut = false;
    ASSERT_TRUE(RegisterBuiltInPlugins());
    int32_t result = 0;
    ChartComponentEntry(-1, nullptr, nullptr, &result);
    std::vector<std::string> lines;
    const char* names[] = {"Ann", "Bob", "Cy"};
    const char* cities[] = {"Lyon", "Oslo", "Lyon"};
    for (int i = 0; i < 3; ++i)
      lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", std::string("[1:1]:=\"") + names[i] + "\"",
                                 "[1:2]:=" + std::to_string(10 * (i + 1)), std::string("[1:5]:=\"") + cities[i] + "\"",
                                 "[1:3]:=" + std::to_string(100 * (i + 1)), "%STORE CURRENT RECORD%([1])"});
    ASSERT_EQ(RunLines(lines, {}).error, 0);
  }
  // The chart ended and the plug-ins unloaded; the fixture's own tear-down follows.
  void EndCharts() {
    int32_t result = 0;
    ChartComponentEntry(-2, nullptr, nullptr, &result);
    UnloadPlugins();
  }
};
