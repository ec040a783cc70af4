/*
 * Turns the integer codes stored in render properties into GL enums and issues the matching
 * fixed-function calls. Shade, Cull, Alpha and ZBuffer set their state outright in both the on and
 * the off case, so a mesh does not inherit it from the one drawn before. The lookup functions
 * answer 0 for a code outside their range, and the Apply methods hand that 0 to the GL.
 * PropertyTexture also has storage to manage: it creates stage records on demand and owns them,
 * but only borrows the textures they point to.
 */
#include "engine/render_property.h"

#include "engine/texture.h"

namespace ZRGL {

ZRGL_DEFINE_CLASS(Property, "Property", ObjectRef);
ZRGL_DEFINE_CLASS(PropertyShade, "PropertyShade", Property);
ZRGL_DEFINE_CLASS(PropertyCull, "PropertyCull", Property);
ZRGL_DEFINE_CLASS(PropertyAlpha, "PropertyAlpha", Property);
ZRGL_DEFINE_CLASS(PropertyTexture, "PropertyTexture", Property);
ZRGL_DEFINE_CLASS(PropertyZBuffer, "PropertyZBuffer", Property);

// The tables are in code order.
GLenum BlendFactorOf(int code) {
  static const GLenum kTable[] = {GL_ONE,
                                  GL_ZERO,
                                  GL_SRC_COLOR,
                                  GL_DST_COLOR,
                                  GL_SRC_ALPHA,
                                  GL_DST_ALPHA,
                                  GL_ZERO,
                                  GL_ONE_MINUS_SRC_COLOR,
                                  GL_ONE_MINUS_DST_COLOR,
                                  GL_ONE_MINUS_SRC_ALPHA,
                                  GL_ONE_MINUS_DST_ALPHA};
  // Index 10 is the last entry. GL_ZERO itself has the value 0, so a code such as 11 or -1 acts as
  // a zero factor and raises no GL error.
  return code >= 0 && code <= 10 ? kTable[code] : 0;
}

GLenum CompareFuncOf(int code) {
  static const GLenum kTable[] = {GL_ALWAYS, GL_EQUAL,   GL_NOTEQUAL, GL_LESS,
                                  GL_LEQUAL, GL_GREATER, GL_GEQUAL};
  // Unlike a blend factor, 0 is no valid comparison: the GL answers it with GL_INVALID_ENUM and
  // keeps the function set before.
  return code >= 0 && code <= 6 ? kTable[code] : 0;
}

GLenum TextureFilterOf(int code) {
  static const GLenum kTable[] = {GL_NEAREST,
                                  GL_LINEAR,
                                  GL_NEAREST_MIPMAP_NEAREST,
                                  GL_NEAREST_MIPMAP_LINEAR,
                                  GL_LINEAR_MIPMAP_NEAREST,
                                  GL_LINEAR_MIPMAP_LINEAR};
  return code >= 0 && code <= 5 ? kTable[code] : 0;
}

GLenum TextureWrapOf(int code) {
  if (code == 0) return GL_CLAMP_TO_EDGE;
  if (code == 1) return GL_REPEAT;
  return 0;
}

void PropertyShade::Apply() const { glShadeModel(smooth ? GL_SMOOTH : GL_FLAT); }

void PropertyCull::Apply() const {
  if (mode == CullMode::kNone) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Back faces are culled in both modes; only the winding that counts as front changes. Any code
  // other than 1 and 2 acts like 0, clockwise.
  glFrontFace(mode == CullMode::kFrontCounterClockwise ? GL_CCW : GL_CW);
}

void PropertyAlpha::Apply() const {
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(BlendFactorOf(srcFactor), BlendFactorOf(dstFactor));
  } else {
    glDisable(GL_BLEND);
  }
  if (alphaTest) {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(CompareFuncOf(alphaFunc), alphaRef);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
}

PropertyTexture::~PropertyTexture() {
  for (TextureStage*& s : stages) {
    delete s;
    s = nullptr;
  }
}

TextureStage* PropertyTexture::Stage(int stage) {
  if (stage < 0 || stage >= kStages) return nullptr;
  if (!stages[stage]) stages[stage] = new TextureStage();
  return stages[stage];
}

void PropertyTexture::Apply() const {
  bool any = false;
  // A stage record without a texture does not count, so a property whose records are all empty
  // switches texturing off.
  for (const TextureStage* s : stages) any = any || (s && s->texture);
  if (!any) {
    glDisable(GL_TEXTURE_2D);
    return;
  }
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  for (int i = 0; i < kStages; ++i) {
    glActiveTexture(GL_TEXTURE0 + i);
    const TextureStage* s = stages[i];
    if (!s) {
      glBindTexture(GL_TEXTURE_2D, 0);
      continue;
    }
    glBindTexture(GL_TEXTURE_2D, GLNameOf(s->texture));
    if (envMode == TextureEnv::kAdd) {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    } else if (envMode == TextureEnv::kColorFill) {
      // The vertex colour in the texture's shape: colour from the vertex,
      // alpha = vertex alpha x texture alpha.
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
      // With vertex alpha 0.5 and texture alpha 0.5 the result has alpha 0.25, while its RGB is
      // the vertex colour unchanged.
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PRIMARY_COLOR);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    } else {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    // Magnification has no mipmaps: a mipmapped filter magnifies with its
    // base filter instead of being refused by the GL.
    const int mag = s->filter >= 2 && s->filter <= 5 ? (s->filter <= 3 ? 0 : 1) : s->filter;
    // Filter 3 gives mag 0, GL_NEAREST; filter 4 gives mag 1, GL_LINEAR; 0 and 1 pass through
    // unchanged.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, TextureFilterOf(mag));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, TextureFilterOf(s->filter));
    // Filter and wrap are stored in the bound texture object, not in the unit, so a texture shared
    // by two properties takes the values applied last.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, TextureWrapOf(s->wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, TextureWrapOf(s->wrap));
  }
  // The client texture-coordinate array and later binds address unit 0.
  glActiveTexture(GL_TEXTURE0);
}

void PropertyZBuffer::Apply() const {
  if (enabled) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(CompareFuncOf(depthFunc));
  } else {
    // With the depth test disabled the GL writes no depth either, so such a mesh does not hide
    // what is drawn later.
    glDisable(GL_DEPTH_TEST);
  }
}

GLuint GLNameOf(const Texture* texture) { return texture ? texture->glName : 0; }

bool TextureExtent(const Texture* texture, float* width, float* height) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return false;
  *width = static_cast<float>(texture->width);
  *height = static_cast<float>(texture->height);
  return true;
}

}  // namespace ZRGL
