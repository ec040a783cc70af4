// Unpacking a downloaded archive of the caches folder.
#pragma once

// Unpacks Library/Caches/<folder>/<file> into Library/Caches/<target>.
// Entries naming "..", absolute paths or links refuse the whole archive;
// everything is unpacked into a temporary folder first and moved into
// place only when the whole archive came out. True on success.
bool UnzipCachedFile(const char* folder, const char* file, const char* target);
