/*
 * Starts the flag as false; tab labels then get no extra width.
 */
#include "toolbox/looks/StartUpFlags.h"

bool gSystemVersion10 = false;
