// ContainerCodes: the results that the containers of the toolbox answer.
#pragma once

#include <cstdint>

constexpr int32_t kKeyNotFound = -1000;  // a keyed collection holds no such record, or its walk ended
