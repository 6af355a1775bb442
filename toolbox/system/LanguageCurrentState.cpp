/*
 * Defines the current-process globals, each zero or null at program start.
 */
#include "toolbox/system/LanguageCurrentState.h"

LanguageCurrentState gLanguageState = {};
taskuser* gCurrentTaskUser = nullptr;
void* gCurrentTaskCompanion = nullptr;
VQ9Variables* gCurrentVariables = nullptr;
int16_t gUninterruptibleProcess = 0;
