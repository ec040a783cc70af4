// Files of the client's that no longer read whole (a disk, a killed write,
// a download cut short) are never read as if whole nor written over: they
// go aside as "<file>.bad", and their owner makes or fetches them anew.
#pragma once

#include <string>

namespace lb {

// Moves `path` to "<path>.bad", replacing what an earlier move left there,
// with a log line naming `owner`, the file and `why`: what it held stays to
// be looked at. False, logged, when it could not be moved: the caller must
// then never write over it.
bool SetAside(const std::string& path, const char* owner, const char* why);

// A settings file that is there but does not read whole (an XML file reads
// whole with exactly one root), or whose root is not `root` (any root when
// null), is set aside, so its reader starts from its defaults without
// losing what it held. False only when it could not be set aside.
bool SetAsideUnlessWhole(const std::string& path, const char* root, const char* owner);

}  // namespace lb
