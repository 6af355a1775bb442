/*
 * Gives the prefix its storage, with a length byte of zero.
 */
#include "toolbox/values/InterprocessPrefix.h"

TbStr255 InterprocessPrefix = {0};
