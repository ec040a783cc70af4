/*
 * Keeps the process-wide pointer to the active renderer, null until one is set.
 */
#include "ui/renderer_iface.h"

namespace MYUI {
namespace {
IRenderer* gActiveRenderer = nullptr;
}

IRenderer* GetActiveRenderer() { return gActiveRenderer; }
void SetActiveRenderer(IRenderer* renderer) { gActiveRenderer = renderer; }

}  // namespace MYUI
