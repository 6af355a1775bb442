// ServerClientLoop: the loop of the process serving one client: it receives a request head and its
// data (a length beyond the bound ends the connection before anything is allocated; before the
// session a silence past the login's idle time ends it, and so do a request's bytes that stop
// coming), notes the request in the process's record, has ServerDispatchRequest serve it and logs
// it. It ends when the connection fails or the process is asked to end.
#pragma once

void ServerClientLoop();
