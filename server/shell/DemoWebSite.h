// DemoWebSite: the demo database's web site: its settings (the web server starts with the database on
// port 8080, the web folder "WebFolder"), the folder with a page that lists the customers through
// template tags, and the project methods the page, its web service and the demo's menu bar run.
#pragma once

#include <cstdint>

constexpr uint16_t kDemoWebPort = 8080;
constexpr int32_t kDemoWebAddress = 0x7F000001;  // 127.0.0.1

int16_t AddDemoWebSite();
// The demo's project methods a demo made by an earlier version lacks, added by name.
int16_t AddMissingDemoMethods();
