/*
 * Moves a damaged settings file to a ".bad" name beside it, so that its owner can start afresh
 * while the old content is kept.
 */
#include "platform/set_aside.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/xml_file.h"

namespace lb {

bool SetAside(const std::string& path, const char* owner, const char* why) {
  const std::string kept = path + ".bad";
  LB_FAIL_IF(std::rename(path.c_str(), kept.c_str()) != 0, false, "%s: %s %s, and cannot be set aside: %s", owner,
             path.c_str(), why, std::strerror(errno));
  LB_LOG("%s: %s %s; set aside as %s", owner, path.c_str(), why, kept.c_str());
  return true;
}

// True means the path may be used: there was no regular file, it read whole, or it was moved away.
// Loading comes first, since the root can be judged only in a parsed document.
bool SetAsideUnlessWhole(const std::string& path, const char* root, const char* owner) {
  if (!IsRegularFile(path)) return true;
  TiXmlDocument doc;
  if (!LoadXmlPath(doc, path)) return SetAside(path, owner, "does not read whole");
  if (root != nullptr && !IsXmlRoot(doc, root)) return SetAside(path, owner, "has another root");
  return true;
}

}  // namespace lb
