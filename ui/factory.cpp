/*
 * Maps type names to creation functions, reads the global configuration and brings the toolkit up.
 * InitToolkit runs the steps in order: the singletons first, then Config::Load, which feeds font
 * names to the FontImpl creator, then the control registrations. The registrations sit in one
 * process-wide table that the free functions share without a lock. CreateControl looks up that
 * table, so it finds the toolkit's own names only after they have been registered.
 */
#include "ui/factory.h"

#include <tinyxml.h>

#include <map>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/xml_file.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/control.h"
#include "ui/edit_box.h"
#include "ui/font.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"
#include "ui/rich_text.h"
#include "ui/scroll.h"
#include "ui/tab.h"
#include "ui/tree_view.h"
#include "ui/ui_manager.h"
#include "ui/ui_renderer.h"
#include "ui/window.h"
#include "ui/text_util.h"

namespace MYUI {
namespace {

// The map sorts by name, so a separate list keeps the order of registration. Each name stands in
// both, once.
struct Registry {
  std::map<std::string, ControlCreator> byName;
  std::vector<std::string> order;
};

Registry& Types() {
  // Built on the first call, so a registration made during static initialisation finds a ready
  // table.
  static Registry r;
  return r;
}

}  // namespace

void RegisterControlType(const std::string& name, ControlCreator create) {
  Registry& r = Types();
  // This test must come before the assignment below, which inserts the name. Registering a name
  // again swaps its function and keeps its old place in the order.
  if (!r.byName.count(name)) r.order.push_back(name);
  r.byName[name] = create;
}

Control* CreateControl(const std::string& name) {
  Registry& r = Types();
  auto it = r.byName.find(name);
  // A name registered with a null function counts as unknown too.
  if (it == r.byName.end() || !it->second) return nullptr;
  return it->second();
}

std::vector<std::string> RegisteredControlTypes() { return Types().order; }

void ClearControlTypes() {
  // Both go together: a name left in the map would not be listed again by a later registration.
  Types().byName.clear();
  Types().order.clear();
}

bool Config::Load(const std::string& fileName) {
  TiXmlDocument doc;
  if (!lb::LoadXmlFile(doc, fileName)) return false;
  const TiXmlElement* global = doc.RootElement();
  // "Global" may be the root itself or a direct child of it. A file that parses but has neither
  // counts as loaded and changes nothing.
  if (global && std::string(global->Value()) != "Global") global = global->FirstChildElement("Global");
  if (!global) return true;
  ReadXmlString(global, "DDSRelativePath", DDSRelativePath);
  // Must be read before the fonts below, whose file paths begin with this folder.
  ReadXmlString(global, "TTFRelativePath", TTFRelativePath);
  ReadXmlString(global, "CSVRelativePath", CSVRelativePath);
  ReadXmlString(global, "SLNRelativePath", SLNRelativePath);
  ReadXmlString(global, "SLNRelativePath_iPad", SLNRelativePath_iPad);
  if (const TiXmlElement* fonts = global->FirstChildElement("FontConfig")) {
    FontCreator* creator = FontImpl::GetInstance()->GetCreator();
    for (const TiXmlElement* f = fonts->FirstChildElement(); f; f = f->NextSiblingElement()) {
      const char* file = f->Attribute("Filename");
      const char* font = f->Attribute("Fontname");
      // An entry without a name cannot be referred to by index reliably.
      if (!font) continue;
      // The order of the entries decides the font indexes. With FontCreatorFt a repeated name
      // takes no new index: A, B, A, C puts C at 2.
      creator->AddFont(TTFRelativePath + (file ? file : ""), font);
    }
  }
  return true;
}

void RegisterToolkitControlTypes() {
  // The toolkit registers 30 type names in this order, and
  // RegisteredControlTypes reports them in it: "Picture",
  // "PictureCondition", "Label", "LabelCondition", "ProgressBar",
  // "Button", "Toggle", "CheckBox", "RadioBox", "Panel", "ScrollPanel",
  // "ListBox", "ListBoxAdv", "ListBoxAdvItem", "ComboBoxDropList",
  // "ComboBox", "VScrollBar", "HScrollBar", "PopupMenuItem", "PopupMenu",
  // "TabPage", "Tab", "TreeView", "RichLabel", "RichText", "FixedWindow",
  // "PopupWindow", "Dialog", "MultiPicture", "EditBox".
  RegisterControlType("Picture", &CreateInstance<Picture>);
  RegisterControlType("PictureCondition", &CreateInstance<PictureCondition>);
  RegisterControlType("Label", &CreateInstance<Label>);
  RegisterControlType("LabelCondition", &CreateInstance<LabelCondition>);
  RegisterControlType("ProgressBar", &CreateInstance<ProgressBar>);
  RegisterControlType("Button", &CreateInstance<Button>);
  RegisterControlType("Toggle", &CreateInstance<Toggle>);
  RegisterControlType("CheckBox", &CreateInstance<CheckBox>);
  RegisterControlType("RadioBox", &CreateInstance<RadioBox>);
  RegisterControlType("Panel", &CreateInstance<Panel>);
  RegisterControlType("ScrollPanel", &CreateInstance<ScrollPanel>);
  RegisterControlType("ListBox", &CreateInstance<ListBox>);
  RegisterControlType("ListBoxAdv", &CreateInstance<ListBoxAdv>);
  RegisterControlType("ListBoxAdvItem", &CreateInstance<ListBoxAdvItem>);
  RegisterControlType("ComboBoxDropList", &CreateInstance<ComboBoxDropList>);
  RegisterControlType("ComboBox", &CreateInstance<ComboBox>);
  RegisterControlType("VScrollBar", &CreateInstance<VScrollBar>);
  RegisterControlType("HScrollBar", &CreateInstance<HScrollBar>);
  RegisterControlType("PopupMenuItem", &CreateInstance<PopupMenuItem>);
  RegisterControlType("PopupMenu", &CreateInstance<PopupMenu>);
  RegisterControlType("TabPage", &CreateInstance<TabPage>);
  RegisterControlType("Tab", &CreateInstance<Tab>);
  RegisterControlType("TreeView", &CreateInstance<TreeView>);
  RegisterControlType("RichLabel", &CreateInstance<RichLabel>);
  RegisterControlType("RichText", &CreateInstance<RichText>);
  RegisterControlType("FixedWindow", &CreateInstance<FixedWindow>);
  RegisterControlType("PopupWindow", &CreateInstance<PopupWindow>);
  RegisterControlType("Dialog", &CreateInstance<Dialog>);
  RegisterControlType("MultiPicture", &CreateInstance<MultiPicture>);
  RegisterControlType("EditBox", &CreateInstance<EditBox>);
}

void InitToolkit(void* host) {
  Config* config = Config::GetInstance();
  FontImpl::GetInstance();
  Renderer* renderer = Renderer::GetInstance();
  // A renderer that the host activated beforehand stays in place.
  if (!GetActiveRenderer()) renderer->Activate();
  // The result is not checked: if the file cannot be read, start-up goes on with the paths as they
  // are and no configured fonts.
  config->Load(kGlobalConfigFile);
  UIManager::CreateInstance()->host = host;
  TouchProc::CreateInstance();
  Cursor::GetInstance();
  DialogFactoryMgr::GetInstance();
  RegisterToolkitControlTypes();
}

}  // namespace MYUI
