// Login: the login answer with a fresh session key and its encrypt list,
// then what the --after-login file asks the server to send unasked
// (notices, chart flags, owned levels, song changes); the balances of the
// player (351 -> 352) from DATA/player.txt. A guest's login (platform 5) is
// checked against the SDK server's guests and logged; it is answered the
// same either way, so a --dev-login identity still plays.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <map>
#include <type_traits>

#include "net/framing.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_451_487.h"
#include "platform/log.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// Requests the client must send encrypted once logged in: the song data,
// the reports, and the three that carry tokens (balances, goods, token
// refresh).
const int16_t kEncryptIds[] = {167, 109, 351, 322, 484};
static_assert(std::size(kEncryptIds) <= std::extent_v<decltype(SessionKeyInfo::encryptIds)>);

constexpr uint8_t kGuestPlatform = 5;
constexpr uint8_t kNrPlatform = 1;
constexpr uint8_t kLumoPlatform = 2;

std::vector<MessageRecord>& AfterLogin() {
  static std::vector<MessageRecord> messages;
  return messages;
}

// What player.txt gives a new player.
std::map<uint8_t, uint32_t>& Balances() {
  static std::map<uint8_t, uint32_t> balances;
  return balances;
}

// A new player's energy (the login answer) from player.txt.
struct PlayerData {
  int32_t energy = -1;
  int32_t energyCountdown = -1;  // seconds; -1: a whole interval below five
};

constexpr int32_t kEnergyIntervalSeconds = 600;  // a point's time to come back
constexpr int32_t kFullEnergy = 5;
PlayerData& Player() {
  static PlayerData player;
  return player;
}

// The account's balances and energy ("wallet"), from player.txt at first.
// Below five points the refill clock runs from `energySince`, the second
// its running point began; a new wallet's clock starts at its first read.
struct Wallet {
  std::map<uint8_t, int64_t> balances;
  int64_t energy = -1;  // -1: player.txt names none (the login answer says so)
  int64_t energySince = -1;
  std::string nickname;  // empty until the first login names the player
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Wallet, balances, energy, energySince, nickname)

// The player level and the experience gathered inside it ("level"): a part
// of its own, so a result that adds experience changes no balance the top
// bar is told of.
struct Level {
  int64_t level = 1;
  int64_t experience = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Level, level, experience)

Level& LevelOf() { return AccountPart("level", Level{}); }

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

Wallet& WalletOf() {
  static const Wallet fresh = [] {
    Wallet w;
    for (const auto& [kind, amount] : Balances()) w.balances[kind] = amount;
    w.energy = Player().energy;
    return w;
  }();
  Wallet& w = AccountPart("wallet", fresh);
  if (w.energySince < 0 && w.energy >= 0 && w.energy < kFullEnergy) {
    const int32_t left = Player().energyCountdown;
    w.energySince = Now() - (left >= 0 && left < kEnergyIntervalSeconds ? kEnergyIntervalSeconds - left : 0);
  }
  // The points the clock gave since the account was last read; the part
  // of a running interval is kept. A full player's clock stands (it starts
  // when a point is spent below five).
  if (w.energy >= 0 && w.energy < kFullEnergy) {
    const int64_t elapsed = std::max<int64_t>(0, Now() - w.energySince);
    const int64_t gained = std::min<int64_t>(elapsed / kEnergyIntervalSeconds, kFullEnergy - w.energy);
    if (gained > 0) {
      w.energy += gained;
      w.energySince += gained * kEnergyIntervalSeconds;
    }
  }
  return w;
}

std::string& DataDir() {
  static std::string dir;
  return dir;
}

// The names players hold, so no two players share one: a name taken by
// another open id gets a number after it.
std::map<std::string, std::string>& Names() {
  static std::map<std::string, std::string> names;  // nickname -> open id
  return names;
}

