// MethodContextCommands: the form event phases of the running call, whether a field was changed,
// the trigger event, the running method's name, and the error method's setting and name.
#pragma once

void RegisterMethodContextCommands();
