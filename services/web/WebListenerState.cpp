#include "WebListenerState.h"

WebListenerState gWebListener;
