/*
 * Plays the NR app inside the game's process: it publishes a version on a pasteboard, reads the
 * messages the game leaves and answers them. OnOpen() takes only the app id from the URL and
 * queues it; BeforeFrame() calls Read(), which takes that app's message off the data board and
 * passes it to Answer(). Depending on command and mode, the answer goes through PutAnswer() to the
 * board, or straight into the URL that opens the game. Authorisation codes come from codeSource_,
 * by default CodeFromServer(). The system version decides which board carries the messages.
 */
#include "devapps/nr_app.h"

#include <cstdlib>

#include "devapps/form_post.h"
#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/pasteboard.h"
#include "platform/property_list.h"
#include "platform/url_router.h"

namespace devapps {
namespace {

using nlohmann::json;

constexpr const char* kType = "content";
constexpr size_t kMaxAppIdBytes = 64;
constexpr size_t kMaxCodeBytes = 256;

// An app id is one URL scheme: letters and digits.
bool IsAppId(const std::string& id) {
  // The id becomes the scheme of the URL that opens the game and the key of its entry on the
  // board, so nothing but 1 to 64 ASCII letters and digits gets through.
  if (id.empty() || id.size() > kMaxAppIdBytes) return false;
  for (char c : id) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The comparison is strict: 6.9 itself takes the older road, 7.0 the newer one.
bool NewerSystem() { return lb::AppInfo::SystemVersion() > 6.9; }

// Requests and answers both go through this choice, so the two sides meet on the same board. The
// named board is created when it does not exist and made persistent.
lb::Pasteboard* DataBoard(bool general) {
  if (general) return &lb::Pasteboard::General();
  lb::Pasteboard* board = lb::Pasteboard::Named("natter_data", true);
  if (board != nullptr && !board->persistent()) board->SetPersistent(true);
  return board;
}

std::string Text(const json& message, const char* key) {
  auto it = message.find(key);
  return it != message.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The handlers capture `this`, so the destructor has to unregister them.
NRStandInApp::NRStandInApp(Mode mode) : mode_(mode) {
  codeSource_ = [this](const std::string& appId, std::function<void(std::optional<std::string>)> done) {
    CodeFromServer(appId, std::move(done));
  };
  lb::UrlRouter::Register("palaver", [this](const std::string& url) { OnOpen(url); });
  lb::UrlRouter::Register("natter", [this](const std::string& url) { OnOpen(url); });
  lb::Pasteboard* info = lb::Pasteboard::Named(kInfoBoard, true);
  std::optional<std::vector<uint8_t>> bytes = lb::PropertyList::WriteBinary(json{{"version", kVersion}});
  // The conditions run from left to right: the board is made persistent before the version is
  // written, and any failure is only logged, leaving the app running.
  if (info == nullptr || !info->SetPersistent(true) || !bytes || !info->SetData(*bytes, kType))
    LB_LOG("NR app: could not publish its version on \"%s\"", kInfoBoard);
}

NRStandInApp::~NRStandInApp() {
  lb::UrlRouter::Register("palaver", nullptr);
  lb::UrlRouter::Register("natter", nullptr);
  lb::Pasteboard::Remove(kInfoBoard);
}

void NRStandInApp::OnOpen(const std::string& url) {
  static const std::string kApp = "palaver://app/";
  static const std::string kSendReq = "/sendreq/?";
  if (url.compare(0, kApp.size(), kApp) != 0) {
    LB_LOG("NR app: opened (%zu bytes), nothing to do", url.size());
    return;
  }
  const size_t slash = url.find('/', kApp.size());
  const std::string appId = url.substr(kApp.size(), slash == std::string::npos ? std::string::npos : slash - kApp.size());
  if (!IsAppId(appId)) {
    LB_LOG("NR app: opened for an app id that is none; ignored");
    return;
  }
  // The request itself lies on the board; the URL only says that one is waiting and whose it is.
  if (slash == std::string::npos || url.compare(slash, kSendReq.size(), kSendReq) != 0) {
    LB_LOG("NR app: opened by %s, nothing asked", appId.c_str());
    return;
  }
  // The game reads the answer only after it has yielded: read at the next
  // frame.
  pending_.push_back(appId);
}

void NRStandInApp::BeforeFrame() {
  std::vector<std::string> now;
  // Swapping empties the queue before any message is read, so openings that arrive meanwhile are
  // kept for the next frame.
  now.swap(pending_);
  for (const std::string& appId : now) Read(appId);
}

void NRStandInApp::Read(const std::string& appId) {
  Request request;
  request.appId = appId;
  request.general = NewerSystem();
  lb::Pasteboard* board = DataBoard(request.general);
  std::optional<std::vector<uint8_t>> data = board ? board->DataForType(kType) : std::nullopt;
  std::optional<json> all = data && !data->empty() ? lb::PropertyList::Read(*data) : std::nullopt;
  // The default iterator only fills the place when there is no dictionary. The checks on the next
  // line test for that first, so it is never compared with end().
  auto entry = all && all->is_object() ? all->find(appId) : json::iterator();
  if (!all || !all->is_object() || entry == all->end() || !entry->is_object()) {
    LB_LOG("NR app: no message of %s on %s", appId.c_str(), request.general ? "the general board" : "\"natter_data\"");
    return;
  }
  // The message is copied before the erase, which invalidates `entry`.
  request.message = *entry;
  // Only this app's entry is taken. Entries of other apps are written back, and when none remain
  // the value is emptied.
  all->erase(appId);
  if (all->empty()) {
    board->SetData({}, kType);
  } else if (std::optional<std::vector<uint8_t>> rest = lb::PropertyList::WriteBinary(*all)) {
    board->SetData(*rest, kType);
  }
  // On the older road the file lies on a board of its own, which is emptied after reading. On the
  // newer one it is inside the message as "fileData". Only its size is kept in fileBytes.
  if (!request.general) {
    lb::Pasteboard* files = lb::Pasteboard::Named("natter_file", false);
    if (std::optional<std::vector<uint8_t>> file = files ? files->DataForType(kType) : std::nullopt) {
      request.fileBytes = file->size();
      files->SetData({}, kType);
    }
  } else if (auto f = request.message.find("fileData"); f != request.message.end() && f->is_binary()) {
    request.fileBytes = f->get_binary().size();
  }
  const std::string command = Text(request.message, "command");
  // A missing command or one that is not a number becomes 0, which Answer() logs and leaves
  // unanswered.
  request.command = static_cast<uint32_t>(std::strtoul(command.c_str(), nullptr, 10));
  request.scope = Text(request.message, "scope");
  request.state = Text(request.message, "state");
  LB_LOG("NR app: read the request of %s from %s: command %u, sdkver %s, scope \"%s\", state of %zu bytes, "
         "file of %zu bytes",
         appId.c_str(), request.general ? "the general board" : "\"natter_data\"", request.command,
         Text(request.message, "sdkver").c_str(), request.scope.c_str(), request.state.size(), request.fileBytes);
  requests_.push_back(request);
  // Answer() gets a reference into requests_, so anything that must outlast the call has to be
  // copied from it, as the code callback does.
  Answer(requests_.back());
}

void NRStandInApp::PutAnswer(const std::string& appId, uint32_t command, int result) {
  const json message = {{"command", std::to_string(command)},
                        {"returnFromApp", "1"},
                        {"result", std::to_string(result)},
                        {"sdkver", kVersion}};
  const bool general = NewerSystem();
  lb::Pasteboard* board = DataBoard(general);
  // On the general board the new value holds this answer alone; on the named board it starts from
  // what is already there.
  json all = json::object();
  if (!general && board != nullptr) {
    // Other apps' entries stay on the shared board.
    std::optional<std::vector<uint8_t>> data = board->DataForType(kType);
    std::optional<json> present = data && !data->empty() ? lb::PropertyList::Read(*data) : std::nullopt;
    if (present && present->is_object()) all = *present;
  }
  all[appId] = message;
  std::optional<std::vector<uint8_t>> bytes = lb::PropertyList::WriteBinary(all);
  if (board == nullptr || !bytes || !board->SetData(*bytes, kType)) {
    LB_LOG("NR app: could not put its answer %u on the board", command);
    return;
  }
  LB_LOG("NR app: answered %s with command %u, result %d", appId.c_str(), command, result);
  lb::UrlRouter::PostIncoming(appId + "://");
}

void NRStandInApp::Answer(const Request& request) {
  const std::string& appId = request.appId;
  // Command 1030 is answered on the board only when the player cancels, as 2030 with -2. A refusal
  // or a code travels in the URL instead, together with the state.
  switch (request.command) {
    case 1030: {
      if (mode_ == Mode::kCancel) {
        PutAnswer(appId, 2030, -2);
        return;
      }
      // The state came from the game's message and is escaped, so that a '&' or '=' in it cannot
      // break up the query.
      const std::string state = "&state=" + EscapeFormValue(request.state);
      if (mode_ == Mode::kDeny) {
        LB_LOG("NR app: the player refused the authorisation of %s", appId.c_str());
        lb::UrlRouter::PostIncoming(appId + "://oauth?code=authdeny" + state);
        return;
      }
      // The code can arrive frames later, so the id and state are captured by value.
      codeSource_(appId, [appId, state](std::optional<std::string> code) {
        if (!code) {
          LB_LOG("NR app: no code for %s; answering without one", appId.c_str());
          lb::UrlRouter::PostIncoming(appId + "://oauth?" + state.substr(1));
          return;
        }
        LB_LOG("NR app: granted %s a code of %zu bytes", appId.c_str(), code->size());
        lb::UrlRouter::PostIncoming(appId + "://oauth?code=" + EscapeFormValue(*code) + state);
      });
      return;
    }
    case 1010:
    // Both commands get the reply 2020. Only the cancel mode makes the result -2; the deny mode
    // still answers 0.
    case 1020: PutAnswer(appId, 2020, mode_ == Mode::kCancel ? -2 : 0); return;
    default: LB_LOG("NR app: command %u is not answered", request.command); return;
  }
}

// [SECTION] codes from the local server

void NRStandInApp::CodeFromServer(const std::string& appId, std::function<void(std::optional<std::string>)> done) {
  const std::string origin = OriginOf(lb::AppInfo::StringOr("ORVIK_URL", ""));
  // One code request runs at a time. A second one, or a missing server address, gets its empty
  // result at once, before this method returns.
  if (post_.Busy() || origin.empty()) {
    LB_LOG("NR app: %s", post_.Busy() ? "a code is already being asked for" : "no server to ask for a code");
    done(std::nullopt);
    return;
  }
  post_.Start(origin + "/nr/oauth/code", "appid=" + EscapeFormValue(appId),
              [done = std::move(done)](bool ok, long status, const std::string& body, const std::string& error) {
                std::optional<std::string> code;
                if (ok && status == 200) {
                  // Malformed JSON does not throw here; it gives a value that is not an object,
                  // and the code stays unset.
                  const json answer = json::parse(body, nullptr, false);
                  if (answer.is_object() && answer.contains("code") && answer["code"].is_string()) {
                    const std::string c = answer["code"].get<std::string>();
                    // A code must have 1 to 256 bytes; outside that range it counts as none.
                    if (!c.empty() && c.size() <= kMaxCodeBytes) code = c;
                  }
                }
                if (!code) LB_LOG("NR app: the code server answered %ld%s%s", status, ok ? "" : ", ", error.c_str());
                if (done) done(code);
              });
}

}  // namespace devapps

namespace devapps {

// "old" also ends up as the granting mode: the older road is chosen by the system version in
// NewerSystem(), not by a mode of this app.
std::unique_ptr<StandInApp> MakeNRApp(const std::string& mode) {
  const NRStandInApp::Mode m = mode == "deny"     ? NRStandInApp::Mode::kDeny
                               : mode == "cancel" ? NRStandInApp::Mode::kCancel
                                                  : NRStandInApp::Mode::kGrant;
  return std::make_unique<NRStandInApp>(m);
}

}  // namespace devapps
