/*
 * Sends authorisation requests to the Lumo app over a pasteboard and a URL, and takes its answers
 * back the same way. authorizeWithPermission builds the request and openLumoWithCommand puts it on
 * a board and opens the app; the answering URL later enters at handleOpenURL, goes through
 * processMessage to the board, and a login reply ends in ReadLoginReply, which fills the login
 * object and then tells the delegate. These steps share one State, reached through S(). An app
 * must be registered first, since its scheme names the board type and marks replies as its own.
 * The authorisation state must be kStateLumoApp when a login reply arrives, and
 * authorizeWithPermission does not set it itself.
 */
#include "sdk/social1/open_api.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/pasteboard.h"
#include "platform/property_list.h"
#include "platform/url_router.h"
#include "sdk/social1/karvane_oauth.h"
#include "sdk/social1/lumo_policy.h"
#include "sdk/social1/rw_api_tool.h"
#include "sdk/social1/url_escape.h"
#include "platform/url_log.h"

namespace {

using Json = nlohmann::json;

// The login object and the delegates are held weakly, so each use takes get() and checks it for
// null. loginDelegate changes with each launched authorisation, while shareDelegate stays as
// registered.
struct State {
  std::string appScheme;
  std::optional<std::string> pasteboardName;
  KarvaneWeak<KarvaneOAuth> login;
  KarvaneWeak<KarvaneLoginDelegate> loginDelegate;
  KarvaneWeak<KarvaneSessionDelegate> shareDelegate;
  // A login delegate nobody else owns, held until its outcome.
  std::shared_ptr<KarvaneLoginDelegate> kept;
  int authorizeState = OpenApi::kStateIdle;
  std::function<int64_t()> clock;
};

// Never destroyed: login objects held by other singletons clear their
// registration here while the process ends.
State& S() {
  static State* state = new State;
  return *state;
}

// The parts of "scheme://host/path?query" the replies are read by.
struct UrlParts {
  std::string scheme, host;
  std::vector<std::string> pathComponents;  // "/" first when there is a path
  bool ok = false;

  static UrlParts Of(const std::string& url) {
    UrlParts p;
    const size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return p;
    p.scheme = url.substr(0, colon);
    const size_t end = url.find_first_of("?#", colon + 3);
    const std::string rest = url.substr(colon + 3, end == std::string::npos ? std::string::npos : end - colon - 3);
    const size_t slash = rest.find('/');
    p.host = rest.substr(0, slash);
    if (slash != std::string::npos) {
      p.pathComponents.push_back("/");
      size_t start = slash + 1;
      // start may equal the size after a trailing slash; substr then gives an empty piece instead
      // of throwing.
      while (start <= rest.size()) {
        const size_t next = rest.find('/', start);
        const std::string piece = rest.substr(start, next == std::string::npos ? std::string::npos : next - start);
        // Empty pieces are dropped, so "/x//0/" counts the same components as "/x/0".
        if (!piece.empty()) p.pathComponents.push_back(piece);
        if (next == std::string::npos) break;
        start = next + 1;
      }
    }
    p.ok = true;
    return p;
  }
};

// maxDigits is what keeps the conversions after this check from throwing on overflow: 9 digits fit
// the int of std::stoi and 18 digits fit the long long of std::stoll. A sign or a blank fails too.
bool AllDigits(const std::string& text, size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return false;
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}


// A board's bytes as a dictionary; none when they are not one.
std::optional<Json> Unarchive(const std::vector<uint8_t>& bytes, const char* where) {
  std::optional<Json> read = lb::PropertyList::Read(bytes);
  if (!read || !read->is_object()) {
    LB_LOG("OpenApi: the dictionary on %s does not unarchive (%zu bytes)", where, bytes.size());
    return std::nullopt;
  }
  return read;
}

// Other apps' types on the general board stay.
void ClearType(lb::Pasteboard& board, const std::string& type) {
  std::vector<lb::Pasteboard::Item> items = board.Items();
  for (lb::Pasteboard::Item& item : items) item.erase(type);
  // An item that held nothing but this type is now empty and is removed, so no blank item is
  // written back.
  items.erase(std::remove_if(items.begin(), items.end(), [](const lb::Pasteboard::Item& i) { return i.empty(); }),
              items.end());
  board.SetItems(std::move(items));
}

// Takes the kept delegate out before an outcome is delivered: the call may
// start another authorisation, and the delegate must outlive its own call.
std::shared_ptr<KarvaneLoginDelegate> TakeKept() { return std::move(S().kept); }

// The lifetime of a reply's token; none when "expires_in" is negative or
// not a number.
std::optional<int64_t> ExpiryOf(const Json& dictionary) {
  // Returns a moment, not a duration: with now at 1000, "3600" or 3600 gives 4600. A missing key
  // gives the default lifetime from now, and zero means the token does not expire.
  auto it = dictionary.find("expires_in");
  const int64_t now = OpenApi::Now();
  if (it == dictionary.end()) return now + OpenApi::kDefaultLifetimeSeconds;
  int64_t seconds = 0;
  if (it->is_number_integer()) {
    seconds = it->get<int64_t>();
  } else if (it->is_string() && AllDigits(it->get_ref<const std::string&>(), 18)) {
    seconds = std::stoll(it->get_ref<const std::string&>());
  } else {
    return std::nullopt;
  }
  if (seconds < 0) return std::nullopt;
  // The limit is compared by subtracting now, because adding now to a huge lifetime first could
  // overflow.
  if (seconds == 0 || seconds >= OpenApi::kDistantFuture - now) return OpenApi::kDistantFuture;
  return now + seconds;
}

// Why a login reply cannot be taken as it stands; empty when it can.
std::string FaultOf(const Json& dictionary, size_t archiveBytes) {
  // The archive size comes from the caller, as the dictionary no longer knows it. A missing key is
  // not a fault here: the cancelled reply that processMessage makes up holds a single text and
  // passes.
  if (archiveBytes > OpenApi::kMaxReplyBytes) return "over " + std::to_string(OpenApi::kMaxReplyBytes) + " bytes";
  for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
    if (it.key() == "expires_in" && it->is_number_integer()) continue;
    if (!it->is_string()) return "the value of \"" + it.key() + "\" is not a text";
  }
  if (!ExpiryOf(dictionary)) return "\"expires_in\" is not a lifetime";
  return "";
}

