/*
 * Defines the listener's state and two 16-bit words, zero at start.
 */
#include "toolbox/system/ServerListenerState.h"

ServerListenerState gServerListener;
int16_t gServerCurrentFileRef = 0;
int16_t gServerRequestStateWord = 0;
