/*
 * Holds the web listener's shared state, which starts with no process.
 */
#include "toolbox/system/WebListenerState.h"

WebListenerState gWebListener;