// A missing key and a value that is not a text both read as empty, so callers need one test for
// either.
std::string TextOf(const Json& dictionary, const char* key) {
  auto it = dictionary.find(key);
  return it != dictionary.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void TellNotLoggedIn(bool cancelled) {
  // Emptying the slot first lets the callback store a new kept delegate without destroying the one
  // that is running. The local holds it until this function returns.
  std::shared_ptr<KarvaneLoginDelegate> kept = TakeKept();
  if (KarvaneLoginDelegate* d = S().loginDelegate.get()) d->karvaneDidNotLogin(cancelled);
}

// Command 0: the Lumo app's answer to an authorisation. The reply must be
// whole before anything of it is stored.
void ReadLoginReply(std::optional<Json> dictionary, size_t archiveBytes) {
  KarvaneOAuth* login = S().login.get();
  if (!dictionary || login == nullptr) {
    if (!dictionary) TellNotLoggedIn(false);
    return;
  }
  const std::string fault = FaultOf(*dictionary, archiveBytes);
  if (!fault.empty()) {
    LB_LOG("OpenApi::processMessage: a login reply refused: %s; nothing stored", fault.c_str());
    TellNotLoggedIn(false);
    return;
  }
  // Tested before the tokens, since a cancelled reply need not carry any. Only the exact text
  // "YES" counts.
  if (TextOf(*dictionary, "user_cancelled") == "YES") {
    LB_LOG("OpenApi::processMessage: the player cancelled the login in the Lumo app");
    TellNotLoggedIn(true);
    return;
  }
  // A copy to take apart: the known keys are read and then erased, and what remains becomes the
  // login object's pass data.
  Json rest = *dictionary;
  const std::string openId = TextOf(rest, "openid");
  const std::string token = TextOf(rest, "access_token");
  if (openId.empty() || token.empty()) {
    LB_LOG("OpenApi::processMessage: a login reply without %s; nothing stored",
           openId.empty() ? "an open id" : "an access token");
    TellNotLoggedIn(false);
    return;
  }
  // FaultOf has already found this lifetime valid, and that verdict does not depend on the clock,
  // so the optional holds a value.
  const int64_t expiry = *ExpiryOf(rest);
  const std::string encryToken = TextOf(rest, "encrytoken");
  // Remembers presence apart from content: a reply without "pay_token" leaves the login object's
  // pay token as it was, whereas a missing "encrytoken" is stored as empty.
  const bool hasPayToken = rest.contains("pay_token");
  const std::string payToken = TextOf(rest, "pay_token");
  for (const char* key : {"openid", "access_token", "expires_in", "encrytoken", "pay_token", "user_cancelled"})
    rest.erase(key);
  // From here on nothing can refuse the reply. The setters run before the delegate is told, so
  // karvaneDidLogin finds the new values in place.
  login->setOpenId(openId);
  login->setAccessToken(token);
  login->setExpirationDate(expiry);
  login->setEncryToken(encryToken);
  if (hasPayToken) login->setPayToken(payToken);
  login->setPassData(std::move(rest));
  LB_LOG("OpenApi::processMessage: logged in as %s: access token %zu bytes, pay token %zu bytes, encrypted token "
         "%zu bytes, expires at %lld",
         openId.c_str(), token.size(), payToken.size(), encryToken.size(), static_cast<long long>(expiry));
  std::shared_ptr<KarvaneLoginDelegate> kept = TakeKept();
  if (KarvaneLoginDelegate* d = S().loginDelegate.get()) d->karvaneDidLogin();
}

}  // namespace

