// WebHooks: the web server's start-up: it installs the web commands' services of the command library.
#pragma once

void InstallWebHooks();
