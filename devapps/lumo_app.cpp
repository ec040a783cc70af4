/*
 * Plays the Lumo app inside the game's process: it takes opened URLs, answers logins and passes
 * other openings to the share taker. OnOpen() only queues a URL; BeforeFrame() empties the queue
 * and sends each one to ReadLogin() or OnOtherOpen(). A login request is taken off a pasteboard
 * and judged by mode_ and its app id; if it may be granted, tokenSource_ is asked, which by
 * default is TokenFromServer(). Reply() then puts a dictionary on the board the request came from
 * and opens the game's callback URL.
 */
#include "devapps/lumo_app.h"

#include <algorithm>
#include <cctype>

#include "devapps/form_post.h"
#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/pasteboard.h"
#include "platform/property_list.h"
#include "platform/url_router.h"

namespace devapps {
namespace {

using nlohmann::json;

constexpr const char* kNamedType = "fwappDataType";
constexpr const char* kSsoPrefix = "mlumoopensdkssologin://ssologin/";
constexpr size_t kMaxNameBytes = 128;
constexpr size_t kMaxRequestBytes = 64u << 10;
constexpr size_t kMaxTokenBytes = 512;

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Letters, digits and "._-": a scheme, an app id or a board's name.
bool IsName(const std::string& text) {
  if (text.empty() || text.size() > kMaxNameBytes) return false;
  return std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '.' || c == '_' || c == '-';
  });
}

