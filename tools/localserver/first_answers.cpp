// A play request sent again gets the answer the first one got. A play's
// start and its result carry the play's serial in the head's word0, and the
// game sends one again when its answer was lost with the line: the first
// copy took the energy or scored the play, so the second is answered with
// the very frames the first was answered with (108; 215 with the rank and
// level notices that followed it, and a match's result) and changes
// nothing. A versus entry, a purchase, a pass, a box opening, a wheel
// spin, a PaPa luck draw or a revive sent again after its answer timed out
// likewise (AnswersAgain): the copy shows what the first one paid for.
// Other requests whose serial was answered before, and these once their
// kept frames are gone, get "taken already" (connection.cpp).
//
// The frames are kept in the account file, in the same transaction as the
// answer's changes, so a server started again on the same accounts answers
// a copy alike; a player's last kKeptPerPlayer are kept.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr size_t kKeptPerPlayer = 16;

struct Kept {
  std::string request;  // "<key id>:<serial>"
  std::vector<uint8_t> frames;
};

// By open id, oldest first.
std::map<std::string, std::vector<Kept>>& Store() {
  static std::map<std::string, std::vector<Kept>> store;
  return store;
}

// The answer being made whose frames are kept.
struct Making {
  const Client* client = nullptr;
  std::string player, request;
  std::vector<uint8_t> frames;
  bool refused = false;
};
Making& Now() {
  static Making making;
  return making;
}

std::string PlayerOf(const MessageRecord& request) {
  return std::string(request.head.openId, strnlen(request.head.openId, sizeof request.head.openId));
}

std::string RequestKey(const MessageRecord& request) {
  return std::to_string(request.KeyId()) + ":" + std::to_string(request.head.word0);
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

bool FromHex(const std::string& text, std::vector<uint8_t>& out) {
  if (text.size() % 2 != 0) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  return true;
}

nlohmann::json Save() {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [player, kept] : Store())
    for (const Kept& k : kept) j[player].push_back({k.request, Hex(k.frames)});
  return j;
}

void Load(const nlohmann::json& j) {
  Store().clear();
  for (const auto& [player, list] : j.items())
    for (const auto& entry : list) {
      Kept k{entry.at(0).get<std::string>(), {}};
      if (!FromHex(entry.at(1).get<std::string>(), k.frames)) {
        std::printf("localserver: a kept first answer of %s is damaged; a copy of it is answered \"taken already\"\n",
                    player.c_str());
        continue;
      }
      Store()[player].push_back(std::move(k));
    }
}

}  // namespace

void KeepFirstAnswers() { KeepWorldState("first-answers", &Save, &Load); }

bool AnswersAgain(int32_t keyId) {
  // The key-mode and PaPa play starts, the results of the key-mode, floor,
  // race, survival and PaPa plays, the versus entry (whose first
  // answer moved the player into the wait for an opponent: "taken already"
  // would tell a paid entry it was refused). And the purchases and
  // openings whose answer is what the player paid for: the goods, key
  // offers, roles and their levels, song levels, the PaPa mode, versus
  // score offers and exchanges, a floor pass, a box's prize, the wheel's
  // spin, the PaPa luck draw and a revive. "Taken already" would tell the
  // player nothing of what was bought, which floor the pass reached, which
  // prize the box, the wheel or the draw held, or that the play goes on.
  static const std::set<int32_t> kAgain = {107, 214, 310, 312, 320, 322, 326, 359, 385, 387,
                                           391, 409, 420, 434, 438, 454, 461, 463, 470, 486};
  return kAgain.count(keyId) != 0;
}

bool ResendFirstAnswer(Client& client, const MessageRecord& request) {
  if (!AnswersAgain(request.KeyId()) || request.head.word0 == 0) return false;
  auto player = Store().find(PlayerOf(request));
  if (player == Store().end()) return false;
  const std::string key = RequestKey(request);
  auto kept = std::find_if(player->second.begin(), player->second.end(), [&](const Kept& k) { return k.request == key; });
  if (kept == player->second.end()) return false;
  client.out.insert(client.out.end(), kept->frames.begin(), kept->frames.end());
  std::printf("localserver: request %s of %s sent again: its first answer again (%zu bytes), nothing changed\n",
              key.c_str(), player->first.c_str(), kept->frames.size());
  return true;
}

void BeginFirstAnswer(const Client& client, const MessageRecord& request) {
  Making& m = Now();
  m = Making{};
  if (!AnswersAgain(request.KeyId()) || request.head.word0 == 0) return;
  m.client = &client;
  m.player = PlayerOf(request);
  m.request = RequestKey(request);
}

void NoteAnswerFrame(const Client& client, const uint8_t* frame, size_t length) {
  Making& m = Now();
  if (m.client == &client) m.frames.insert(m.frames.end(), frame, frame + length);
}

void NoteAnswerResult(const Client& client, int32_t result) {
  Making& m = Now();
  if (m.client == &client && result != 0) m.refused = true;
}

void EndFirstAnswer() {
  Making& m = Now();
  // A refusal (no energy, reports missing) is no answer to keep: the same
  // request is answered afresh, and nothing of this one stays.
  if (m.client != nullptr && m.refused) RefuseAccountChanges();
  if (m.client != nullptr && !m.refused && !m.frames.empty()) {
    std::vector<Kept>& kept = Store()[m.player];
    std::erase_if(kept, [&](const Kept& k) { return k.request == m.request; });
    kept.push_back(Kept{m.request, std::move(m.frames)});
    if (kept.size() > kKeptPerPlayer) kept.erase(kept.begin(), kept.end() - kKeptPerPlayer);
  }
  m = Making{};
}

}  // namespace localserver
