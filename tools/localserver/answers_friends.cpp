// Friends and mail, from DATA/friends.txt: the simulated friends (who
// refuses presents, who presented first, who asked first) and, per player
// (open id), the present list (334 -> 335), presents and asks (329 -> 330,
// 403 -> 404), the receive switch (336 -> 337), the energy presents
// waiting (347 -> 348) and receiving them (332 -> 333, energy added), the
// system mails of table 11 and the prize mails (368 -> 369, 371 -> 372,
// 482 -> 483, the prizes going into the account) and the friends'
// messages (427 -> 428). Each player's mail is the account's "mail" part. A friend presented
// to answers with a present of its own the next server day. The
// --after-login file's "gift FRIEND", "refuse FRIEND" and "mail ID" lines
// send 356, 357 and 370 after each login and add what they announce to
// the player's mail.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <array>

#include "net/protocol/shared_structs.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr uint16_t kErrNotFriend = 1013;
constexpr uint16_t kErrSystem = 1;
// The only page kind AnswerFriendMessages replies to; a request for another kind gets no reply
// from it.
constexpr uint8_t kFriendMessageKind = 7;
constexpr int64_t kDay = 86400;

// One "friend" line of the data file, the same for all players; what differs per player is kept in
// Mail.
struct Friend {
  std::string openId, nickname;
  bool refuses = false;
  std::string first;  // "present", "ask" or "none"
};

// One waiting energy present. A gift counts as ready once availableAt is not after Now(), so the 0
// that gifts from the data file and the after-login lines carry means ready at once.
struct Gift {
  std::string from;
  uint32_t count = 1;
  int64_t availableAt = 0;  // server seconds
};

// A prize mail that carries its own reward. The client names it by the two words of key, while
// kind, id and count go to GrantReward as they stand.
struct Prize {
  LongId key;
  uint32_t kind = 0, id = 0, count = 0;
  std::string text;
};

// A friend's message; from is an open id, turned into a nickname when the page is built.
struct Message {
  std::string from;
  uint32_t action = 0;
  std::string text;
};

// What every new player starts with, and what each player has now.
struct Mail {
  std::map<std::string, uint32_t> presentedAt;  // the player's presents, by friend
  std::set<std::string> asked;                 // asked today
  std::vector<Gift> gifts;
  // Ids only: what such a mail gives is looked up in FriendsData::mailPrizes when it is received.
  // An id may stand here more than once, and each copy is received separately.
  std::vector<uint16_t> mails;
  std::vector<Prize> prizes;
  std::vector<Message> messages;
  // What was received, so a repeat is told it was taken already.
  std::vector<uint16_t> receivedMails;
  // The two key words as a plain array, which compares with == in std::count and converts to JSON
  // without further code.
  std::vector<std::array<uint32_t, 2>> receivedPrizes;
};

// The member names become the JSON keys, and a key missing on reading takes the
// default-constructed value. So a new field of Gift, Message or Mail must also be named in its
// macro to be kept, and renaming one loses the value stored under the old name.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Gift, from, count, availableAt)
void to_json(nlohmann::json& j, const Prize& p) {
  j = {{"key", {p.key.word1, p.key.word2}}, {"kind", p.kind}, {"id", p.id}, {"count", p.count}, {"text", p.text}};
}
// Written by hand because the key is stored as a two-number array. Unlike the macro types, at()
// throws when a key is missing, so a field added here needs a fallback if older stored prizes must
// still load.
void from_json(const nlohmann::json& j, Prize& p) {
  p.key.word1 = j.at("key").at(0).get<uint32_t>();
  p.key.word2 = j.at("key").at(1).get<uint32_t>();
  p.kind = j.at("kind").get<uint32_t>();
  p.id = j.at("id").get<uint32_t>();
  p.count = j.at("count").get<uint32_t>();
  p.text = j.at("text").get<std::string>();
}
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Message, from, action, text)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Mail, presentedAt, asked, gifts, mails, prizes, messages, receivedMails,
                                                receivedPrizes)

// A system mail's prizes (table 11's), by mail id.
struct MailPrize {
  uint32_t type = 0, id = 0, count = 0;
};

