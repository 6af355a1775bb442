// StoredPropertiesPages: the pages of the database properties dialog whose settings are the
// structure's small resources: the connection page (the client/server port 'SEpo' -1, encrypted
// connections 'eSSL' -2, automatic registration of clients 'creg' -1, automatic reconnection 'AUre'
// -1, automatic segmentation 'SGGA' -1, the temporary folder 'tmpm' -1 with its path 'tmpf' -1) and
// the default user at connection 'dusr' -1; the memory page (the cache's 'mem!' preferences, the cache flush 'WFSH' -1, the cache locked in
// memory 'LCKM' -1, with the cache size they give and the physical memory shown); the data page
// (read-only data files and structures accepted 'RWDB' -1 and -2, automatic comments 'TRHE' -1).
#pragma once

#include <cstdint>

struct DialogContext;

void LoadStoredPropertiesPages(DialogContext* c);
// 0, or the text (of the dialog's texts) of the first value refused, with its page in *page.
int16_t CheckStoredPropertiesPages(DialogContext* c, int16_t* page);
// 0, or the first resource error; the running network component takes the reconnection at once.
int16_t SaveStoredPropertiesPages(DialogContext* c);
// The radio buttons of the temporary folder and the memory page's switch, as the user changes them.
void StoredPropertiesPageEvent(DialogContext* c, const char* name);
