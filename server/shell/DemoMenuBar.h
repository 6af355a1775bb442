// DemoMenuBar: the demo database's menu bar 1, which the client shows in user mode: a "Customers"
// menu whose items select every customer (in the same process and in a new one) and leave.
#pragma once

#include <cstdint>

// Adds bar 1 to the open demo structure when it has no menu bars yet; 0 or the error. Running it
// again adds nothing.
int16_t AddDemoMenuBar();