// A missing key and a value that is not a string both read as empty, so callers need only check
// for emptiness.
std::string Text(const json& dictionary, const char* key) {
  auto it = dictionary.find(key);
  return it != dictionary.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The constructor registers this list and the destructor unregisters it, so both must get the same
// mode.
std::vector<std::string> LumoStandInApp::SchemesOf(Mode mode) {
  if (mode == Mode::kOld) return {"mlumoopensdkssologin"};
  return {"nodloginmlumo2", "mlumoopensdkapiv3", "mlumowpa", "mlumoopensdkapiv2", "mlumoopensdkssologin",
          "mlumo", "mlumoapi"};
}

// Of the modes, only kCancel changes how shares are answered; with kDeny a share still gets "0".
LumoStandInApp::LumoStandInApp(Mode mode) : mode_(mode), shares_(mode == Mode::kCancel) {
  // SetTokenSource() can replace this default.
  tokenSource_ = [this](const std::string& appId, const std::string& scope,
                        std::function<void(std::optional<Grant>)> done) {
    TokenFromServer(appId, scope, std::move(done));
  };
  for (const std::string& scheme : SchemesOf(mode_))
    lb::UrlRouter::Register(scheme, [this](const std::string& url) { OnOpen(url); });
}

LumoStandInApp::~LumoStandInApp() {
  for (const std::string& scheme : SchemesOf(mode_)) lb::UrlRouter::Register(scheme, nullptr);
}

void LumoStandInApp::OnOpen(const std::string& url) {
  // The game goes on until it yields: the app reads at the next frame.
  opened_.push_back(url);
}

void LumoStandInApp::BeforeFrame() {
  // The queue is swapped out first, so a URL that arrives while these are handled waits for the
  // next frame and cannot disturb the loop.
  std::vector<std::string> now;
  now.swap(opened_);
  for (const std::string& url : now) {
    // Only the prefix is compared in lower case. The URL itself is passed on unchanged, because
    // the scheme and board name behind the prefix keep their case.
    if (Lower(url.substr(0, std::string(kSsoPrefix).size())) == kSsoPrefix) {
      ReadLogin(url);
    } else {
      OnOtherOpen(url);
    }
  }
}

void LumoStandInApp::OnOtherOpen(const std::string& url) {
  if (shares_.Take(url)) return;
  LB_LOG("Lumo app: opened (%zu bytes), nothing to do", url.size());
}

void LumoStandInApp::ReadLogin(const std::string& url) {
  // <scheme>/<board>?generalpastboard=1|0
  const std::string rest = url.substr(std::string(kSsoPrefix).size());
  // For "karvane123/box?generalpastboard=1" the scheme is "karvane123", the board "box" and
  // general is true. Without a '?' the whole rest is the path; without a '/' the board stays empty
  // and the check below turns the URL away.
  const size_t q = rest.find('?');
  const std::string path = rest.substr(0, q);
  const std::string query = q == std::string::npos ? std::string() : rest.substr(q + 1);
  const size_t slash = path.find('/');
  LoginRequest request;
  request.scheme = path.substr(0, slash);
  request.board = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  request.general = query == "generalpastboard=1";
  // The query must be exactly one of the two forms, so an extra parameter also makes the address
  // unreadable. The scheme has to begin with "karvane" in lower case.
  if (!IsName(request.scheme) || request.scheme.compare(0, 7, "karvane") != 0 || !IsName(request.board) ||
      (!request.general && query != "generalpastboard=0")) {
    LB_LOG("Lumo app: opened at the login entry with an address it cannot read; ignored");
    return;
  }
  // Looking up the named board with false can give null, which is why the pointer is tested before
  // it is read.
  lb::Pasteboard* board = request.general ? &lb::Pasteboard::General() : lb::Pasteboard::Named(request.board, false);
  const std::string type = request.general ? request.board : kNamedType;
  std::optional<std::vector<uint8_t>> data = board != nullptr ? board->DataForType(type) : std::nullopt;
  // The size is checked before the parse: empty data or more than 65536 bytes counts as no
  // request.
  std::optional<json> dictionary =
      data && !data->empty() && data->size() <= kMaxRequestBytes ? lb::PropertyList::Read(*data) : std::nullopt;
  const char* where = request.general ? "the general board" : "a named board";
  if (!dictionary || !dictionary->is_object()) {
    LB_LOG("Lumo app: no login request of %s on %s", request.scheme.c_str(), where);
    return;
  }
  // Read once: the request leaves the board.
  if (request.general) {
    // The general board can hold items that are not part of this login. Only the request's type is
    // erased from each item, items left with nothing are dropped, and the others are put back.
    std::vector<lb::Pasteboard::Item> items = board->Items();
    for (lb::Pasteboard::Item& item : items) item.erase(type);
    items.erase(std::remove_if(items.begin(), items.end(), [](const lb::Pasteboard::Item& i) { return i.empty(); }),
                items.end());
    board->SetItems(std::move(items));
  } else {
    // An empty value under the type counts as no request in the check above.
    board->SetData({}, type);
  }
  request.dictionary = *dictionary;
  const std::string appId = Text(request.dictionary, "app_id");
  const std::string scope = Text(request.dictionary, "scope");
  LB_LOG("Lumo app: read the login request of %s from %s: app_id %s, client_id %s, app_name \"%s\", "
         "response_type %s, scope \"%s\"",
         request.scheme.c_str(), where, appId.c_str(), Text(request.dictionary, "client_id").c_str(),
         Text(request.dictionary, "app_name").c_str(), Text(request.dictionary, "response_type").c_str(),
         scope.c_str());
  // Recorded before the outcome is known, so cancelled and refused logins are listed too.
  loginRequests_.push_back(request);
  if (mode_ == Mode::kCancel) {
    LB_LOG("Lumo app: the player cancelled the login of %s", request.scheme.c_str());
    Reply(request, {{"user_cancelled", "YES"}});
    return;
  }
  // The scheme must belong to the app id in the dictionary: app_id "123" is granted only to
  // "karvane123". IsName() also refuses an empty id, which would otherwise match the bare scheme
  // "karvane". In the old mode a login passes here just as in the granting mode.
  if (mode_ == Mode::kDeny || request.scheme != "karvane" + appId || !IsName(appId)) {
    LB_LOG("Lumo app: the login of %s was refused", request.scheme.c_str());
    Reply(request, {{"user_cancelled", "NO"}});
    return;
  }
  // The request is captured by value, because the grant may arrive frames later, when ReadLogin()
  // has long returned.
  tokenSource_(appId, scope, [this, request](std::optional<Grant> grant) {
    if (!grant) {
      LB_LOG("Lumo app: no token for %s; answering without one", request.scheme.c_str());
      // A failed token request gives the game the same reply as a refusal.
      Reply(request, {{"user_cancelled", "NO"}});
      return;
    }
    LB_LOG("Lumo app: granted %s to %s: access token %zu bytes, pay token %zu bytes", request.scheme.c_str(),
           grant->openId.c_str(), grant->accessToken.size(), grant->payToken.size());
    Reply(request, {{"openid", grant->openId},
                    {"access_token", grant->accessToken},
                    {"expires_in", grant->expiresIn},
                    {"pay_token", grant->payToken},
                    {"encrytoken", grant->encryToken}});
  });
}

// Writes the reply to the board and type the request named, then opens the game. The order
// matters: the game is told to look only once the reply is in place, and if writing fails it is
// not opened at all.
void LumoStandInApp::Reply(const LoginRequest& request, const json& reply) {
  std::optional<std::vector<uint8_t>> bytes = lb::PropertyList::WriteBinary(reply);
  lb::Pasteboard* board = request.general ? &lb::Pasteboard::General() : lb::Pasteboard::Named(request.board, true);
  const std::string type = request.general ? request.board : kNamedType;
  if (!bytes || board == nullptr || !board->SetData(*bytes, type)) {
    LB_LOG("Lumo app: could not leave its reply for %s", request.scheme.c_str());
    return;
  }
  lb::UrlRouter::PostIncoming(request.scheme + "://fwapp/lumo/0?generalpastboard=" + (request.general ? "1" : "0"));
}

// [SECTION] tokens from the local server

void LumoStandInApp::TokenFromServer(const std::string& appId, const std::string& scope,
                                     std::function<void(std::optional<Grant>)> done) {
  // Only the origin of the configured address is used; its path is dropped and the endpoint's own
  // path added.
  const std::string origin = OriginOf(lb::AppInfo::StringOr("LumoOpenApiURL", ""));
  // post_ carries one transfer at a time, so a second login during a running one gets no token. In
  // both cases `done` runs before this method returns.
  if (post_.Busy() || origin.empty()) {
    LB_LOG("Lumo app: %s", post_.Busy() ? "a token is already being asked for" : "no server to ask for a token");
    done(std::nullopt);
    return;
  }
  post_.Start(origin + "/lumo/sso/authorize", "app_id=" + EscapeFormValue(appId) + "&scope=" + EscapeFormValue(scope),
              [done = std::move(done)](bool ok, long status, const std::string& body, const std::string& error) {
                std::optional<Grant> grant;
                if (ok && status == 200) {
                  // With exceptions switched off, malformed JSON gives a discarded value, which is
                  // not an object and so leads to no grant.
                  const json answer = json::parse(body, nullptr, false);
                  if (answer.is_object()) {
                    Grant g{Text(answer, "openid"), Text(answer, "access_token"), Text(answer, "pay_token"),
                            Text(answer, "encrytoken"), Text(answer, "expires_in")};
                    // The open id and access token are required, while the pay token and
                    // encrytoken may be empty. Each is limited to 512 bytes. The lifetime must
                    // arrive as a JSON string such as "3600"; a JSON number reads as empty through
                    // Text() and fails IsName().
                    const bool sane = !g.openId.empty() && !g.accessToken.empty() &&
                                      g.openId.size() <= kMaxTokenBytes && g.accessToken.size() <= kMaxTokenBytes &&
                                      g.payToken.size() <= kMaxTokenBytes && g.encryToken.size() <= kMaxTokenBytes &&
                                      IsName(g.expiresIn);
                    if (sane) grant = g;
                  }
                }
                if (!grant)
                  LB_LOG("Lumo app: the token server answered %ld%s%s", status, ok ? "" : ", ", error.c_str());
                if (done) done(grant);
              });
}

}  // namespace devapps

namespace devapps {

// The empty mode, like any name not listed here, gives the granting app.
std::unique_ptr<StandInApp> MakeLumoApp(const std::string& mode) {
  const LumoStandInApp::Mode m = mode == "deny"     ? LumoStandInApp::Mode::kDeny
                                 : mode == "cancel" ? LumoStandInApp::Mode::kCancel
                                 : mode == "old"    ? LumoStandInApp::Mode::kOld
                                                    : LumoStandInApp::Mode::kGrant;
  return std::make_unique<LumoStandInApp>(m);
}

}  // namespace devapps
