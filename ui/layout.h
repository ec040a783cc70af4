// Layout and template files of the UI folder.
//
// Names are relative to the configured UI folder (SLNRelativePath, which
// is a prefix: "ui/" + "Tap/Main.uilayout"); a copy under
// Documents/Upgrade wins over the shipped one.
#pragma once

#include <string>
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

}  // namespace MYUI