// [SECTION] OpenApi

bool OpenApi::registerApp(const std::string& appId) {
  // For the id "123" the scheme is "karvane123". openLumoWithCommand refuses to launch unless the
  // application's information file declares it.
  S().appScheme = kSchemePrefix + appId;
  return true;
}

// One object serves both roles at first; a later authorisation replaces the login delegate alone.
bool OpenApi::registerApp(const std::string& appId, KarvaneSessionDelegate* delegate, KarvaneOAuth* login) {
  S().login = login;
  S().loginDelegate = delegate;
  S().shareDelegate = delegate;
  return registerApp(appId);
}

// The app scheme, the last board name and the authorisation state survive this call.
void OpenApi::clearParam() {
  S().login.reset();
  S().loginDelegate.reset();
  S().shareDelegate.reset();
  // Moved to a local so that the slot is already empty when the delegate is destroyed at the end
  // of the function.
  std::shared_ptr<KarvaneLoginDelegate> kept = TakeKept();
}

KarvaneOAuth* OpenApi::registeredLogin() { return S().login.get(); }

void OpenApi::setKarvaneAuthorizeState(int state) { S().authorizeState = state; }
int OpenApi::karvaneAuhorizeState() { return S().authorizeState; }

// The probes run from the highest level down and the first match wins, so an app that answers both
// the V3 and the V2 scheme reports 4. Zero means that none of them can be opened. New entries must
// keep the descending order.
int OpenApi::lumoVersion() {
  static const struct {
    const char* probe;
    int level;
  } kProbes[] = {{"nodloginmlumo2://fwapp", 5},
                 {"mlumoopensdkapiV3://fwapp", 4},
                 {"mlumowpa://fwapp", 3},
                 {"mlumoopensdkapiV2://fwapp", 2},
                 {"mlumoOpensdkSSoLogin://SSoLogin", 1}};
  for (const auto& p : kProbes)
    if (canParseURL(p.probe)) return p.level;
  return 0;
}

int OpenApi::fenwickVersion() {
  if (canParseURL("mfenwickopensdkapi://fwapp")) return 2;
  if (canParseURL("mfenwickopensdk://fwapp")) return 1;
  return 0;
}

bool OpenApi::isFenwickInstalled() {
  return canParseURL("mfenwickopensdk://fwapp") || canParseURL("mfenwickopensdkapi://fwapp");
}

// Besides telling what the app supports, this picks the road of the request: openLumoWithCommand
// uses the general board when it is true and a named board otherwise.
bool OpenApi::isSupportGeneralPastboard() { return canParseURL("mlumoopensdkapiV2://"); }

bool OpenApi::canParseURL(const std::string& url) { return lb::UrlRouter::CanOpen(url); }

