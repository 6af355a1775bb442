/*
 * Starts the language on its first string list, number 8.
 */
#include "toolbox/values/LanguageStringList.h"

int16_t LanguageStringList = kLanguageStringList;
