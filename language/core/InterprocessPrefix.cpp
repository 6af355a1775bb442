/*
 * Holds one global length-prefixed string, empty until other code fills it.
 */
#include "language/core/InterprocessPrefix.h"

TbStr255 InterprocessPrefix = {0};
