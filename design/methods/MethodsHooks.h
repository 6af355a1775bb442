// MethodsHooks: what the method editor installs at start-up in both programs: its tokeniser, text
// writer, formula check and name check as the language core's tokeniser services, the text of a line
// with a token selected as its method editor services, and its parser and text form of code as the
// call-back's, and the help tips of its tips managers as the views' tip texts.
#pragma once

void InstallMethodsHooks();
