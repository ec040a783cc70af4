// Render properties: each sets one group of fixed-function GL state before
// a mesh draws. A mesh holds at most one property of each kind.
#pragma once

#include <GLES/gl.h>

#include <cstdint>

#include "engine/object.h"

namespace ZRGL {

class Texture;

enum PropertyKind : int {
  kPropertyShade = 0,
  kPropertyCull = 1,
  kPropertyAlpha = 2,
  kPropertyTexture = 3,
  kPropertyZBuffer = 4,
  kPropertyKindCount = 5,
};

// Code tables shared by the properties and the sprite batcher; a code out
// of range maps to 0.
GLenum BlendFactorOf(int code);   // 0 one ... 10 one minus destination alpha
GLenum CompareFuncOf(int code);   // 0 always ... 6 greater or equal
GLenum TextureFilterOf(int code); // 0 nearest ... 5 linear mipmap linear
GLenum TextureWrapOf(int code);   // 0 clamp to edge, 1 repeat

class Property : public ObjectRef {
  ZRGL_DECLARE_CLASS();
  virtual int GetKind() const = 0;
  virtual void Apply() const = 0;
};

class PropertyShade : public Property {
  ZRGL_DECLARE_CLASS();
  int GetKind() const override { return kPropertyShade; }
  void Apply() const override;
  int32_t smooth = 1;
};

class PropertyCull : public Property {
  ZRGL_DECLARE_CLASS();
  int GetKind() const override { return kPropertyCull; }
  void Apply() const override;
  // 2 no culling; otherwise back faces culled, front faces
  // counter-clockwise for 1 and clockwise for 0.
  int32_t mode = 1;
};

class PropertyAlpha : public Property {
  ZRGL_DECLARE_CLASS();
  int GetKind() const override { return kPropertyAlpha; }
  void Apply() const override;
  int32_t blend = 0;
  int32_t srcFactor = 4;
  int32_t dstFactor = 9;
  int32_t alphaTest = 0;
  int32_t alphaFunc = 4;
  float alphaRef = 0;
};

struct TextureStage {
  Texture* texture = nullptr;  // not owned
  int32_t filter = 0;
  int32_t wrap = 0;
};

class PropertyTexture : public Property {
  ZRGL_DECLARE_CLASS();
  ~PropertyTexture() override;
  int GetKind() const override { return kPropertyTexture; }
  void Apply() const override;
  // Creates the record of `stage` (0..3) when absent.
  TextureStage* Stage(int stage);

  static constexpr int kStages = 4;
  TextureStage* stages[kStages] = {};  // owned
  // 1 add; 2 the vertex colour in the texture's shape (colour fill);
  // anything else modulate.
  int32_t envMode = 0;
};

class PropertyZBuffer : public Property {
  ZRGL_DECLARE_CLASS();
  int GetKind() const override { return kPropertyZBuffer; }
  void Apply() const override;
  int32_t enabled = 0;
  int32_t depthFunc = 4;
};

// GL name of a texture, 0 for null.
GLuint GLNameOf(const Texture* texture);
// Size in texels as floats; false for null or an empty texture (one whose
// image could not be decoded), which draws nothing.
bool TextureExtent(const Texture* texture, float* width, float* height);

}  // namespace ZRGL