// What LoadFriends reads: the friends and mailPrizes are shared by all players, while start is the
// Mail handed to AccountPart in MailOf.
struct FriendsData {
  std::vector<Friend> friends;
  Mail start;
  std::map<uint16_t, std::vector<MailPrize>> mailPrizes;
};

// Built on first use and shared by the loader and the handlers. LoadFriends appends to it, so
// loading a second time would add to the lists, not replace them.
FriendsData& Data() {
  static FriendsData data;
  return data;
}

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Clears the whole field first, so no stale bytes go out and a terminator remains. Text that is
// too long is cut to N - 1 bytes: "abcdefghij" into a char[8] leaves "abcdefg" and a zero.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The client's field may be full with no terminator, so strnlen stops at N where strlen would read
// past the end.
template <size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}


// The record is not used: the part comes from AccountPart by name alone. The result is a
// reference, so the handlers change the mail in place.
Mail& MailOf(const MessageRecord&) { return AccountPart("mail", Data().start); }

// Returns the first match or null. The pointer points into Data().friends, so it must not be kept
// while lines are still being loaded, as push_back may move the list. An empty id finds nobody,
// since the loader cannot read an empty open id.
const Friend* FindFriend(const std::string& id) {
  for (const Friend& f : Data().friends)
    if (f.openId == id) return &f;
  return nullptr;
}

// Falls back to the open id itself, since a "gift" line after login may name somebody who is not
// in the data file.
std::string FriendName(const std::string& id) {
  const Friend* f = FindFriend(id);
  return f ? f->nickname : id;
}

// Prepares the reply to a request under the given sub id; the caller still has to set the body.
MessageRecord Sub(const MessageRecord& req, int32_t subId) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = subId;
  return a;
}

// [SECTION] energy presents

void AnswerPresentList(Context& ctx, const MessageRecord& req) {
  Mail& mail = MailOf(req);
  MessageRecord a = Sub(req, 335);
  FetchPresentListResponse& r = a.SetBody<FetchPresentListResponse>();
  // One entry per friend presented to, in open id order because presentedAt is a map. The second
  // list, below, comes from the data file and so is the same for each player.
  for (const auto& [id, at] : mail.presentedAt) {
    PresentFriendInfo e;
    Put(e.openId, id);
    e.value2 = at;
    e.flag3 = mail.asked.count(id) ? 1 : 0;
    r.friends.push_back(e);
  }
  for (const Friend& f : Data().friends) {
    if (f.first != "present") continue;
    OpenIdInfo e;
    Put(e.openId, f.openId);
    r.asked.push_back(e);
  }
  r.friendCount = static_cast<uint16_t>(r.friends.size());
  r.askedCount = static_cast<uint16_t>(r.asked.size());
  Reply(ctx, a);
}

void AnswerPresent(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<PresentEnergyRequest>();
  MessageRecord a = Sub(req, 330);
  PresentEnergyResponse& r = a.SetBody<PresentEnergyResponse>();
  // A request without a readable body gives an empty id, which no friend has, so it ends in
  // kErrNotFriend and not in a null access.
  const std::string id = ask ? Text(ask->friendOpenId) : std::string();
  const Friend* f = FindFriend(id);
  if (f == nullptr) {
    r.result = kErrNotFriend;
  } else {
    Mail& mail = MailOf(req);
    // One time is kept per friend; a later present to the same friend overwrites it.
    mail.presentedAt[id] = static_cast<uint32_t>(Now());
    // The friend gives one back the next day.
    mail.gifts.push_back(Gift{id, 1, Now() + kDay});
    CountProgress(Progress::kEnergySent);
    std::printf("localserver: energy presented to %s\n", id.c_str());
  }
  Reply(ctx, a);
}

void AnswerAsk(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<AskEnergyRequest>();
  MessageRecord a = Sub(req, 404);
  AskEnergyResponse& r = a.SetBody<AskEnergyResponse>();
  const std::string id = ask ? Text(ask->friendOpenId) : std::string();
  if (FindFriend(id) == nullptr) {
    r.result = kErrNotFriend;
  } else {
    MailOf(req).asked.insert(id);
    std::printf("localserver: energy asked of %s\n", id.c_str());
  }
  Reply(ctx, a);
}

