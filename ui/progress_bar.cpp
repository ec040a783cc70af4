/*
 * Reveals part of a label's background image by clipping it to a fraction of the control's
 * rectangle. The update moves Current by Speed until it meets Progress and sends the done event on
 * arrival; drawing then reads both values and paints two clipped passes. Attribute reading keeps
 * infinities and NaN out of the fields that feed this arithmetic.
 */
#include "ui/progress_bar.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "ui/attributes.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(ProgressBar, "ProgressBar", Label);

namespace {

// A number that is not finite would spread through Current into every
// frame's clip box: refused, the field keeps its value.
template <auto P>
void ReadFinite(const TiXmlElement* e, const Attribute<ProgressBar>& self, ProgressBar& bar) {
  float value = bar.*P;
  ReadFloat(e, self.name, value);
  if (std::isfinite(value)) bar.*P = value;
  else LB_LOG("ProgressBar::ReadAttributes...%s of %s is not a finite number\n", self.name, bar.name.c_str());
}

}  // namespace

// Progress is the layout's target for this bar; a copy starts from none.
LB_CONTROL_ATTRIBUTES(ProgressBar, Label,
    Attr<&ProgressBar::Mode>("Mode"),
    Attribute<ProgressBar>{"Speed", &ReadFinite<&ProgressBar::Speed>,
                           &attribute_detail::Copy<&ProgressBar::Speed>},
    Attribute<ProgressBar>{"Progress", &ReadFinite<&ProgressBar::Progress>, nullptr})

void ProgressBar::RaiseDone() {
  UIEventArgs a;
  a.Sender = this;
  SendEvent(UIEvent::kProgressDone, &a);
}

void ProgressBar::OnUpdate(float) {
  // Without a positive speed there is no stepping: Current takes the target at once, whatever the
  // Mode, and the event goes out in the same update.
  if (Speed <= 0.0f) {
    Current = Progress;
    Invalidate();
    RaiseDone();
    return;
  }
  if (Mode < 0 || Mode > 7) return;
  const bool falling = (Mode & 2) != 0;
  // Equal values match neither branch, so a bar at rest sends nothing. The clamp makes the
  // equality test exact: 0.9 plus a Speed of 0.25 gives 1.15, which is cut to a Progress of 1.0
  // and reported.
  if (!falling && Current < Progress) {
    Current += Speed;
    Invalidate();
    if (Current > Progress) Current = Progress;
    if (Current == Progress) RaiseDone();
  } else if (falling && Current > Progress) {
    Current -= Speed;
    Invalidate();
    if (Current < Progress) Current = Progress;
    if (Current == Progress) RaiseDone();
  }
}

void ProgressBar::DrawValue(float v, float opacity) {
  IRenderer* r = GetActiveRenderer();
  if (!r) return;
  const Point s = GetScreenPosition();
  const Rect rect = GetRect().Offset(s.x, s.y);
  const int32_t w = rect.Width(), h = rect.Height();
  Rect box = rect;
  // Even modes pull in one edge of the box, odd modes shift the whole box. With a width of 200 and
  // v at 0.25, mode 0 shows the left 50 pixels, while mode 1 shifts the box by 150 and shows the
  // right 50.
  switch (Mode) {
    case 0: case 2: box.right = rect.left + int32_t(v * float(w)); break;
    case 4: case 6: box.bottom = rect.top + int32_t(v * float(h)); break;
    case 1: case 3: box = rect.Offset(int32_t(float(w) * (1.0f - v)), 0); break;
    case 5: case 7: box = rect.Offset(0, int32_t(float(h) * (1.0f - v))); break;
    default: break;
  }
  r->PushClip(box);
  // The clamp keeps the product within one byte for the opacities used here; half opacity at full
  // alpha gives 127.
  const float alpha = opacity * std::clamp(TotalAlpha(), 0.0f, 1.0f) * 255.0f;
  BackColor = (BackColor & 0x00FFFFFF) | (uint32_t(alpha) << 24);
  DrawImageWithOption(GetRect(), BackColor, BackImageA);
  r->PopClip();
}

void ProgressBar::DrawBackground() {
  // The longer stretch goes first and the shorter one over it, so the order holds for rising and
  // falling bars alike.
  DrawValue(std::max(Progress, Current), 0.5f);
  DrawValue(std::min(Progress, Current), 1.0f);
}

}  // namespace MYUI
