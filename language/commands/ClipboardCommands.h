// ClipboardCommands: typed data and pictures moved between the clipboard and blobs or pictures,
// and the size and trailer of a picture.
#pragma once

void RegisterClipboardCommands();
