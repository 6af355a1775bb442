// DemoMenuBar: the demo database's menu bar 1, which the client shows in user mode: a "Customers"
// menu whose items list every customer (in the same process and in a new one), enter a new one, find
// customers through the "Find Customer" dialog, query, order and delete them, and leave.
#pragma once

#include <cstdint>

// Adds bar 1 to the open demo structure when it has no menu bars yet, and gives an older demo's
// menu, unchanged since, the current items; 0 or the error. Running it again changes nothing.
int16_t AddDemoMenuBar();