std::string TakeName(std::string name, const std::string& openId) {
  constexpr size_t kRoom = sizeof UserInfoNotify::text2 - 1;
  // Cut on a character boundary, with room for a number.
  auto cut = [](std::string text, size_t room) {
    if (text.size() <= room) return text;
    size_t at = room;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return text.substr(0, at);
  };
  const std::string base = cut(name, kRoom - 4);
  name = cut(name, kRoom);
  for (int n = 2; Names().count(name) && Names()[name] != openId; ++n) name = base + " " + std::to_string(n);
  Names()[name] = openId;
  return name;
}

// Seconds from `now` to the next Monday 00:00 of the server's local time,
// when the weekly ranks renew; a whole week at that very second.
uint32_t SecondsToWeeklyRenewal(std::time_t now) {
  std::tm next{};
  if (localtime_r(&now, &next) == nullptr) return 0;
  const int days = (8 - next.tm_wday) % 7;  // Sunday 1 ... Monday 0
  next.tm_mday += days == 0 ? 7 : days;
  next.tm_hour = next.tm_min = next.tm_sec = 0;
  next.tm_isdst = -1;
  const std::time_t at = std::mktime(&next);
  return at == static_cast<std::time_t>(-1) || at < now ? 0 : static_cast<uint32_t>(at - now);
}

}  // namespace