void AnswerReceiveSwitch(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<SetReceiveSwitchRequest>();
  MessageRecord a = Sub(req, 337);
  // The value is only echoed back; nothing is stored in the account.
  a.SetBody<SetReceiveSwitchResponse>().value = ask ? ask->value : 0;
  Reply(ctx, a);
}

// Lists the presents that are ready without taking them; AnswerReceiveGifts takes them out. Those
// not yet due, or beyond the list's limit, stay in the mail and can show up in a later answer.
void AnswerGifts(Context& ctx, const MessageRecord& req) {
  Mail& mail = MailOf(req);
  MessageRecord a = Sub(req, 348);
  FetchFriendGiftsResponse& r = a.SetBody<FetchFriendGiftsResponse>();
  const size_t limit = proto::ListLimit(FetchFriendGiftsResponse::Desc(), "gifts");
  // A set, so that a friend with several presents is named once: two ready gifts from one friend
  // make two entries in gifts and one in presented.
  std::set<std::string> senders;
  for (const Gift& g : mail.gifts) {
    if (g.availableAt > Now() || r.gifts.size() >= limit) continue;
    FriendInfo e;
    Put(e.openId, g.from);
    Put(e.nickName, FriendName(g.from));
    e.value3 = static_cast<uint32_t>(g.availableAt);
    e.value4 = g.count;
    r.gifts.push_back(e);
    senders.insert(g.from);
  }
  // A friend whose present waits is not asked for more.
  for (const std::string& id : senders) {
    OpenIdInfo e;
    Put(e.openId, id);
    r.presented.push_back(e);
  }
  r.giftCount = static_cast<uint16_t>(r.gifts.size());
  r.presentedCount = static_cast<uint16_t>(r.presented.size());
  Reply(ctx, a);
}

// Takes either all ready presents (action 1) or one present from the friend named in mailKey. The
// gifts are erased first and their energy added afterwards as one sum.
void AnswerReceiveGifts(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<MailActionRequest>();
  Mail& mail = MailOf(req);
  MessageRecord a = Sub(req, 333);
  MailActionResponse& r = a.SetBody<MailActionResponse>();
  const bool all = ask && ask->action == 1;
  const std::string id = ask ? Text(ask->mailKey) : std::string();
  uint32_t points = 0, taken = 0;
  // The lambda counts through references, so taken > 0 stops a single receive after its first
  // match. With ready gifts A:1, A:2 and B:1, receiving from A takes one gift for 1 energy, while
  // receiving all takes three for 4. Gifts not yet due are kept in both cases.
  std::erase_if(mail.gifts, [&](const Gift& g) {
    if (g.availableAt > Now()) return false;
    if (!all && (g.from != id || taken > 0)) return false;
    points += g.count;
    ++taken;
    return true;
  });
  if (taken == 0) {
    r.result = kErrSystem;
  } else if (points > 0x7fffffffu || !AddPlayerEnergy(static_cast<int32_t>(points))) {
    r.result = kPastLimit;
    RefuseAccountChanges();
  } else {
    std::printf("localserver: %u energy received from %s (now %d)\n", points, all ? "every friend" : id.c_str(),
                PlayerEnergy());
  }
  // Read after the attempt, so the client gets the current energy on success and on refusal alike.
  r.value1 = static_cast<uint32_t>(PlayerEnergy());
  r.clearAll = all ? 1 : 0;
  Reply(ctx, a);
}

// [SECTION] system mails and friends' messages

void AnswerMailList(Context& ctx, const MessageRecord& req) {
  Mail& mail = MailOf(req);
  MessageRecord a = Sub(req, 369);
  FetchMailListResponse& r = a.SetBody<FetchMailListResponse>();
  for (uint16_t id : mail.mails) {
    // ids is a fixed array inside the body, so this bound keeps the write inside it; idCount is
    // both the next free slot and the final count.
    if (r.idCount >= std::size(r.ids)) break;
    r.ids[r.idCount++] = id;
  }
  const size_t limit = proto::ListLimit(FetchMailListResponse::Desc(), "mails");
  for (const Prize& p : mail.prizes) {
    if (r.mails.size() >= limit) break;
    MailInfo m;
    m.mailId = p.key;
    m.value1 = p.kind;
    m.value2 = p.id;
    m.value3 = p.count;
    Put(m.text, p.text);
    r.mails.push_back(m);
  }
  r.mailCount = static_cast<uint16_t>(r.mails.size());
  Reply(ctx, a);
}

