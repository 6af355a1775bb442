// PublicationPreferencesPage: the publication page of the database settings dialog (the form
// "PublicationPage"): whether the server is published on the network, the name it is published under
// and its server name, filled by FillServerNameObjects and stored by SaveServerNames on Apply.
// Editable on the server, whose publication it is; a client shows it without letting it change.
#pragma once

struct DialogContext;

enum class PublicationPageEnd { kCancelled, kApplied, kWebPage, kBackupPages };

// Runs the page in the calling process until it closes.
PublicationPageEnd RunPublicationPreferencesPage(bool readOnly);

// The page open now, for the tests that drive it; null when none.
DialogContext* OpenPublicationPreferencesPage();
