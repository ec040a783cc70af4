/*
 * Implements the class records behind the engine's run-time type checks. Each record links to its
 * parent and enters a table by name when it is constructed; IsA climbs those links and compares
 * record addresses, so a class must have exactly one record.
 */
#include "engine/object.h"

#include <cstring>
#include <map>
#include <string_view>

namespace ZRGL {
namespace {
std::map<std::string_view, const ClassInfo*>& Records() {
  // Being function-local, the table exists before the first record is added, whichever source
  // file's static initialisers run first.
  static std::map<std::string_view, const ClassInfo*> records;
  return records;
}
}  // namespace

ClassInfo::ClassInfo(const char* n, const ClassInfo* p) : name(n), parent(p) {
  // The table keeps a view of the name, not a copy, so the string must outlive it. A second record
  // with the same name does not replace the first.
  if (n) Records().emplace(n, this);
}

bool ClassInfo::IsA(const ClassInfo* other) const {
  if (!other) return false;
  for (const ClassInfo* r = this; r; r = r->parent)
    if (r == other) return true;
  return false;
}

const ClassInfo* ClassInfo::Find(const char* n) {
  if (!n) return nullptr;
  auto it = Records().find(n);
  return it == Records().end() ? nullptr : it->second;
}

const ClassInfo& ObjectRef::StaticClassInfo() {
  static const ClassInfo info("ObjectRef", nullptr);
  return info;
}
const ClassInfo* ObjectRef::GetClassInfo() const { return &StaticClassInfo(); }
[[maybe_unused]] static const ClassInfo& objectRefRecord = ObjectRef::StaticClassInfo();

ObjectRef::~ObjectRef() { --refCount; }

// Deletes at once without looking at refCount, so the object must have been created with new.
void ObjectRef::Release() { delete this; }

bool ObjectRef::IsA(const ClassInfo* info) const { return GetClassInfo()->IsA(info); }

ZRGL_DEFINE_CLASS(ObjectNEK, "ObjectNEK", ObjectRef);

ObjectNEK::~ObjectNEK() { delete[] buffer; }

}  // namespace ZRGL
