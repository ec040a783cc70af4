/*
 * Stands in for the tutorial's pointing hands: Init, the three Show methods, Hide and Update all
 * ignore their arguments, keep no state and forward to one helper that reports the gap.
 */
#include "modes/papa/papa_guide_pointer.h"

#include "platform/gaps.h"

namespace GamePlay {

namespace {

void NotBuilt() { lb::LogNotBuilt("PaPaGuidePointer", "the PaPa tutorial's pointing hands"); }

}  // namespace

PaPaGuidePointer::~PaPaGuidePointer() = default;
void PaPaGuidePointer::Init() { NotBuilt(); }
void PaPaGuidePointer::ShowTap(int, float, float, int) { NotBuilt(); }
void PaPaGuidePointer::ShowHold(int, float, float, int, int) { NotBuilt(); }
void PaPaGuidePointer::ShowSlide(int, int, int, int) { NotBuilt(); }
void PaPaGuidePointer::Hide(int, int) { NotBuilt(); }
void PaPaGuidePointer::Update(int) { NotBuilt(); }

}  // namespace GamePlay