// False means that nothing was launched and no outcome will follow; the delegate is not called and
// `keep` is let go. True means only that the app was opened.
bool OpenApi::authorizeWithPermission(const std::vector<std::string>& permissions, KarvaneLoginDelegate* delegate,
                                      bool, std::shared_ptr<KarvaneLoginDelegate> keep) {
  if (lumoVersion() == 0) return false;
  // From system 7.0 on a launch needs the general board, so the named board serves older systems
  // here.
  if (lb::AppInfo::SystemVersion() >= 7.0 && !isSupportGeneralPastboard()) return false;
  const std::string scope = lumourl::JoinScope(permissions);
  const std::string displayName = lb::AppInfo::StringOr("CFBundleDisplayName", "");
  KarvaneOAuth* login = S().login.get();
  if (login == nullptr) return false;
  if (login->appId().empty() || displayName.empty()) {
    LB_LOG("SDK错误 拉起Lumo登录错误,请重新尝试登录");
    return false;
  }
  const Json request = {{"scope", scope},
                        {"app_id", login->appId()},
                        {"client_id", login->appId()},
                        {"app_name", displayName},
                        {"response_type", "token"}};
  if (!openLumoWithCommand(0, "", request)) return false;
  // Recorded after a successful launch, so a failed attempt leaves the delegate of an earlier one
  // registered. Storing `keep` also releases any delegate kept before.
  S().loginDelegate = delegate;
  S().kept = std::move(keep);
  return true;
}

bool OpenApi::openLumoWithCommand(int command, const std::string&, const Json& data) {
  if (lumoVersion() == 0 || command != 0) return false;
  // The app answers by opening this scheme, so without the declaration the reply could not find
  // its way back.
  if (!RwApiTool::isRegistSchemeInfoPlistFile(S().appScheme)) {
    LB_LOG("OpenApi::openLumoWithCommand: the information file does not declare \"%s\"", S().appScheme.c_str());
    return false;
  }
  const bool general = isSupportGeneralPastboard();
  const std::string board = general ? saveDictionaryByGeneralPastboard(data) : saveDictionary(data, nullptr);
  if (board.empty()) return false;
  // For the scheme "karvane123" on the general board the path parts are "karvane123" and
  // "com.karvane.karvane123" before escaping, with "generalpastboard=1" as the query. On a named
  // board the second part is the board's name and the flag is 0.
  const std::string url = std::string(kSsoScheme) + "://" + kSsoHost + "/" + lumourl::EscapeLoose(S().appScheme) +
                          "/" + lumourl::EscapeLoose(board) + "?generalpastboard=" + (general ? "1" : "0");
  const bool opened = lb::UrlRouter::Open(url);
  LB_LOG("OpenApi::openLumoWithCommand: %s %s", opened ? "opened" : "could not open", lb::UrlForLog(url).c_str());
  return opened;
}

// A URL with the app scheme and the host "fwapp" is a reply of the Lumo app. Anything else goes to
// the registered login object, whose answer is returned as it is.
bool OpenApi::handleOpenURL(const std::string& url) {
  const UrlParts parts = UrlParts::Of(url);
  if (parts.ok && !S().appScheme.empty() && parts.scheme == S().appScheme && parts.host == kReplyHost)
    return processMessage(url);
  if (KarvaneOAuth* login = S().login.get()) return login->handleOpenURL(url);
  return false;
}

