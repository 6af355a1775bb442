// NativeCode: the methods that the native code serves, turned into one relocatable x86-64 object
// through LLVM. Numbers and Booleans live in machine registers; texts, arrays and every value whose
// kind is known only at run time stay in the interpreter's value record and go through the runtime
// services (CompilerLibraryInterface.h), so that compiled and interpreted methods give the same
// results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/libraries/compiler/MethodSyntax.h"

namespace q9c {

// The object's bytes, empty with the reason in error when LLVM could not make it.
std::vector<uint8_t> GenerateNativeCode(const std::vector<Method>& methods, bool rangeChecking, std::string* error);

}  // namespace q9c