// Receives one system mail: moves its id from mails to receivedMails, then grants what mailPrizes
// lists for it. A mail with no entry there is received and gives nothing.
void AnswerMailOperate(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<MailOperateRequest>();
  Mail& mail = MailOf(req);
  MessageRecord a = Sub(req, 372);
  MailOperateResponse& r = a.SetBody<MailOperateResponse>();
  // The mail id goes first, the result second.
  const uint16_t id = ask ? ask->mailIndex : 0;
  // In this answer result carries the mail id and mailIndex carries the error code, the reverse of
  // what the field names suggest. On success mailIndex keeps its default.
  r.result = id;
  auto it = std::find(mail.mails.begin(), mail.mails.end(), id);
  if (it == mail.mails.end()) {
    // Reached only when no copy of the id waits, so a mail sent again after it was received can be
    // received again. Id 0, also used for a missing body, is refused by the loader and by the
    // after-login lines, and so ends here.
    const bool before = std::count(mail.receivedMails.begin(), mail.receivedMails.end(), id) != 0;
    r.mailIndex = before ? kTakenAlready : kErrSystem;
  } else {
    mail.mails.erase(it);
    mail.receivedMails.push_back(id);
    auto prizes = Data().mailPrizes.find(id);
    if (prizes != Data().mailPrizes.end())
      for (const MailPrize& p : prizes->second)
        if (!GrantReward(p.type, p.id, p.count)) {
          // Prizes are granted one by one, so earlier ones may already have gone through when a
          // later one fails. The whole receipt is then refused and the rest are not tried.
          r.mailIndex = kPastLimit;
          RefuseAccountChanges();
          break;
        }
    std::printf("localserver: mail %u received\n", id);
  }
  Reply(ctx, a);
}

void AnswerReceiveReward(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<ReceiveRewardRequest>();
  Mail& mail = MailOf(req);
  MessageRecord a = Sub(req, 483);
  ReceiveRewardResponse& r = a.SetBody<ReceiveRewardResponse>();
  // Copied before the lookup, so a refusal also tells the client which key it is about.
  if (ask) r.rewardKey = ask->rewardKey;
  auto it = std::find_if(mail.prizes.begin(), mail.prizes.end(),
                         [&](const Prize& p) { return ask && p.key == ask->rewardKey; });
  // A copy of the key in the form receivedPrizes stores, still usable after the erase below has
  // made the iterator invalid.
  const std::array<uint32_t, 2> key{r.rewardKey.word1, r.rewardKey.word2};
  if (it == mail.prizes.end()) {
    const bool before = std::count(mail.receivedPrizes.begin(), mail.receivedPrizes.end(), key) != 0;
    r.result = before ? kTakenAlready : kErrSystem;
    std::printf("localserver: prize %u:%u is %s; refused with %u, nothing given\n", key[0], key[1],
                before ? "taken already" : "none the player won", unsigned{r.result});
  } else if (!GrantReward(it->kind, it->id, it->count)) {
    r.result = kPastLimit;
    RefuseAccountChanges();
  } else {
    std::printf("localserver: prize mail %u:%u received\n", it->key.word1, it->key.word2);
    // The prize leaves the list only after GrantReward has succeeded. The iterator is dead from
    // here on, so the printf that reads the key through it has to come before.
    mail.prizes.erase(it);
    mail.receivedPrizes.push_back(key);
  }
  Reply(ctx, a);
}

