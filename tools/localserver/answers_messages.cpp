// Messages between players: the tab list (137 -> 138; the PaPa kind's
// overview is answered from papa.txt), the pages of a tab (135 -> 136) and
// the new-message count sent after login (139), from DATA/messages.txt.
#include <algorithm>
#include <cstdio>

#include "net/protocol/bodies_116_160.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// The kind stays beside the entry because the client's page carries it once for the whole answer;
// AnswerPage picks messages by it.
struct Message {
  uint8_t kind = 0;
  MsgBoxEntryInfo entry;
};

// Filled once by LoadMessages and only read afterwards. The list mixes all kinds in file order,
// and unread is the file's own number, not a sum of the tabs' counts.
struct Messages {
  std::vector<MsgBoxTabInfo> tabs;
  std::vector<Message> list;
  uint16_t unread = 0;
};

Messages& Data() {
  static Messages data;
  return data;
}

// Copies a text into a fixed field, cut to leave its terminator.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  // Room for the terminator comes off first: a field of 8 keeps at most 7 bytes and ends at index
  // 7.
  const size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.data(), n, field);
  field[n] = '\0';
}

bool LoadMessages(const std::string& path, Messages& out, bool* missing) {
  // The limit comes from the answer's own description, so the loader follows the message layout.
  const size_t maxTabs = proto::ListLimit(FetchMsgBoxResponse::Desc(), "tabs");
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        if (kind == "tab") {
          MsgBoxTabInfo t;
          std::string name;
          // The name is read with >>, so it is one word and ends at the first blank.
          if (!ReadNumber(s, t.kind) || !ReadNumber(s, t.count) || !(s >> name))
            return Refuse(why, "tab wants a kind, a new count and a name");
          // Checked while loading, because AnswerTabs copies the whole list into its answer
          // without a check of its own.
          if (out.tabs.size() >= maxTabs) return Refuse(why, "more tabs than the answer holds");
          Put(t.name, name);
          out.tabs.push_back(t);
          return true;
        }
        if (kind == "unread") return ReadNumber(s, out.unread) || Refuse(why, "unread wants a count");
        if (kind == "message") {
          Message m;
          std::string sender, text;
          if (!ReadNumber(s, m.kind) || !ReadNumber(s, m.entry.value4) || !ReadNumber(s, m.entry.flag5) ||
              !ReadNumber(s, m.entry.time) || !(s >> sender))
            return Refuse(why, "message wants a kind, a song id, a chart key, a time and a sender");
          // The text is the rest of the line, blanks included. A line that ends after the sender
          // is still taken, with an empty text.
          std::getline(s >> std::ws, text);
          Put(m.entry.senderName, sender);
          Put(m.entry.text, text);
          // Made from the sender's name: "Ann" gives "player-Ann".
          Put(m.entry.text6, "player-" + sender);
          // The list needs no limit here, since AnswerPage cuts each page to what its answer
          // holds.
          out.list.push_back(m);
          return true;
        }
        return Refuse(why, "unknown line");
      },
      missing);
}

void AnswerTabs(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchMsgBoxRequest>();
  // That handler takes over the whole request, so nothing may be replied here as well.
  if (ask != nullptr && ask->kind == kPaPaMessageKind) return AnswerPaPaMessageKinds(ctx, req);
  MessageRecord a = AnswerTo(req, 138);
  FetchMsgBoxResponse& r = a.SetBody<FetchMsgBoxResponse>();
  // Every tab goes out whatever kind was asked for; the kind is only echoed, or 0 when the request
  // has no body.
  r.tabs = Data().tabs;
  r.tabCount = static_cast<uint8_t>(r.tabs.size());
  r.kind = ask ? ask->kind : 0;
  Reply(ctx, a);
}

// A page of one kind: from the first index asked for, at most the count
// asked for and what the answer holds.
void AnswerPage(Context& ctx, const MessageRecord& req) {
  const FetchMsgBoxPageRequest* ask = req.Body<FetchMsgBoxPageRequest>();
  MessageRecord a = AnswerTo(req, 136);
  FetchMsgBoxPageResponse& r = a.SetBody<FetchMsgBoxPageResponse>();
  // A request without a readable body still gets its reply, just with no entries filled in.
  if (ask != nullptr) {
    r.kind = ask->kind;
    const size_t room = std::min<size_t>(ask->pageSize, proto::ListLimit(FetchMsgBoxPageResponse::Desc(), "entries"));
    size_t seen = 0;
    for (const Message& m : Data().list) {
      if (m.kind != ask->kind) continue;
      // seen is the message's index within its kind and must rise for each match, even once the
      // page is full, as it ends up as the total. With five messages of the kind, start 2 and page
      // size 2, indexes 2 and 3 are taken, index 4 is only counted, and the answer says 2 entries
      // of 5.
      if (seen++ >= ask->start && r.entries.size() < room) r.entries.push_back(m.entry);
    }
    r.total = static_cast<uint16_t>(seen);
    r.entryCount = static_cast<uint16_t>(r.entries.size());
  }
  Reply(ctx, a);
}

}  // namespace

void SendMessageCount(Context& ctx, const MessageRecord& login) {
  MessageRecord n = AnswerTo(login, 139);
  n.SetBody<MsgBoxCountNotify>().count = Data().unread;
  Send(ctx.client, n);
}

bool AddMessageAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  // A missing file is accepted and leaves the lists empty; a file that is there but cannot be read
  // as wanted makes the set-up fail.
  if (!LoadMessages(dataDir + "/messages.txt", Data(), &missing)) {
    if (!missing) return false;
    std::printf("localserver: no messages\n");
  }
  table.Add(137, &AnswerTabs);
  table.Add(135, &AnswerPage);
  return true;
}

}  // namespace localserver
