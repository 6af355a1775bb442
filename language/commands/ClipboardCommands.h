// ClipboardCommands: typed data, texts and pictures moved between the clipboard and blobs, texts or
// pictures, the size of the clipboard's data of a type, and the size and trailer of a picture.
#pragma once

void RegisterClipboardCommands();
