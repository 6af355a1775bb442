// DemoWebSite: the demo database's web site: its settings (the web server starts with the database on
// port 8080, the web folder "WebFolder"), the folder with a page that lists the customers through
// template tags, and the three project methods the page runs, offered to the web.
#pragma once

#include <cstdint>

constexpr uint16_t kDemoWebPort = 8080;
constexpr int32_t kDemoWebAddress = 0x7F000001;  // 127.0.0.1

int16_t AddDemoWebSite();