// Sends one page of messages and leaves them all in the mail. first is an index and count the page
// size: with 4 messages, first 2 and count 3 give the messages at 2 and 3. A first past the end
// gives an empty page.
void AnswerFriendMessages(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchMailPageRequest>();
  if (ask == nullptr || ask->kind != kFriendMessageKind) return;
  Mail& mail = MailOf(req);
  MessageRecord a = Sub(req, 428);
  FetchMailPageResponse& r = a.SetBody<FetchMailPageResponse>();
  r.kind = ask->kind;
  // The client chooses count, so it is capped by what the answer's list can hold.
  const size_t limit = std::min<size_t>(ask->count, proto::ListLimit(FetchMailPageResponse::Desc(), "mails"));
  for (size_t i = ask->first; i < mail.messages.size() && r.mails.size() < limit; ++i) {
    const Message& m = mail.messages[i];
    MailEntryInfo e;
    Put(e.senderName, FriendName(m.from));
    Put(e.content, m.text);
    Put(e.senderOpenId, m.from);
    e.value4 = m.action;
    r.mails.push_back(e);
  }
  r.mailCount = static_cast<uint16_t>(r.mails.size());
  Reply(ctx, a);
}

// [SECTION] the data file

bool ReadRest(std::istringstream& s, std::string& out, size_t limit) {
  std::getline(s >> std::ws, out);
  return !out.empty() && out.size() < limit;
}

// Lines: "friend <open id> <refuses 0|1> <present|ask|none> <nickname>",
// "gift <open id> <count>", "mail <table-11 id>", "mail-prizes <table-11
// id> <type> <id> <count> ...", "prize <key 1> <key 2> <kind> <id> <count>
// <description>", "message <open id> <action> <text>".
bool LoadFriends(const std::string& path, bool* missing) {
  // The lambda handles one line at a time, filling Data() as it goes. Lines that name a friend are
  // checked against those read so far, so a "friend" line must stand above the "gift" and
  // "message" lines that use it.
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        FriendsData& d = Data();
        if (kind == "friend") {
          Friend f;
          // Read with ReadNumber because >> into a uint8_t would take a single character: "1"
          // would become 49.
          uint8_t refuses = 0;
          if (!(s >> f.openId) || !ReadNumber(s, refuses) || refuses > 1 || !(s >> f.first) ||
              (f.first != "present" && f.first != "ask" && f.first != "none") ||
              !ReadRest(s, f.nickname, sizeof FriendInfo::nickName))
            return Refuse(why, "friend wants an open id, 0 or 1, present|ask|none and a nickname");
          // An id that filled the field would be cut by Put, and the shortened id the client sends
          // back would then match no friend.
          if (f.openId.size() >= sizeof FriendInfo::openId) return Refuse(why, "open id too long");
          f.refuses = refuses == 1;
          d.friends.push_back(std::move(f));
          return true;
        }
        if (kind == "gift") {
          Gift g;
          if (!(s >> g.from) || !ReadNumber(s, g.count) || g.count == 0 || FindFriend(g.from) == nullptr)
            return Refuse(why, "gift wants a friend named before and a count");
          d.start.gifts.push_back(std::move(g));
          return true;
        }
        if (kind == "mail") {
          uint16_t id = 0;
          if (!ReadNumber(s, id) || id == 0) return Refuse(why, "mail wants a table-11 id");
          d.start.mails.push_back(id);
          return true;
        }
        if (kind == "mail-prizes") {
          uint16_t id = 0;
          if (!ReadNumber(s, id) || id == 0 || d.mailPrizes.count(id))
            return Refuse(why, "mail-prizes wants a table-11 id not given before");
          std::vector<MailPrize>& list = d.mailPrizes[id];
          // Reads groups of type, id and count until no further number can be read: "mail-prizes 5
          // 1 20 300 1 21 2" gives mail 5 two prizes. The eof check after the loop refuses a line
          // where reading stopped at something that is not a number.
          for (MailPrize p; ReadNumber(s, p.type);) {
            if (!ReadNumber(s, p.id) || !ReadNumber(s, p.count)) break;
            list.push_back(p);
          }
          if (!s.eof() || list.empty() || list.size() > 3)
            return Refuse(why, "mail-prizes wants one to three prizes of a type, an id and a count");
          return true;
        }
        if (kind == "prize") {
          Prize p;
          if (!ReadNumber(s, p.key.word1) || !ReadNumber(s, p.key.word2) || !ReadNumber(s, p.kind) ||
              !ReadNumber(s, p.id) || !ReadNumber(s, p.count) || !ReadRest(s, p.text, sizeof MailInfo::text))
            return Refuse(why, "prize wants two key values, a kind, an id, a count and a description");
          d.start.prizes.push_back(std::move(p));
          return true;
        }
        if (kind == "message") {
          Message m;
          if (!(s >> m.from) || !ReadNumber(s, m.action) || FindFriend(m.from) == nullptr ||
              !ReadRest(s, m.text, sizeof MailEntryInfo::content))
            return Refuse(why, "message wants a friend named before, an action and a text");
          d.start.messages.push_back(std::move(m));
          return true;
        }
        return Refuse(why, "unknown line");
      },
      missing);
}

}  // namespace

