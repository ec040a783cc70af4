/*
 * Turns the children of a layout list element into callbacks, from which ReadList in attributes.h
 * appends one item each; an element without the list gives no callbacks.
 */
#include "ui/attributes.h"

#include <tinyxml.h>

#include <cstring>

namespace MYUI::attribute_detail {

void ForEachListEntry(const TiXmlElement* element, const char* list, const char* entryName,
                      const std::function<void(const TiXmlElement* entry)>& each) {
  const TiXmlElement* l = FindElement(element, list);
  if (!l) return;
  for (const TiXmlElement* c = l->FirstChildElement(); c; c = c->NextSiblingElement())
    each(std::strcmp(c->Value(), entryName) == 0 ? c : c->FirstChildElement(entryName));
}

}  // namespace MYUI::attribute_detail