// True means that the URL was consumed, not that it brought a usable answer. The checks run from
// cheap to costly, and the board is not touched until the command and the state are accepted.
bool OpenApi::processMessage(const std::string& url) {
  const UrlParts parts = UrlParts::Of(url);
  if (!parts.ok || S().appScheme.empty() || parts.scheme != S().appScheme) return false;
  LB_FAIL_IF(url.size() > kMaxUrlBytes, false, "OpenApi::processMessage: refused a reply of %zu bytes", url.size());
  if (parts.pathComponents.size() < 3) {
    KarvaneOAuth* login = S().login.get();
    return login != nullptr && login->handleOpenURL(url);
  }
  LB_FAIL_IF(parts.pathComponents.size() > 3, false, "OpenApi::processMessage: refused a reply of %zu path parts",
             parts.pathComponents.size());
  const std::string& commandText = parts.pathComponents[2];
  LB_FAIL_IF(!AllDigits(commandText, 9), false, "OpenApi::processMessage: refused a reply whose command is no number");
  const int command = std::stoi(commandText);
  const size_t q = url.find('?');
  if (q != std::string::npos) {
    // Counts before anything is parsed: 63 "&" make 64 pairs and pass, 64 make 65 and are refused.
    const size_t pairs = 1 + static_cast<size_t>(std::count(url.begin() + static_cast<long>(q), url.end(), '&'));
    LB_FAIL_IF(pairs > kMaxQueryPairs, false, "OpenApi::processMessage: refused a reply of %zu parameters", pairs);
  }
  LB_LOG("OpenApi::processMessage: a reply at %s", url.substr(0, q).c_str());
  if (command != 0 && command != 1) return true;
  if (command == 0 && S().authorizeState != kStateLumoApp) {
    LB_LOG("OpenApi::processMessage: a login reply that no authorisation awaits (state %d); refused",
           S().authorizeState);
    return false;
  }
  const std::map<std::string, std::string> query = dictionaryByParseUrlFromSeparator(url, "?");
  // Set back before the board is read and the delegate called. A second reply is then refused, and
  // a state set by the delegate for a new authorisation is not overwritten afterwards.
  if (command == 0) setKarvaneAuthorizeState(kStateIdle);

  // The board the request named: absent means nothing to read.
  std::optional<std::vector<uint8_t>> bytes;
  const char* where = "";
  auto flag = query.find("generalpastboard");
  const bool general = flag != query.end() && flag->second == "1";
  if (general) {
    const std::string type = kGeneralTypePrefix + S().appScheme;
    S().pasteboardName = type;
    lb::Pasteboard& board = lb::Pasteboard::General();
    bytes = board.DataForType(type);
    // The data is already copied into `bytes`, so clearing the board loses nothing and the same
    // reply cannot be read twice.
    if (bytes) ClearType(board, type);
    if (bytes && bytes->empty()) bytes.reset();
    where = "the general board";
    if (!bytes) {
      LB_LOG("OpenApi::processMessage: nothing on the general board for command %d", command);
      return true;
    }
  } else {
    // The name comes from the state, not from the URL, so a reply cannot choose which board is
    // read.
    lb::Pasteboard* board = S().pasteboardName ? lb::Pasteboard::Named(*S().pasteboardName, false) : nullptr;
    if (board != nullptr) bytes = board->DataForType(kNamedBoardType);
    if (bytes && bytes->empty()) bytes.reset();
    where = "the named board";
  }

  // A share reply that is missing, too large or unreadable is dropped without a call to the
  // delegate.
  if (command == 1) {
    if (!bytes || bytes->size() > kMaxReplyBytes) return true;
    std::optional<Json> dictionary = Unarchive(*bytes, where);
    // The default iterator only gives both branches one type; the test below checks the dictionary
    // first and does not reach it.
    const auto data = dictionary ? dictionary->find("response_data") : Json::iterator();
    if (!dictionary || data == dictionary->end()) return true;
    // "response_data" is an archive inside the archive: its bytes are a property list of their
    // own, which initWithCoder reads.
    std::optional<std::vector<uint8_t>> archived = lb::PropertyList::BytesOf(*data);
    std::optional<APIResponse> response = archived ? APIResponse::initWithCoder(*archived) : std::nullopt;
    if (!response) return true;
    if (KarvaneSessionDelegate* d = S().shareDelegate.get()) d->sendStoryResponse(*response);
    return true;
  }

  if (!bytes) {
    // The named board has gone: the player never got as far as an answer.
    ReadLoginReply(Json{{"user_cancelled", "YES"}}, 0);
    return true;
  }
  // Checked before unarchiving, so an oversized reply is not parsed at all.
  if (bytes->size() > kMaxReplyBytes) {
    LB_LOG("OpenApi::processMessage: a login reply refused: over %zu bytes; nothing stored", kMaxReplyBytes);
    TellNotLoggedIn(false);
    return true;
  }
  ReadLoginReply(Unarchive(*bytes, where), bytes->size());
  return true;
}

