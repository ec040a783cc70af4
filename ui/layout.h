// Layout and template files of the UI folder.
//
// Names are relative to the configured UI folder (SLNRelativePath, which
// is a prefix: "ui/" + "Tap/Main.uilayout"); a copy under
// Documents/Upgrade wins over the shipped one.
#pragma once

#include <string>
#include <utility>
#include <vector>

class TiXmlDocument;

namespace MYUI {

class Control;

// Parses UI folder + name; false (with the load-error line) when the file
// cannot be read or parsed.
bool LoadUiDocument(TiXmlDocument& doc, const std::string& name);

// Loads `control` from the first child element of the layout's "Layout"
// element: name, attributes, children, then OnLoaded. False when the file
// cannot be read or has no "Layout"; the control is then left as it was.
bool LoadLayoutInto(Control* control, const std::string& layoutName);

// The controls of "Template/<name>.uitmp", each created by its element
// name and loaded: prototypes for the caller to clone and to release.
// Elements of unknown types are skipped.
std::vector<Control*> LoadTemplate(const std::string& templateName);

// The prototypes of one template file ("Template/<name>.uitmp"), loaded on
// the first lookup made while the list is empty -- so a failed load is
// tried again -- and kept until the process ends (or Clear). Held in a
// static, make it with new: a list destroyed at exit leaves its controls
// unreachable before the leak check runs.
class TemplateList {
 public:
  explicit TemplateList(std::string templateName) : name_(std::move(templateName)) {}
  // The first prototype called `name`, or null (with a log line naming the
  // file).
  Control* Find(const std::string& name);
  // Releases the prototypes (tests load other files).
  void Clear();

 private:
  std::string name_;
  std::vector<Control*> list_;
};

}  // namespace MYUI
