// The heroes panel of the player's guild (kind 3): the guild's heroes as
// the server orders them, with today's and total vitality and the hearts
// each received; a member's heart opens the praise popup while the player
// has praises left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/msg_hander.h"
#include "guild/my_guild_panels.h"

namespace MYUI {
class Button;
class ListBoxAdv;
class Panel;
}  // namespace MYUI

namespace GamePlay {
class GuildMemberInfo;
}

class GuildPraiseUIImpl;

class IMyGuildHeroEvent {
 public:
  virtual void OnTabClicked() = 0;
  virtual void ShowPraise(const std::string& openId) = 0;

 protected:
  ~IMyGuildHeroEvent() = default;
};

class MyGuildHeroUIImpl {
 public:
  virtual ~MyGuildHeroUIImpl() = default;
  void SetListener(IMyGuildHeroEvent* listener) { listener_ = listener; }
  void Init(MYUI::Control* window);
  void Show();
  void Hide();
  void OnTouchUp(MYUI::UIEventArgs* args);
  // Row i shows heroes[i]. Rows keep open ids, never records, so a tap
  // finds the hero as the store has it now.
  void SetHeroes(const std::vector<GamePlay::GuildMemberInfo>& heroes);
  void AddHeroRow(const GamePlay::GuildMemberInfo& hero);
  void RefreshHearts();
  const std::vector<std::string>& HeroIds() const { return heroIds_; }

  MYUI::Button* ButtonHero = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvHero = nullptr;
  MYUI::Panel* PanelHero = nullptr;

 private:
  IMyGuildHeroEvent* listener_ = nullptr;
  std::vector<std::string> heroIds_;
};

namespace GamePlay {

class MyGuildHeroManager : public IMyGuildMutexPanel, public IMyGuildHeroEvent, public MsgHander {
 public:
  MyGuildHeroManager();
  ~MyGuildHeroManager() override;

  void Init(MYUI::Control* window) override;
  // Every showing asks for the heroes again.
  void Show() override;
  void Hide() override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs*) override {}
  void OnClick(MYUI::UIEventArgs*) override {}
  void SetListener(IMyGuildMutexPanelEvent* listener) override { listener_ = listener; }
  int32_t GetKind() override { return MyGuildPanelKind::kHeroes; }

  void OnTabClicked() override;
  void ShowPraise(const std::string& openId) override;

  // 544 and 546 while the my-guild stage is current.
  void HanderMessage(const MessageRecord* record) override;

  MyGuildHeroUIImpl* Panel() const { return panel_; }
  GuildPraiseUIImpl* PraisePopup() const { return praise_; }

 private:
  IMyGuildMutexPanelEvent* listener_ = nullptr;
  MyGuildHeroUIImpl* panel_ = nullptr;
  GuildPraiseUIImpl* praise_ = nullptr;  // the window belongs to the UI root
};

}  // namespace GamePlay