namespace {

void AnswerLogin(Context& ctx, const MessageRecord& req) {
  const std::string id(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
  // What the player is called until a name is kept: a guest of the SDK
  // after its guest id, a platform's player after what the platform
  // answered for it, a development login after the name it gave.
  std::string name = id;
  if (req.head.platform == kGuestPlatform) {
    const std::string token(req.head.openKey, strnlen(req.head.openKey, sizeof req.head.openKey));
    const bool issued = SdkIssuedGuestToken(id, token);
    lb::Log("localserver: game login of guest %s: token %s by the SDK\n", id.c_str(), issued ? "issued" : "not issued");
    // A name a player can read, and one that fits the top bar's place:
    // three digits of the guest id (a second guest with the same three
    // gets a number after them).
    if (issued) name = "Guest " + (id.size() > 1 ? id.substr(1, 3) : id);
  } else if (req.head.platform == kNrPlatform) {
    const std::string token(req.head.openKey, strnlen(req.head.openKey, sizeof req.head.openKey));
    const bool issued = NrIssuedAccessToken(id, token);
    lb::Log("localserver: game login of nr %s: token %s by the platform\n", id.c_str(), issued ? "issued" : "not issued");
    if (issued) name = "NR " + (id.size() > 6 ? id.substr(id.size() - 6) : id);
  } else if (req.head.platform == kLumoPlatform) {
    const std::string token(req.head.openKey, strnlen(req.head.openKey, sizeof req.head.openKey));
    lb::Log("localserver: game login of lumo %s: token %s by the platform\n", id.c_str(),
            LumoIssuedToken(id, token) ? "issued" : "not issued");
    const std::string account = LumoAccountOf(id, DataDir());
    if (!account.empty()) name = account;
  } else {
    lb::Log("localserver: game login of %s on platform %u\n", id.c_str(), static_cast<unsigned>(req.head.platform));
  }
  if (ctx.resultCode <= 0 && WalletOf().nickname.empty()) WalletOf().nickname = TakeName(name, id);
  ctx.client.openId = id;
  MessageRecord a = AnswerTo(req, 102);
  LoginResponse& r = a.SetBody<LoginResponse>();
  r.result = 0;
  r.serverVersion1 = 1;
  r.serverVersion2 = 1;
  for (uint8_t& b : r.sessionKey.key) b = static_cast<uint8_t>(ctx.rng());
  r.player.energy = static_cast<int32_t>(WalletOf().energy);
  FillBoughtSongs(r.player.boughtSongs);
  FillHiddenSongs(r.hiddenSongs);
  r.activity.energyPriceRate = EnergyPriceRate();
  r.activity.itemPriceRate = ItemPriceRate();
  FillLoginRewards(req, r);
  r.player.energyInterval = kEnergyIntervalSeconds;
  r.rankRenewSeconds = SecondsToWeeklyRenewal(std::time(nullptr));
  if (PlayerEnergyCountdown() >= 0) r.player.energyCountdown = PlayerEnergyCountdown();
  r.player.value5 = PlayerLevelNow();
  r.player.value6 = static_cast<int32_t>(std::clamp<int64_t>(LevelOf().experience, 0, kAccountLimit));
  r.player.value7 = PlayerLevelThreshold();
  r.flag10 = PaPaModeUnlocked() ? 1 : 0;
  r.mapLevel = MapLevel();
  r.guildValue = GuildSongId();
  r.versusValue1 = static_cast<uint32_t>(PvpRankLevel());
  r.versusValue2 = static_cast<uint32_t>(PvpRankPoints());
  r.sessionKey.encryptCount = static_cast<uint8_t>(std::size(kEncryptIds));
  std::copy(std::begin(kEncryptIds), std::end(kEncryptIds), r.sessionKey.encryptIds);
  proto::StoreSessionKey(r.sessionKey.key, ctx.client.key);
  ctx.client.haveKey = true;
  Reply(ctx, a);
  if (ctx.resultCode > 0) return;
  {
    MessageRecord info = AnswerTo(req, 113);
    UserInfoNotify& u = info.SetBody<UserInfoNotify>();
    const std::string nickname = PlayerNickname();
    std::copy_n(nickname.begin(), std::min(nickname.size(), sizeof u.text2 - 1), u.text2);
    Send(ctx.client, info);
  }
  SendMessageCount(ctx, req);
  SendPaPaMessageCount(ctx, req);
  SendVersusAfterLogin(ctx, req);
  SendGuildMatchNotice(ctx, req);
  SendGuildRefusals(ctx, req);
  SendNobles(ctx, req);
  for (MessageRecord m : AfterLogin()) {
    MessageRecord out = AnswerTo(req, m.head.msgId);
    out.subId = m.subId;
    out.body = m.body;
    FriendsAfterLoginSent(req, out);
    Send(ctx.client, out);
  }
  SendLastWeekRank(ctx, req);
}

void AnswerBalance(Context& ctx, const MessageRecord& req) {
  const FetchBalanceRequest* ask = req.Body<FetchBalanceRequest>();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 352;
  FetchBalanceResponse& r = a.SetBody<FetchBalanceResponse>();
  r.balanceKind = ask ? ask->balanceKind : 0;
  r.balance = Balance(r.balanceKind);
  Reply(ctx, a);
}

// A renewed platform token is taken as it comes; only its length is
// logged, as the token is a secret.
void AnswerRefreshToken(Context& ctx, const MessageRecord& req) {
  const RefreshTokenRequest* ask = req.Body<RefreshTokenRequest>();
  std::printf("localserver: token refreshed (%zu bytes)\n", ask ? strnlen(ask->openKey, sizeof ask->openKey) : 0);
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 485;
  a.SetBody<RefreshTokenResponse>().result = 0;
  Reply(ctx, a);
}

bool NoMore(std::istringstream& s) {
  std::string extra;
  return !(s >> extra);
}

// A signed 32-bit value of a data line (a negative one tests what the
// client makes of a field the server leaves out).
bool ReadSigned(std::istream& in, int32_t& out) {
  long long v = 0;
  if (!(in >> v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Lines: "notice <title>|<message>|<link>" (145, the link may be empty),
// "chart <songId> <modeKey> <flag>" (142), "levels <songId>:<level> ..."
// (166), "song-change <songId> <kind> <seconds>" (300, sub-message 340),
// "role-add|role-remove <roleId>" (473), "role-price <roleId> <percent>
// <price>" (474), "price-rate <kind> <percent>" (363: 2 energy, 3 items),
// "energy-state <interval s> <count> <countdown s>" (300, sub-message 358;
// signed, so -1 stands for a field left out), "last-week" (494 from
// ranks.txt, answers_ranks.cpp), "winners" (416 from winners.txt,
// answers_winners.cpp), "winner-reward <amount>" (415), "gift <friend>"
// (356), "refuse <friend>" (357) and "mail <table-11 id>" (370)
// (answers_friends.cpp).
bool LoadAfterLoginFile(const std::string& path) {
  const size_t maxLevels = proto::ListLimit(OwnedSongLevelsNotify::Desc(), "levels");
  return ReadDataFile(path, [&](const std::string& kind, std::istringstream& s, std::string& why) {
    MessageRecord m;
    if (kind == "notice") {
      std::string rest;
      std::getline(s >> std::ws, rest);
      const size_t bar1 = rest.find('|');
      const size_t bar2 = bar1 == std::string::npos ? bar1 : rest.find('|', bar1 + 1);
      if (bar2 == std::string::npos) return Refuse(why, "notice is <title>|<message>|<link>");
      ServerAlertNotify& n = m.SetBody<ServerAlertNotify>();
      const std::string title = rest.substr(0, bar1), message = rest.substr(bar1 + 1, bar2 - bar1 - 1),
                        link = rest.substr(bar2 + 1);
      if (title.size() >= sizeof n.title || message.size() >= sizeof n.message || link.size() >= sizeof n.link)
        return Refuse(why, "a notice text is longer than its field");
      std::copy(title.begin(), title.end(), n.title);
      std::copy(message.begin(), message.end(), n.message);
      std::copy(link.begin(), link.end(), n.link);
      n.hasLink = link.empty() ? 0 : 1;
      m.head.msgId = 145;
    } else if (kind == "chart") {
      ChartStateChangeNotify& c = m.SetBody<ChartStateChangeNotify>();
      if (!ReadNumber(s, c.songId) || !ReadNumber(s, c.modeKey) || !ReadNumber(s, c.flag) || !NoMore(s))
        return Refuse(why, "chart wants a song id, a mode key and a flag");
      m.head.msgId = 142;
    } else if (kind == "levels") {
      OwnedSongLevelsNotify& l = m.SetBody<OwnedSongLevelsNotify>();
      std::string pair;
      while (s >> pair) {
        unsigned song = 0, level = 0;
        char end = 0;
        if (std::sscanf(pair.c_str(), "%u:%u%c", &song, &level, &end) != 2 || song > 65535 || level > 255)
          return Refuse(why, "levels wants <songId>:<level> pairs");
        if (l.levels.size() >= maxLevels) return Refuse(why, "more levels than the notice holds");
        l.levels.push_back(SongLevelInfo{static_cast<uint16_t>(song), static_cast<uint8_t>(level)});
      }
      l.levelCount = static_cast<uint16_t>(l.levels.size());
      m.head.msgId = 166;
    } else if (kind == "song-change") {
      SongChangeNotify& c = m.SetBody<SongChangeNotify>();
      if (!ReadNumber(s, c.songId) || !ReadNumber(s, c.kind) || !ReadNumber(s, c.limitSeconds) || !NoMore(s))
        return Refuse(why, "song-change wants a song id, a kind and seconds");
      m.head.msgId = kSubMessageId;
      m.subId = 340;
    } else if (kind == "energy-state") {
      EnergyStateNotify& e = m.SetBody<EnergyStateNotify>();
      int32_t interval = 0, count = 0, countdown = 0;
      if (!ReadSigned(s, interval) || !ReadSigned(s, count) || !ReadSigned(s, countdown) || !NoMore(s))
        return Refuse(why, "energy-state wants an interval, a count and a countdown");
      e.refillSeconds = static_cast<uint32_t>(interval);
      e.energy = static_cast<uint32_t>(count);
      e.nextEnergyTime = static_cast<uint32_t>(countdown);
      m.head.msgId = kSubMessageId;
      m.subId = 358;
    } else if (kind == "role-add" || kind == "role-remove") {
      RoleChangeNotify& c = m.SetBody<RoleChangeNotify>();
      uint16_t id = 0;
      if (!ReadNumber(s, id) || !NoMore(s)) return Refuse(why, "role-add and role-remove want a role id");
      if (!RoleEntryOf(id, c.role)) return Refuse(why, "no role line of roles.txt has that id");
      c.operation = kind == "role-add" ? 0 : 1;
      m.head.msgId = kSubMessageId;
      m.subId = 473;
    } else if (kind == "last-week") {
      if (!NoMore(s)) return Refuse(why, "last-week takes nothing");
      WantLastWeekRank();
      return true;
    } else if (kind == "winners") {
      if (!NoMore(s)) return Refuse(why, "winners takes nothing");
      if (!WinnerListMessage(m)) return Refuse(why, "winners.txt lists no winner");
    } else if (kind == "winner-reward") {
      WinnerRewardNotify& r = m.SetBody<WinnerRewardNotify>();
      if (!ReadNumber(s, r.rewardValue) || !NoMore(s)) return Refuse(why, "winner-reward wants an amount");
      m.head.msgId = kSubMessageId;
      m.subId = WinnerRewardNotify::kId;
    } else if (kind == "role-price") {
      RoleLevelNotify& p = m.SetBody<RoleLevelNotify>();
      if (!ReadNumber(s, p.roleId) || !ReadNumber(s, p.value1) || !ReadNumber(s, p.value2) || !NoMore(s))
        return Refuse(why, "role-price wants a role id, a percent and a price");
      m.head.msgId = kSubMessageId;
      m.subId = 474;
    } else if (kind == "price-rate") {
      LimitUpdateNotify& p = m.SetBody<LimitUpdateNotify>();
      if (!ReadNumber(s, p.kind) || !ReadNumber(s, p.value) || !NoMore(s))
        return Refuse(why, "price-rate wants a kind and a percent");
      m.head.msgId = kSubMessageId;
      m.subId = LimitUpdateNotify::kId;
    } else if (kind == "gift" || kind == "refuse" || kind == "mail") {
      if (!FriendsAfterLoginLine(kind, s, why, m)) return false;
    } else {
      return Refuse(why, "unknown line");
    }
    AfterLogin().push_back(std::move(m));
    return true;
  });
}

// Lines: "balance <kind> <amount>", "energy <count> [<countdown s>]".
bool LoadBalances(const std::string& path, bool* missing) {
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        uint8_t which = 0;
        uint32_t amount = 0;
        if (kind == "energy") {
          uint16_t energy = 0;
          if (!ReadNumber(s, energy)) return Refuse(why, "energy wants a count and an optional countdown in seconds");
          int32_t countdown = -1;
          std::string seconds;
          if (s >> seconds) {
            std::istringstream value(seconds);
            if (!ReadNumber(value, countdown) || !NoMore(value) || !NoMore(s))
              return Refuse(why, "energy wants a count and an optional countdown in seconds");
          }
          Player().energy = energy;
          Player().energyCountdown = countdown;
          return true;
        }
        if (kind != "balance") return Refuse(why, "unknown line");
        if (!ReadNumber(s, which) || !ReadNumber(s, amount) || !NoMore(s))
          return Refuse(why, "balance wants a kind and an amount");
        Balances()[which] = amount;
        return true;
      },
      missing);
}

}  // namespace

std::string NicknameOf(const std::string& openId) {
  for (const auto& [name, id] : Names())
    if (id == openId) return name;
  return openId;
}

std::string PlayerNickname() {
  const std::string& kept = WalletOf().nickname;
  return kept.empty() ? AccountPlayer() : kept;
}

bool LoadAfterLogin(const std::string& path) { return LoadAfterLoginFile(path); }

uint32_t Balance(uint8_t kind) {
  const auto& balances = WalletOf().balances;
  auto it = balances.find(kind);
  return it == balances.end() ? 0 : static_cast<uint32_t>(std::clamp<int64_t>(it->second, 0, kAccountLimit));
}

int32_t PlayerEnergy() { return static_cast<int32_t>(std::clamp<int64_t>(WalletOf().energy, 0, kAccountLimit)); }

int32_t PlayerEnergyCountdown() {
  const Wallet& w = WalletOf();
  if (w.energy < 0 || w.energy >= kFullEnergy) return -1;
  return static_cast<int32_t>(std::clamp<int64_t>(kEnergyIntervalSeconds - (Now() - w.energySince), 0,
                                                  kEnergyIntervalSeconds));
}

bool AddPlayerEnergy(int32_t points) {
  const int64_t now = static_cast<int64_t>(PlayerEnergy()) + points;
  if (now < 0 || now > kAccountLimit) {
    std::printf("localserver: energy %d %+d refused: past the limit\n", PlayerEnergy(), points);
    return false;
  }
  Wallet& w = WalletOf();
  // Below five the clock runs from the moment the player fell below it.
  if (w.energy >= kFullEnergy && now < kFullEnergy) w.energySince = Now();
  w.energy = now;
  return true;
}

uint16_t SpendPlayEnergy(const char* what) {
  constexpr uint16_t kNoEnergy = 1203;
  if (WalletOf().energy < 0) return 0;  // player.txt names no energy: plays are free
  if (!AddPlayerEnergy(-1)) {
    std::printf("localserver: %s refused: no energy left\n", what);
    return kNoEnergy;
  }
  std::printf("localserver: %s spends one energy, %d left\n", what, PlayerEnergy());
  return 0;
}

bool SpendBalance(uint8_t kind, uint32_t amount) {
  auto& balances = WalletOf().balances;
  auto it = balances.find(kind);
  if (amount == 0) return true;
  if (it == balances.end() || it->second < static_cast<int64_t>(amount)) return false;
  it->second -= amount;
  return true;
}

bool AddBalance(uint8_t kind, uint32_t amount) {
  int64_t& balance = WalletOf().balances[kind];
  if (balance + static_cast<int64_t>(amount) > kAccountLimit) {
    std::printf("localserver: balance %u of %lld + %u refused: past the limit\n", static_cast<unsigned>(kind),
                static_cast<long long>(balance), amount);
    return false;
  }
  balance += amount;
  return true;
}

bool AddExperience(uint32_t points, int32_t* levelsGained, uint32_t* added) {
  if (levelsGained) *levelsGained = 0;
  if (added) *added = 0;
  Level& w = LevelOf();
  const int64_t before = std::max<int64_t>(w.experience, 0);
  int64_t level = std::max<int64_t>(w.level, 1), experience = before;
  if (experience + static_cast<int64_t>(points) > kAccountLimit) {
    std::printf("localserver: experience %lld + %u refused: past the limit\n", static_cast<long long>(experience), points);
    return false;
  }
  experience += points;
  int32_t gained = 0;
  int64_t taken = points;
  for (;;) {
    int64_t needed = 0;
    std::string why;
    if (!LevelThreshold(static_cast<int32_t>(level), needed, why)) {
      std::printf("localserver: experience +%u not added: %s\n", points, why.c_str());
      return false;
    }
    if (experience < needed) break;
    // The table's last level is the top one: its bar fills and stays full,
    // since no row says what a level past it takes.
    if (level >= TopLevel()) {
      taken -= experience - needed;
      experience = needed;
      std::printf("localserver: level %lld is the top one: its bar stays full\n", static_cast<long long>(level));
      break;
    }
    experience -= needed;
    ++level;
    ++gained;
  }
  // A level crossed into must itself be one the table completes.
  int64_t next = 0;
  std::string why;
  if (gained > 0 && !LevelThreshold(static_cast<int32_t>(level), next, why)) {
    std::printf("localserver: experience +%u not added: %s\n", points, why.c_str());
    return false;
  }
  w.level = level;
  w.experience = experience;
  if (levelsGained) *levelsGained = gained;
  if (added) *added = static_cast<uint32_t>(std::max<int64_t>(taken, 0));
  std::printf("localserver: experience +%u: level %lld, %lld gathered\n", points, static_cast<long long>(level),
              static_cast<long long>(experience));
  return true;
}

int32_t PlayerLevelNow() { return static_cast<int32_t>(std::clamp<int64_t>(LevelOf().level, 1, kAccountLimit)); }

int32_t PlayerLevelOf(const std::string& openId) {
  if (openId == AccountPlayer()) return PlayerLevelNow();
  Level level;
  if (!ReadPlayerPartAs(openId, "level", level)) return 1;
  return static_cast<int32_t>(std::clamp<int64_t>(level.level, 1, kAccountLimit));
}

int32_t PlayerLevelThreshold() {
  int64_t needed = 0;
  std::string why;
  return LevelThreshold(PlayerLevelNow(), needed, why) ? static_cast<int32_t>(std::min(needed, kAccountLimit)) : 0;
}

int32_t GrantResultExperience(uint16_t& first, uint16_t& second, uint16_t& third) {
  const uint32_t sum = uint32_t{first} + second + third;
  int32_t levels = 0;
  uint32_t added = 0;
  if (sum > 0 && !AddExperience(sum, &levels, &added)) added = 0;
  // What the account did not take (all of it, or past the top level's full
  // bar) comes off the parts, the last first.
  uint32_t cut = sum - std::min(added, sum);
  for (uint16_t* part : {&third, &second, &first}) {
    const uint16_t off = static_cast<uint16_t>(std::min<uint32_t>(cut, *part));
    *part = static_cast<uint16_t>(*part - off);
    cut -= off;
  }
  return levels;
}

void SendLevelUp(Context& ctx, const MessageRecord& req) {
  MessageRecord up = AnswerTo(req, kSubMessageId);
  up.subId = 384;
  up.SetBody<LevelUpNotify>().value1 = static_cast<uint16_t>(std::min(PlayerLevelNow(), 0xFFFF));
  std::printf("localserver: level up to %d\n", PlayerLevelNow());
  Send(ctx.client, up);
  SendPlayerValues(ctx, req);
}

void SendPlayerValues(Context& ctx, const MessageRecord& req) {
  MessageRecord values = AnswerTo(req, 191);
  PlayerValuesNotify& v = values.SetBody<PlayerValuesNotify>();
  v.balance1 = Balance(0);
  v.balance2 = Balance(1);
  v.level = static_cast<uint32_t>(PlayerLevelNow());
  v.experience = static_cast<uint32_t>(std::clamp<int64_t>(LevelOf().experience, 0, kAccountLimit));
  v.levelExperience = static_cast<uint32_t>(PlayerLevelThreshold());
  v.energy = PlayerEnergy();
  v.energyWait = PlayerEnergyCountdown();  // -1 at five or more: no countdown
  Send(ctx.client, values);
}

void SendWalletFigures(Context& ctx, const MessageRecord& req) {
  // Read in a transaction of its own: the answer's has ended.
  BeginAccountAnswer(req, false);
  SendBalances(ctx, req);
  MessageRecord e = AnswerTo(req, kSubMessageId);
  e.subId = 358;
  EnergyStateNotify& n = e.SetBody<EnergyStateNotify>();
  n.refillSeconds = kEnergyIntervalSeconds;
  n.energy = static_cast<uint32_t>(PlayerEnergy());
  n.nextEnergyTime = static_cast<uint32_t>(PlayerEnergyCountdown());  // -1: full, no countdown
  Send(ctx.client, e);
  EndAccountAnswer(false);
}

bool AddLoginAnswers(AnswerTable& table, const std::string& dataDir) {
  DataDir() = dataDir;
  KeepWorldState("names", [] { return nlohmann::json(Names()); },
                 [](const nlohmann::json& j) { Names() = j.get<std::map<std::string, std::string>>(); });
  bool missing = false;
  if (!LoadBalances(dataDir + "/player.txt", &missing)) {
    if (!missing) return false;
    std::printf("localserver: every balance is 0\n");
  }
  table.Add(101, &AnswerLogin);
  table.AddSub(351, &AnswerBalance);
  table.AddSub(484, &AnswerRefreshToken);
  return true;
}

}  // namespace localserver