// Builds the message for one after-login line. Any kind other than "gift" and "refuse" is read as
// "mail", so the caller must pass no other kinds. A word left over after the expected values
// refuses the line.
bool FriendsAfterLoginLine(const std::string& kind, std::istringstream& s, std::string& why, MessageRecord& m) {
  std::string extra;
  if (kind == "gift" || kind == "refuse") {
    std::string id;
    if (!(s >> id) || (s >> extra) || id.size() >= sizeof FriendInfo::openId)
      return Refuse(why, "gift and refuse want one friend's open id");
    m.head.msgId = kSubMessageId;
    if (kind == "gift") {
      FriendInfo& g = m.SetBody<FriendInfo>();
      Put(g.openId, id);
      // The same count that FriendsAfterLoginSent puts in the player's mail; the two must agree,
      // or the client is told of a different present than it can receive.
      g.value4 = 1;
      m.subId = SubId::kFriendInfo;
    } else {
      PresentStateNotify& n = m.SetBody<PresentStateNotify>();
      Put(n.friendOpenId, id);
      n.state = 1;
      m.subId = SubId::kPresentStateNotify;
    }
    return true;
  }
  uint16_t id = 0;
  if (!ReadNumber(s, id) || id == 0 || (s >> extra)) return Refuse(why, "mail wants a table-11 id");
  m.SetBody<MailNoticeNotify>().value = id;
  m.head.msgId = kSubMessageId;
  m.subId = SubId::kMailNoticeNotify;
  return true;
}

// Brings the player's mail in line with an announced message, so that a present or mail the client
// was told of can then be received. A refusal notice changes nothing here.
void FriendsAfterLoginSent(const MessageRecord& login, MessageRecord& m) {
  if (m.head.msgId != kSubMessageId) return;
  Mail& mail = MailOf(login);
  if (m.subId == SubId::kFriendInfo) {
    if (FriendInfo* gift = m.Body<FriendInfo>()) {
      const std::string id = Text(gift->openId);
      // The nickname is filled in here, in the message itself, because the line gave only the open
      // id.
      Put(gift->nickName, FriendName(id));
      mail.gifts.push_back(Gift{id, 1, 0});
    }
  } else if (m.subId == SubId::kMailNoticeNotify) {
    if (const auto* n = m.Body<MailNoticeNotify>()) mail.mails.push_back(n->value);
  }
}

// A missing data file is accepted: the handlers are still added and answer with empty lists, and
// presents and asks are refused with kErrNotFriend. A file that is there but fails to load returns
// false before any handler is added.
bool AddFriendsAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadFriends(dataDir + "/friends.txt", &missing)) {
    if (!missing) return false;
    std::printf("localserver: no friends, presents or mail\n");
  }
  table.AddSub(334, &AnswerPresentList);
  table.AddSub(329, &AnswerPresent);
  table.AddSub(403, &AnswerAsk);
  table.AddSub(336, &AnswerReceiveSwitch);
  table.AddSub(347, &AnswerGifts);
  table.AddSub(332, &AnswerReceiveGifts);
  table.AddSub(368, &AnswerMailList);
  table.AddSub(371, &AnswerMailOperate);
  table.AddSub(482, &AnswerReceiveReward);
  table.AddSub(427, &AnswerFriendMessages);
  return true;
}

}  // namespace localserver
