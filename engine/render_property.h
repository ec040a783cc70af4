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

// The codes the properties and the sprite batcher store (draw flags carry
// them as bytes), and their GL values; a code out of range maps to 0.
namespace BlendFactor {
enum : int32_t {
  kOne = 0, kZero = 1, kSrcColor = 2, kDstColor = 3, kSrcAlpha = 4, kDstAlpha = 5,
  kZeroToo = 6,  // a second code for zero
  kOneMinusSrcColor = 7, kOneMinusDstColor = 8, kOneMinusSrcAlpha = 9, kOneMinusDstAlpha = 10,
};
}
namespace CompareFunc {
enum : int32_t { kAlways = 0, kEqual = 1, kNotEqual = 2, kLess = 3, kLessEqual = 4, kGreater = 5, kGreaterEqual = 6 };
}
namespace TextureFilter {
enum : int32_t {
  kNearest = 0, kLinear = 1, kNearestMipmapNearest = 2, kNearestMipmapLinear = 3,
  kLinearMipmapNearest = 4, kLinearMipmapLinear = 5,
};
}
namespace TextureWrap {
enum : int32_t { kClampToEdge = 0, kRepeat = 1 };
}
namespace CullMode {
// Back faces culled with front faces clockwise or counter-clockwise, or
// nothing culled.
enum : int32_t { kFrontClockwise = 0, kFrontCounterClockwise = 1, kNone = 2 };
}
namespace TextureEnv {
// Add; colour fill draws the vertex colour in the texture's shape.
enum : int32_t { kModulate = 0, kAdd = 1, kColorFill = 2 };
}

GLenum BlendFactorOf(int code);
GLenum CompareFuncOf(int code);
GLenum TextureFilterOf(int code);
GLenum TextureWrapOf(int code);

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
  int32_t mode = CullMode::kFrontCounterClockwise;
};

class PropertyAlpha : public Property {
  ZRGL_DECLARE_CLASS();
  int GetKind() const override { return kPropertyAlpha; }
  void Apply() const override;
  int32_t blend = 0;
  int32_t srcFactor = BlendFactor::kSrcAlpha;
  int32_t dstFactor = BlendFactor::kOneMinusSrcAlpha;
  int32_t alphaTest = 0;
  int32_t alphaFunc = CompareFunc::kLessEqual;
  float alphaRef = 0;
};

struct TextureStage {
  Texture* texture = nullptr;  // not owned
  int32_t filter = TextureFilter::kNearest;
  int32_t wrap = TextureWrap::kClampToEdge;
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
  // A code that is not add or colour fill modulates.
  int32_t envMode = TextureEnv::kModulate;
};

class PropertyZBuffer : public Property {
  ZRGL_DECLARE_CLASS();
  int GetKind() const override { return kPropertyZBuffer; }
  void Apply() const override;
  int32_t enabled = 0;
  int32_t depthFunc = CompareFunc::kLessEqual;
};

// GL name of a texture, 0 for null.
GLuint GLNameOf(const Texture* texture);
// Size in texels as floats; false for null or an empty texture (one whose
// image could not be decoded), which draws nothing.
bool TextureExtent(const Texture* texture, float* width, float* height);

}  // namespace ZRGL
