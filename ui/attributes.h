// The layout attributes of a control, listed once per class and walked
// both ways: ReadAttributes reads each listed field from the layout
// element, CopyAttributes copies each from a control of the same class.
//
// A new control lists its own fields (not its base's) in its .cpp:
//
//   LB_CONTROL_ATTRIBUTES(ScrollBar, Control,
//       Attr<&ScrollBar::SmallChange>("SmallChange"),
//       Attr<&ScrollBar::LargeChange>("LargeChange"));
//
// and declares `ReadAttributes` and `CopyAttributes` as overrides; the
// macro defines both (the base's first, then the list, in list order).
// The reader follows the member's type (bool, int16_t/uint16_t as a short,
// int32_t, float, uint32_t as a colour, std::string, Point, Size, Rect,
// FontDesc, FontStyle, ImageRef, owned AnimationRef*). A field the layout
// sets but a copy keeps is `ReadOnly`, a field copied but never read is
// `CopyOnly`, a list of entries is a `List`; anything else is an
// `Attribute{name, read, copy}` of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/member_of.h"
#include "ui/animation_ref.h"
#include "ui/control.h"
#include "ui/layout_values.h"

namespace MYUI {

template <class C>
struct Attribute {
  const char* name;  // the layout property; null when only copied
  void (*read)(const TiXmlElement* element, const Attribute& self, C& to);  // null: not read
  void (*copy)(C& to, const C& from);                                       // null: not copied
  const char* entry = nullptr;  // lists: the name of one entry
};

namespace attribute_detail {

template <auto P>
using Member = lb::MemberOf<P>;

inline void ReadValue(const TiXmlElement* e, const char* n, bool& f) { ReadBool(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, int16_t& f) { ReadShort(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, uint16_t& f) {
  int16_t v = int16_t(f);
  ReadShort(e, n, v);
  f = uint16_t(v);
}
inline void ReadValue(const TiXmlElement* e, const char* n, int32_t& f) { ReadInt(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, float& f) { ReadFloat(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, uint32_t& f) { ReadColor(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, std::string& f) { ReadString(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, Point& f) { ReadPoint(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, Size& f) { ReadSize(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, Rect& f) { ReadRect(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, FontDesc& f) { ReadFontDesc(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, FontStyle& f) { ReadFontStyle(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, ImageRef& f) { ReadImage(e, n, f); }
inline void ReadValue(const TiXmlElement* e, const char* n, AnimationRef*& f) {
  if (f) ReadAnimation(e, n, *f);
}

template <class M>
void CopyValue(M& to, const M& from) {
  to = from;
}
// An owned animation reference keeps its own object and takes the other's
// settings (a new player of the same animation).
inline void CopyValue(AnimationRef*& to, AnimationRef* const& from) {
  if (to && from) to->CopyFrom(*from);
}

template <auto P>
void Read(const TiXmlElement* e, const Attribute<typename Member<P>::Class>& self,
          typename Member<P>::Class& to) {
  ReadValue(e, self.name, to.*P);
}
template <auto P>
void Copy(typename Member<P>::Class& to, const typename Member<P>::Class& from) {
  CopyValue(to.*P, from.*P);
}

}  // namespace attribute_detail

// A field read from the layout property `name` and copied.
template <auto P>
constexpr Attribute<typename attribute_detail::Member<P>::Class> Attr(const char* name) {
  return {name, &attribute_detail::Read<P>, &attribute_detail::Copy<P>};
}
template <auto P>
constexpr Attribute<typename attribute_detail::Member<P>::Class> ReadOnly(const char* name) {
  return {name, &attribute_detail::Read<P>, nullptr};
}
template <auto P>
constexpr Attribute<typename attribute_detail::Member<P>::Class> CopyOnly() {
  return {nullptr, nullptr, &attribute_detail::Copy<P>};
}

// What a copy does with a list of entries: take the source's in place of
// its own, or add them after its own.
enum class ListCopy { kReplace, kAppend };

namespace attribute_detail {

// Calls `each` once per child of the list element: with the child itself
// when it has the entry's name, else with its first child of that name
// (null when it has none, so the entry keeps its defaults).
void ForEachListEntry(const TiXmlElement* element, const char* list, const char* entryName,
                      const std::function<void(const TiXmlElement* entry)>& each);

template <auto P, auto ReadEntry>
void ReadList(const TiXmlElement* e, const Attribute<typename Member<P>::Class>& self,
              typename Member<P>::Class& to) {
  auto& own = to.*P;
  ForEachListEntry(e, self.name, self.entry, [&](const TiXmlElement* src) {
    typename std::remove_reference_t<decltype(own)>::value_type entry{};
    if (src) ReadEntry(src, entry);
    own.push_back(std::move(entry));
  });
}
template <auto P, ListCopy Mode>
void CopyList(typename Member<P>::Class& to, const typename Member<P>::Class& from) {
  auto& own = to.*P;
  if constexpr (Mode == ListCopy::kReplace) own = from.*P;
  else own.insert(own.end(), (from.*P).begin(), (from.*P).end());
}

}  // namespace attribute_detail

// A std::vector member read from the list property `name`: each entry
// element `entry` becomes one item, read by `ReadEntry(element, item)`, added
// after the items already held.
template <auto P, auto ReadEntry, ListCopy Mode>
constexpr Attribute<typename attribute_detail::Member<P>::Class> List(const char* name, const char* entry) {
  return {name, &attribute_detail::ReadList<P, ReadEntry>, &attribute_detail::CopyList<P, Mode>, entry};
}

template <class C, size_t N>
void ReadAttributeList(const Attribute<C> (&list)[N], const TiXmlElement* element, C& to) {
  for (const Attribute<C>& a : list)
    if (a.read) a.read(element, a, to);
}

template <class C, size_t N>
void CopyAttributeList(const Attribute<C> (&list)[N], C& to, const C& from) {
  for (const Attribute<C>& a : list)
    if (a.copy) a.copy(to, from);
}

}  // namespace MYUI

// Defines C::ReadAttributes and C::CopyAttributes from one list; a copy
// from a control that is not a C copies only what the base copies.
#define LB_CONTROL_ATTRIBUTES(C, Base, ...)                                           \
  namespace {                                                                         \
  constexpr ::MYUI::Attribute<C> k##C##Attributes[] = {__VA_ARGS__};                  \
  }                                                                                   \
  void C::ReadAttributes(const TiXmlElement* element) {                               \
    Base::ReadAttributes(element);                                                    \
    ::MYUI::ReadAttributeList(k##C##Attributes, element, *this);                      \
  }                                                                                   \
  void C::CopyAttributes(const ::MYUI::Control* other) {                              \
    Base::CopyAttributes(other);                                                      \
    if (const C* o = ::MYUI::ControlAs<C>(other)) ::MYUI::CopyAttributeList(k##C##Attributes, *this, *o); \
  }
