// ExecuteTextCommand: command 63, a text run as one line of code in the calling method's context,
// tokenised by the method editor's tokeniser. A text that comes from outside must not become code:
// a process that serves the web (a request's method, or the web listener) is refused, as is every
// process when the program holds no tokeniser (runtime error 67, never a silent success).
#pragma once

void RegisterExecuteTextCommand();
