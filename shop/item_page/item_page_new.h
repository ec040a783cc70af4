// The item page shown before a play: the player buys play items and then
// starts the play (btnStart) or closes the page (btnClose). The play
// stage makes and shows it through the item manager.
//
// ItemPageNew is the layout class of "Tap/ItemPageNew.uilayout";
// ItemPageNewUIImpl fills it and takes its buttons. Only what the road
// to a play needs is built: the titles, the page-open marks and the two
// buttons' ending step; the item list, prices and noble panels are not.
#pragma once

#include <span>
#include <string>

#include "app/down_result_handler.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {

class ItemPageNewUIImpl;

class ItemPageNew : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "ItemPageNew";

  // The page as its behaviour object, hidden, added to the UI root.
  static ItemPageNewUIImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<ItemPageNew>> Bindings();

  MYUI::Panel* pnlNotNoble = nullptr;
  MYUI::Label* lblNotNoble3 = nullptr;
  MYUI::Label* lblNotNoble2 = nullptr;
  MYUI::Label* lblNotNobel1 = nullptr;
  MYUI::Panel* pnlNoble = nullptr;
  MYUI::MultiPicture* mpicNoble = nullptr;
  MYUI::Label* lblNoble5 = nullptr;
  MYUI::Label* lblNoble4 = nullptr;
  MYUI::Label* lblNoble3 = nullptr;
  MYUI::Label* lblNoble2 = nullptr;
  MYUI::Label* lblNoble1 = nullptr;
  MYUI::Picture* picEffect = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Button* btnStart = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::ListBoxAdv* lstItem = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Label* m_pLblDiamond = nullptr;
  MYUI::Label* lblCoin = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* picMask = nullptr;
};

class ItemPageNewUIImpl : public ItemPageNew, public DownResultHandler {
 public:
  static ItemPageNewUIImpl* Create();
  ItemPageNewUIImpl();

  // Fills the page; the caller made it visible.
  void Show();
  using ItemPageNew::Show;
  void BuildItemList();
  void UpdateItemCount(int32_t goodsId);
  void PlayBuyEffect();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

 private:
  // Closing and starting: the marks, the sound, the page hidden.
  void Leave();
  // The play starts, or the start panel opens (event 11).
  void EndingStep();
};

}  // namespace GamePlay
