// What lies in front: the windows drawn with what the stage draws over its
// screen slipped in under the first modal popup, and what the desktop's
// back and confirming keys press in the window in front.
#pragma once

#include <functional>

namespace MYUI {

class Control;
class UIManager;

// A shown popup that holds the touches (an alert, a message box): the
// windows under it, and what the stage draws, lie behind it.
bool IsShownModalPopup(const Control* control);

// The windows back to front (UIManager::Render), with `stageLayer` (what
// a stage draws over its screen: a result's rolling score, its grade, a
// flying energy unit) drawn just before the first shown modal popup, or
// after every window when none is up: an alert always stays over what the
// stage draws.
void RenderWithStageLayer(UIManager* manager, const std::function<void()>& stageLayer);
// The window the last render drew the stage layer under; null when it went
// over every window or none was given.
const Control* StageLayerUnder();

// What the back key presses (FindBackControl, ui/ui_manager.h), and
// whether it closes something open rather than leaving: what a press
// opened in the window in front (a drop-down, a popup drawn inside the
// screen), or what a window's `CancelButton` entry "Shown:Press" names
// (Press while Shown shows), before any other entry; "Press" alone
// presses it when it is visible.
Control* FindBackControl(bool* closesShown);
// What the confirming key (Return) presses: the visible control the modal
// in front names as its `AcceptButton` (a one-button alert's OK); null when
// no modal is up or it names none.
Control* FindAcceptControl();

}  // namespace MYUI
