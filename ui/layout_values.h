// Readers of layout property values. Each finds the first child element of
// the given name and converts its text into the field; a missing element,
// an element without text or too few items leave the field unchanged.
#pragma once

#include <cstdint>
#include <string>

#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/image_ref.h"

class TiXmlElement;

namespace MYUI {

class AnimationRef;

const TiXmlElement* FindElement(const TiXmlElement* element, const char* name);
// "True"/"true"/"TRUE" and "False"/"false"/"FALSE" only.
void ReadBool(const TiXmlElement* element, const char* name, bool& field);
void ReadString(const TiXmlElement* element, const char* name, std::string& field);
void ReadShort(const TiXmlElement* element, const char* name, int16_t& field);
void ReadInt(const TiXmlElement* element, const char* name, int32_t& field);
void ReadFloat(const TiXmlElement* element, const char* name, float& field);
// A signed decimal whose bits are the ARGB colour ("-1" is opaque white).
void ReadColor(const TiXmlElement* element, const char* name, uint32_t& field);
void ReadPoint(const TiXmlElement* element, const char* name, Point& field);
void ReadSize(const TiXmlElement* element, const char* name, Size& field);
void ReadRect(const TiXmlElement* element, const char* name, Rect& field);
void ReadFontDesc(const TiXmlElement* element, const char* name, FontDesc& field);
// Reads `element` itself when its own name is `name` (entries of lists).
void ReadFontStyle(const TiXmlElement* element, const char* name, FontStyle& field);
// "container,label,frame[,left,top,right,bottom]".
void ReadImage(const TiXmlElement* element, const char* name, ImageRef& field);
void ReadAnimation(const TiXmlElement* element, const char* name, AnimationRef& field);

// Replaces the sprite container manager as the source of image frames
// (null restores it); tools that read layouts without sprites install one.
using ImageFrameResolver = const SpriteKFrameIns* (*)(const std::string& container, uint16_t frame);
void SetImageFrameResolver(ImageFrameResolver resolver);

}  // namespace MYUI
