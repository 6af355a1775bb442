// BlobCommands: measuring and resizing blobs, moving bytes between blobs and documents, and numbers
// and texts written into blobs in a chosen byte order and read back.
#pragma once

void RegisterBlobCommands();
