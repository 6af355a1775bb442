#include "LanguageStringList.h"

int16_t LanguageStringList = kLanguageStringList;
