/*
 * Tells the connection where to dial by reading hosts, ports and gateway lists from GameConfig at
 * each call, keeping nothing between calls; GameConnection falls back on the shared instance when
 * no targets were set.
 */
#include "data/game_config.h"
#include "net/message_manager.h"

namespace GamePlay {

namespace {

class ConfigTargets : public ConnectTargets {
 public:
  bool GameTarget(int32_t platform, ConnectTarget& out) override {
    // Returns before out is touched, so the caller must not dial from it on false.
    if (platform != kPlatformPalaver && platform != kPlatformLumo && platform != kPlatformGuest) return false;
    GameConfig* c = GameConfig::GetInstance();
    out.useGateways = c->GetUseFerryLogin() >= 1;
    out.host = c->GetServerIP(platform);
    out.port = c->GetServerPort(platform);
    out.gatewayPort = c->GetGatewayPort(platform);
    // The caller's out may already hold gateways; the loop only appends.
    out.gateways.clear();
    for (int32_t i = 0; i < c->GetGatewayCount(platform); ++i) out.gateways.push_back(c->GetGatewayIP(platform, static_cast<uint32_t>(i)));
    return true;
  }
  ConnectTarget NotifyTarget() override {
    GameConfig* c = GameConfig::GetInstance();
    ConnectTarget t;
    t.useGateways = c->GetNotifyUseFerry() >= 1;
    t.host = c->GetNotifyServerIP();
    t.port = c->GetNotifyServerPort();
    t.gatewayPort = c->GetNotifyGatewayPort();
    for (int32_t i = 0; i < c->GetNotifyGatewayCount(); ++i) t.gateways.push_back(c->GetNotifyGatewayIP(i));
    return t;
  }
};

}  // namespace

ConnectTargets* GameConfigTargets() {
  static ConfigTargets targets;
  return &targets;
}

}  // namespace GamePlay
