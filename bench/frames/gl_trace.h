// The GL work of a run, written by the counted game (gl_record.cpp, with
// LANEBEAT_GL_RECORD=FILE) and played back by the floor program
// (`bare_frame --replay FILE`): every call that changes the GL's state,
// uploads or draws, in order, so the driver meets the same fixed-function
// states (and compiles the same programs for them), the same textures (sizes
// and formats; their pixels are a pattern) and the same buffers and draws
// (vertices and indices as the game wrote them), without the game.
//
// A record: op, argument count, the arguments (32 bits each; floats by their
// bits), the blob's length and the blob.
#pragma once

#include <cstdint>

namespace lbtrace {

enum Op : uint32_t {
  kEnable = 1,
  kDisable,
  kEnableClientState,
  kDisableClientState,
  kTexEnvi,
  kTexEnvf,
  kTexParameteri,
  kTexParameterf,
  kBindTexture,
  kPixelStorei,
  kBindBuffer,
  kMatrixMode,
  kViewport,
  kScissor,
  kTexImage2D,      // target level internal w h border format type has_pixels
  kTexSubImage2D,   // target level x y w h format type
  kCopyTexImage2D,  // target level internal x y w h border
  kClearColor,
  kClearDepthf,
  kClearStencil,
  kClear,
  kBlendFunc,
  kDepthFunc,
  kDepthMask,
  kColorMask,
  kAlphaFunc,
  kLogicOp,
  kShadeModel,
  kHint,
  kFrontFace,
  kCullFace,
  kColor4f,
  kActiveTexture,
  kClientActiveTexture,
  kLoadMatrixf,
  kLoadIdentity,
  kOrthof,
  kPushMatrix,
  kPopMatrix,
  kGenTextures,     // the names the driver gave
  kDeleteTextures,
  kGenBuffers,
  kDeleteBuffers,
  kBufferData,      // target size usage; the blob when data was given
  kBufferSubData,   // target offset; the blob
  kMappedWrite,     // target; the blob: the whole mapped buffer at unmap
  kPointer,         // array (kVertex..) size type stride offset: from the bound buffer
  kClientArray,     // array size type stride unit; the blob: the elements a draw reads
  kDrawElements,    // mode count type offset; the blob: client indices, if any
  kDrawArrays,      // mode first count
  kReadPixels,      // x y w h format type
  kFlush,
  kFinish,
  kSwap,
  kGenerateMipmap,
};

enum Array : uint32_t { kVertex = 0, kColor, kTexCoord, kNormal };

}  // namespace lbtrace
