// The recorder of the counted game's GL work (gl_trace.h says what it
// writes): on when LANEBEAT_GL_RECORD names a file. The counting layer's own
// GL entry points call these; gl_record.cpp defines the state calls it does
// not count.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace lbrec {

bool On();
void Put(uint32_t op, const uint32_t* args, uint32_t count, const void* blob = nullptr, uint32_t length = 0);

template <class T>
uint32_t Word(T v) {
  if constexpr (std::is_floating_point_v<T>) {
    const float f = static_cast<float>(v);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
  } else if constexpr (std::is_pointer_v<T>) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(v));
  } else {
    return static_cast<uint32_t>(v);
  }
}

template <class... T>
void Rec(uint32_t op, T... args) {
  if (!On()) return;
  const uint32_t words[] = {0u, Word(args)...};
  Put(op, words + 1, sizeof...(T));
}

// Before a draw: the client-memory arrays it reads, as blobs (the elements
// up to the largest index drawn).
void BeforeDrawElements(GLsizei count, GLenum type, const void* indices);
void BeforeDrawArrays(GLint first, GLsizei count);
void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void NoteBindBuffer(GLenum target, GLuint name);
void NoteMapped(GLenum target, void* pointer, GLint size);
void BeforeUnmap(GLenum target);

}  // namespace lbrec
