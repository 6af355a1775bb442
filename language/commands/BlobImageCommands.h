// BlobImageCommands: whole variables written into blobs as tagged images and read back, in either
// byte order.
#pragma once

void RegisterBlobImageCommands();
