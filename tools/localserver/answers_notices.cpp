// The operator's notices: the notice list (1501 -> 1502). Without
// --notices the list is empty, so every road logs in at once; with
// --notices FILE it carries FILE's notices (assets/server/notices.txt says
// how they are written), at most five. `--answer 1501=CODE` answers an
// error instead.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr size_t kMaxNotices = 5;
// Stands for this server's HTTP address in a notice's texts.
constexpr const char kHttpMark[] = "{http}";

struct NoticeData {
  std::string file;  // --notices
  std::vector<PostInfo> posts;
};

NoticeData& Data() {
  static NoticeData data;
  return data;
}

// The rest of the line, without the blank that follows the line's kind.
std::string Rest(std::istringstream& s) {
  std::string text;
  std::getline(s, text);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

template <size_t N>
bool SetText(char (&field)[N], const std::string& text) {
  if (text.size() >= N) return false;
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size());
  return true;
}

bool LoadNotices(const std::string& path, std::vector<PostInfo>& out) {
  return ReadDataFile(path, [&](const std::string& kind, std::istringstream& s, std::string& why) {
    if (kind == "notice") {
      if (out.size() >= kMaxNotices) return Refuse(why, "more notices than the answer holds (5)");
      PostInfo p;
      if (!ReadNumber(s, p.value1) || !ReadNumber(s, p.value2) || !ReadNumber(s, p.flag1) || !ReadNumber(s, p.flag2) ||
          !ReadNumber(s, p.flag3) || !ReadNumber(s, p.flag4) || !ReadNumber(s, p.flag5))
        return Refuse(why, "notice wants id, value, state, race flag, display mode, order and content kind");
      out.push_back(p);
      return true;
    }
    if (out.empty()) return Refuse(why, "a notice's text before any notice line");
    PostInfo& p = out.back();
    const std::string text = Rest(s);
    if (kind == "title") return SetText(p.title, text) || Refuse(why, "a title is at most 63 bytes");
    if (kind == "content") return SetText(p.picUrl, text) || Refuse(why, "a content is at most 511 bytes");
    if (kind == "link") return SetText(p.link, text) || Refuse(why, "a link is at most 511 bytes");
    return Refuse(why, "unknown line");
  });
}

// The texts with this server's HTTP address in place of the mark.
template <size_t N>
void FillAddress(char (&field)[N]) {
  std::string text(field, strnlen(field, N));
  const size_t at = text.find(kHttpMark);
  if (at == std::string::npos) return;
  text.replace(at, std::strlen(kHttpMark), "http://127.0.0.1:" + std::to_string(ServedHttpPort()));
  if (!SetText(field, text)) std::printf("localserver: a notice text is too long with the address filled in\n");
}

void AnswerNoticeList(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, MsgId::kYARNFetchPostResponse);
  YARN_FetchPostResponse& r = a.SetBody<YARN_FetchPostResponse>();
  r.result = 0;
  r.posts = Data().posts;
  for (PostInfo& p : r.posts) {
    FillAddress(p.picUrl);
    FillAddress(p.link);
  }
  r.postCount = static_cast<uint8_t>(r.posts.size());
  Reply(ctx, a);
}

}  // namespace

void SetNoticesFile(const std::string& path) { Data().file = path; }

bool AddNoticeAnswers(AnswerTable& table, const std::string&) {
  Data().posts.clear();
  if (!Data().file.empty()) {
    if (!LoadNotices(Data().file, Data().posts)) return false;
    std::printf("localserver: %zu notices from %s\n", Data().posts.size(), Data().file.c_str());
  }
  table.Add(MsgId::kYARNFetchPostRequest, &AnswerNoticeList);
  return true;
}

}  // namespace localserver
