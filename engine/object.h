// The engine's object model, shared with the UI toolkit.
//
// Every counted object answers its class record; a record names the class
// and points at its parent's record, so "is this a Texture?" is a walk up
// the parent links. Records are function-local statics reached through
// StaticClassInfo(), which makes them safe to use from other static
// initialisers; each record also enters a process-wide table by name.
#pragma once

#include <cstdint>
#include <string>

namespace ZRGL {

class ClassInfo {
 public:
  ClassInfo(const char* name, const ClassInfo* parent);
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  const char* name;
  const ClassInfo* parent;

  // True when this record is `other` or descends from it.
  bool IsA(const ClassInfo* other) const;
  // The record registered under `name`, or null.
  static const ClassInfo* Find(const char* name);
};

class Base {
 public:
  virtual ~Base() = default;
};

// Base of the engine's and the toolkit's singletons: created on first use,
// kept until the process ends (never destroyed, so nothing depends on exit
// order). A class with a private constructor befriends Singleton<Self>.
template <class T>
class Singleton {
 public:
  static T* GetInstance() {
    static T* instance = new T();
    return instance;
  }

 protected:
  Singleton() = default;
};

class ObjectRef : public Base {
 public:
  ObjectRef() = default;
  ObjectRef(const ObjectRef&) = delete;
  ObjectRef& operator=(const ObjectRef&) = delete;

  static const ClassInfo& StaticClassInfo();
  virtual const ClassInfo* GetClassInfo() const;
  ~ObjectRef() override;
  virtual void Release();

  bool IsA(const ClassInfo* info) const;
  bool IsA(const ClassInfo& info) const { return IsA(&info); }
  bool IsA(const char* className) const { return IsA(ClassInfo::Find(className)); }

  int32_t refCount = 1;
};

// Releases `obj` when it is not null.
inline void Release(ObjectRef* obj) {
  if (obj) obj->Release();
}

// Casts to T when the object's record descends from T's, else null.
template <class T>
T* DynamicCast(ObjectRef* obj) {
  return obj && obj->IsA(T::StaticClassInfo()) ? static_cast<T*>(obj) : nullptr;
}

class ObjectNEK : public ObjectRef {
 public:
  static const ClassInfo& StaticClassInfo();
  const ClassInfo* GetClassInfo() const override;
  ~ObjectNEK() override;

  int32_t id = -1;
  std::string name;
  uint32_t word = 0;
  uint8_t* buffer = nullptr;  // owned, freed as an array
};

}  // namespace ZRGL

// Declares the record accessors in a class body derived from ObjectRef.
#define ZRGL_DECLARE_CLASS()                      \
 public:                                          \
  static const ::ZRGL::ClassInfo& StaticClassInfo(); \
  const ::ZRGL::ClassInfo* GetClassInfo() const override

// Defines them in one .cpp: the record named `name` whose parent is the
// record of class `Parent`. The namespace-scope reference registers the
// record by name when the program starts.
#define ZRGL_DEFINE_CLASS(Class, name, Parent)                                  \
  const ::ZRGL::ClassInfo& Class::StaticClassInfo() {                          \
    static const ::ZRGL::ClassInfo info(name, &Parent::StaticClassInfo());     \
    return info;                                                               \
  }                                                                            \
  const ::ZRGL::ClassInfo* Class::GetClassInfo() const { return &StaticClassInfo(); } \
  [[maybe_unused]] static const ::ZRGL::ClassInfo& ZRGL_CLASS_REG_NAME(__LINE__) = Class::StaticClassInfo()

#define ZRGL_CLASS_REG_CAT(a, b) a##b
#define ZRGL_CLASS_REG_NAME(line) ZRGL_CLASS_REG_CAT(zrglClassRecord, line)
