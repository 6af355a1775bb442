#include "InterprocessPrefix.h"

TbStr255 InterprocessPrefix = {0};
