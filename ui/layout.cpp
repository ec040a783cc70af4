/*
 * Turns XML files of the UI folder into controls. Both loaders read through LoadUiDocument:
 * LoadLayoutInto fills a control that already exists, while LoadTemplate creates a new control per
 * element and hands the raw pointers to its caller. TemplateList keeps such a result, so its
 * lookups share one set of prototypes until Clear releases them.
 */
#include "ui/layout.h"

#include <tinyxml.h>

#include <cstring>

#include "platform/log.h"
#include "platform/xml_file.h"
#include "ui/control.h"
#include "ui/factory.h"

namespace MYUI {

bool LoadUiDocument(TiXmlDocument& doc, const std::string& name) {
  return lb::LoadXmlFile(doc, Config::GetInstance()->SLNRelativePath + name);
}

namespace {
// The named element: the document's root when it has that name, else a
// child of the root.
const TiXmlElement* TopElement(const TiXmlDocument& doc, const char* name) {
  const TiXmlElement* root = doc.RootElement();
  if (!root) return nullptr;
  if (strcmp(root->Value(), name) == 0) return root;
  return root->FirstChildElement(name);
}
}  // namespace

bool LoadLayoutInto(Control* control, const std::string& layoutName) {
  if (!control) return false;
  TiXmlDocument doc;
  if (!LoadUiDocument(doc, layoutName)) return false;
  const TiXmlElement* layout = TopElement(doc, "Layout");
  if (!layout) return false;
  // The element name is the window's type; the window already exists.
  control->Load(layout->FirstChildElement());
  return true;
}

std::vector<Control*> LoadTemplate(const std::string& templateName) {
  std::vector<Control*> out;
  TiXmlDocument doc;
  const std::string file = "Template/" + templateName + ".uitmp";
  // An unreadable file gives an empty vector, just as a template without controls does, so callers
  // cannot tell the two apart by the result.
  if (!LoadUiDocument(doc, file)) return out;
  const TiXmlElement* tmpl = TopElement(doc, "Template");
  LB_FAIL_IF(!tmpl, out, "LoadTemplate...%s has no Template element\n", file.c_str());
  for (const TiXmlElement* e = tmpl->FirstChildElement(); e; e = e->NextSiblingElement()) {
    Control* c = CreateControl(e->Value());
    if (!c) {
      LB_LOG("LoadTemplate...%s: unknown control type %s skipped\n", file.c_str(), e->Value());
      continue;
    }
    c->Load(e);
    out.push_back(c);
  }
  return out;
}

Control* TemplateList::Find(const std::string& name) {
  if (list_.empty()) list_ = LoadTemplate(name_);
  // Names need not be unique: the vector keeps document order, so the earliest element in the file
  // wins.
  for (Control* c : list_)
    if (c->name == name) return c;
  LB_LOG("TemplateList::Find...no %s in Template/%s.uitmp\n", name.c_str(), name_.c_str());
  return nullptr;
}

void TemplateList::Clear() {
  // The member is emptied before the first Release, so code that runs during a release finds an
  // empty list and not pointers already given up.
  std::vector<Control*> list;
  list.swap(list_);
  for (Control* c : list) c->Release();
}

}  // namespace MYUI