// An empty string reports failure, whether the dictionary could not be written, the board could
// not be had or the data was not accepted.
std::string OpenApi::saveDictionary(const Json& dictionary, lb::Pasteboard* board) {
  std::optional<std::vector<uint8_t>> bytes = lb::PropertyList::WriteBinary(dictionary);
  if (!bytes) return "";
  if (board == nullptr) {
    // Unguessable, so that no other app can read the request by name.
    board = lb::Pasteboard::Named("com.karvane.pasteboard." + RwApiTool::random16Str(), true);
  }
  if (board == nullptr || !board->SetData(*bytes, kNamedBoardType)) return "";
  // processMessage looks for a reply on this board when the URL does not name the general one.
  S().pasteboardName = board->name();
  return board->name();
}

std::string OpenApi::saveDictionaryByGeneralPastboard(const Json& dictionary) {
  std::optional<std::vector<uint8_t>> bytes = lb::PropertyList::WriteBinary(dictionary);
  if (!bytes) return "";
  const std::string type = kGeneralTypePrefix + S().appScheme;
  if (!lb::Pasteboard::General().SetData(*bytes, type)) return "";
  S().pasteboardName = type;
  return type;
}

// Unlike the general-board reader, this leaves the data in place, so a second call can read it
// again.
std::optional<Json> OpenApi::getDictionaryFromPasteBoard(const std::string& name) {
  lb::Pasteboard* board = lb::Pasteboard::Named(name, false);
  if (board == nullptr) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = board->DataForType(kNamedBoardType);
  if (!bytes || bytes->empty() || bytes->size() > kMaxReplyBytes) return std::nullopt;
  return Unarchive(*bytes, "a named board");
}

std::optional<Json> OpenApi::getDictionaryFromGeneralPasteBoard(const std::string& type) {
  lb::Pasteboard& board = lb::Pasteboard::General();
  std::optional<std::vector<uint8_t>> bytes = board.DataForType(type);
  if (!bytes) return std::nullopt;
  // Cleared before the size is judged, so a refused archive does not stay on the board either.
  ClearType(board, type);
  if (bytes->empty() || bytes->size() > kMaxReplyBytes) return std::nullopt;
  return Unarchive(*bytes, "the general board");
}

std::map<std::string, std::string> OpenApi::dictionaryByParseUrlFromSeparator(const std::string& text,
                                                                              const std::string& separator) {
  return URLExtend::dictionaryByParseUrlFromSeparator(text, separator);
}

const std::string& OpenApi::appScheme() { return S().appScheme; }
const std::optional<std::string>& OpenApi::pasteboardName() { return S().pasteboardName; }

int64_t OpenApi::Now() {
  if (S().clock) return S().clock();
  return static_cast<int64_t>(std::time(nullptr));
}

void OpenApi::SetClockForTesting(std::function<int64_t()> clock) { S().clock = std::move(clock); }

void OpenApi::ResetForTesting() {
  // The test clock is carried over the reset; everything else, the kept delegate included, is
  // dropped.
  std::function<int64_t()> clock = std::move(S().clock);
  S() = State{};
  S().clock = std::move(clock);
}

// [SECTION] KarvaneIncrAuthLogic

KarvaneIncrAuthLogic::KarvaneIncrAuthLogic(KarvaneOAuth* login) : karvaneOAuth_(login) {}

// If the login object is gone, the outcome is dropped. The report is sent only when a report
// action was set.
void KarvaneIncrAuthLogic::karvaneDidLogin() {
  KarvaneOAuth* login = karvaneOAuth_.get();
  if (login == nullptr) return;
  if (reportAction_) RWDataReport::reportData(0, reportAction_, login->appId(), std::nullopt);
  login->karvaneDidUpdate(login);
}

// The login object's failure codes are 1 for a plain failure, 2 for a cancelled login and, from
// karvaneDidNotNetWork, 3 for a missing network.
void KarvaneIncrAuthLogic::karvaneDidNotLogin(bool cancelled) {
  if (KarvaneOAuth* login = karvaneOAuth_.get()) login->karvaneFailedUpdate(cancelled ? 2 : 1);
}

void KarvaneIncrAuthLogic::karvaneDidNotNetWork() {
  if (KarvaneOAuth* login = karvaneOAuth_.get()) login->karvaneFailedUpdate(3);
}
