// The class and the type of a pointer to member given as a template
// argument, for descriptions that name fields as `&Row::field`.
#pragma once

namespace lb {

template <auto P>
struct MemberOf;
template <class C, class M, M C::*P>
struct MemberOf<P> {
  using Class = C;
  using Type = M;
};

}  // namespace lb
