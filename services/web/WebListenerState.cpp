/*
 * Defines the single global WebListenerState object, shared through its header.
 */
#include "services/web/WebListenerState.h"

WebListenerState gWebListener;
