// QueryLineValues: a criterion's value in the form a query line carries and the query reads: an
// alphanumeric value as a fixed string, every other value as it is.
#pragma once

#include "toolbox/values/LangValue.h"

LangValue QueryLineValue(const LangValue& value);
