// The player's level: what the login answer and the player-values update
// leave in it, and the level labels following each change.
#include "social/player_level.h"

#include <gtest/gtest.h>

#include "net/message_record.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/player_port.h"
#include "ui/label.h"

namespace {

using GamePlay::PlayerLevel;

// The labels read the level through the player port, as in the game.
struct LevelLinks : GamePlay::PlayerPort {
  int32_t GetPlayerLevel() override { return PlayerLevel::GetInstance()->Level; }
};

class PlayerLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GamePlay::SetPlayerPort(&links);
    // Never released: the updater keeps its bindings for the whole process.
    label = new MYUI::Label();
    GamePlay::PlayerDataUpdater::GetInstance()->BindLabel(GamePlay::PlayerDataUpdater::kLevel, label);
  }
  void TearDown() override {
    level->Level = level->Exp = level->LevelUpExp = 0;
    GamePlay::SetPlayerPort(nullptr);
  }
  static MessageRecord Login(uint16_t result, int32_t lv, int32_t exp, int32_t levelUpExp) {
    MessageRecord m;
    m.head.msgId = 102;
    auto& a = m.SetBody<LoginResponse>();
    a.result = result;
    a.player.value5 = lv;
    a.player.value6 = exp;
    a.player.value7 = levelUpExp;
    return m;
  }
  static MessageRecord Values(uint32_t lv, uint32_t exp, uint32_t levelUpExp) {
    MessageRecord m;
    m.head.msgId = 191;
    auto& n = m.SetBody<PlayerValuesNotify>();
    n.level = lv;
    n.experience = exp;
    n.levelExperience = levelUpExp;
    return m;
  }

  LevelLinks links;
  PlayerLevel* level = PlayerLevel::GetInstance();
  MYUI::Label* label = nullptr;
};

TEST_F(PlayerLevelTest, MessagesSetTheLevelAndTheLabelsFollow) {
  struct Case {
    MessageRecord message;
    int32_t level, exp, levelUpExp;
    const wchar_t* shown;
  } cases[] = {
      {Login(0, 7, 30, 120), 7, 30, 120, L"Lv 7"},
      {Login(1011, 9, 1, 2), 7, 30, 120, L"Lv 7"},  // a refused login changes nothing
      {Login(0, 0, 0, 0), 1, 0, 0, L"Lv 1"},        // a logged-in player is at least level 1
      {Login(0, -4, 5, 10), 1, 5, 10, L"Lv 1"},
      {Values(12, 400, 900), 12, 400, 900, L"Lv 12"},
      {Values(0, 0, 0), 1, 0, 0, L"Lv 1"},          // nor after an update that says 0
  };
  for (const auto& c : cases) {
    level->HanderMessage(&c.message);
    EXPECT_EQ(level->Level, c.level) << c.message.head.msgId;
    EXPECT_EQ(level->Exp, c.exp);
    EXPECT_EQ(level->LevelUpExp, c.levelUpExp);
    EXPECT_EQ(label->Text, c.shown) << c.message.head.msgId << " " << c.level;
  }
  level->HanderMessage(nullptr);
  EXPECT_EQ(level->Level, 1);  // nothing to read changes nothing
}

TEST_F(PlayerLevelTest, ExperienceRatio) {
  const struct {
    int32_t exp, levelUpExp;
    float ratio;
  } cases[] = {{30, 120, 0.25f}, {0, 0, 1.0f}, {50, 0, 1.0f}, {300, 200, 1.5f}};
  for (const auto& c : cases) {
    level->Exp = c.exp;
    level->LevelUpExp = c.levelUpExp;
    EXPECT_FLOAT_EQ(level->GetExpRatio(), c.ratio) << c.exp << "/" << c.levelUpExp;
  }
}

}  // namespace
