// The control factory, the toolkit's global configuration and start-up.
//
// Layouts, templates and clones create controls by type name. The factory
// is the only place that knows those names: each control class registers
// its name once at start-up (MYUI::InitToolkit), and an unknown name
// yields null so that loaders skip the element.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"

namespace MYUI {

class Control;

using ControlCreator = Control* (*)();

template <class T>
Control* CreateInstance() {
  return new T();
}

// Enters or replaces the creation function of a type name.
void RegisterControlType(const std::string& name, ControlCreator create);
// A new control (reference count 1), or null for an unregistered name.
Control* CreateControl(const std::string& name);
// Every registered name, in registration order.
std::vector<std::string> RegisteredControlTypes();
// Forgets every registration (tests start from an empty table).
void ClearControlTypes();

class Config : public ZRGL::ObjectRef, public ZRGL::Singleton<Config> {
 public:
  using ZRGL::Singleton<Config>::GetInstance;

  // Reads "Global" from the file (an updated copy under Documents/Upgrade
  // first, then the bundle's): the five folders, then the fonts of
  // FontConfig, which are registered with the font rasteriser. False, with
  // a log line, when the file cannot be read or parsed; the values stay.
  bool Load(const std::string& fileName);

  std::string DDSRelativePath;
  std::string TTFRelativePath;
  std::string CSVRelativePath;
  std::string SLNRelativePath_iPad;
  std::string SLNRelativePath;

 private:
  friend class ZRGL::Singleton<Config>;
  Config() = default;
};

constexpr const char* kGlobalConfigFile = "UIEditor.Global.xml";

// Creates the toolkit's singletons, loads the global configuration and
// registers the control types. Safe to call again: singletons are made
// once and registrations are replaced.
void InitToolkit(void* host);
// The type names of the toolkit's own control classes (InitToolkit's last
// step).
void RegisterToolkitControlTypes();

}  // namespace MYUI
