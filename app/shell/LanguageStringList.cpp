/*
 * Defines the shared string list number, which starts at 8.
 */
#include "app/shell/LanguageStringList.h"

int16_t LanguageStringList = kLanguageStringList;
