/*
 * Exchanges framed messages with a push server over one socket and closes it when the exchange
 * ends. A caller makes a request object, calls connect() and then its send(), which builds a
 * message for Send() to frame and write. OnRead() gathers bytes into whole replies and passes each
 * to OnReply(), which either sends the second message of a two-step exchange or calls Finish().
 * HVPushRoute supplies the configuration, token store, database and server address of one of the
 * two copies, so the same request classes serve both.
 */
#include "sdk/push/hv_ruvo_connection.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/sock.h"
#include "sdk/push/hv_helper.h"
#include "sdk/push/hv_ruvo_messages.h"
#include "sdk/push/hv_wex_frame.h"

namespace {

constexpr int kDefaultPort = 8080;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// plain char can hold for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "host" or "host:port"; false for a port that is not a number in range.
bool SplitServer(const std::string& server, std::string* host, int* port) {
  // "push.test:9000" gives host "push.test" and port 9000; "push.test" alone keeps the whole text
  // as host and port 8080.
  const auto colon = server.rfind(':');
  *host = server.substr(0, colon);
  *port = kDefaultPort;
  if (colon == std::string::npos) return true;
  const std::string digits = server.substr(colon + 1);
  // The five-digit limit keeps std::stoi from overflowing: "99999" still converts and is then
  // refused by the range check, as is "0". "host:" fails here because no digits follow the colon.
  if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return false;
  *port = std::stoi(digits);
  return *port > 0 && *port <= 65535;
}

}  // namespace

std::string HVPushServerSetting() { return lb::AppInfo::StringOr("HVPushServer", "127.0.0.1"); }

// The address is a function, not a stored string, so every connect() reads the current setting
// although the route itself is built once.
const HVPushRoute& HVPushRoute::First() {
  static const HVPushRoute route{&HVCopy::First(), HVConfig::getInstance(), HVStore::getInstance(),
                                 HVSqlite::getInstance(), [] { return HVPushServerSetting(); }, false};
  return route;
}

const HVPushRoute& HVPushRoute::Second() {
  // This copy's address comes from its configuration at connect time. While none is set the text
  // is empty, which connect() reports as a missing address.
  static const HVPushRoute route{&HVCopy::Second(), HVMConfig::getInstance(), HVMStore::getInstance(),
                                 HVMSqlite::getInstance(),
                                 [] { return HVMConfig::getInstance()->REPORT_STAT_URL.value_or(""); }, true};
  return route;
}

HVRuvoConnection::~HVRuvoConnection() = default;

bool HVRuvoConnection::connect() {
  // The object holds a reference to itself so that it outlives the caller's pointer while the
  // socket is open; it must therefore already be owned by a shared_ptr, as Make() ensures. The
  // socket handlers hold weak references, leaving self_ as the one link to release, done below on
  // failure or in OnDisconnected().
  self_ = shared_from_this();
  std::weak_ptr<HVRuvoConnection> weak = self_;
  socket_ = lb::Sock::Make(
      [weak] {
        if (auto self = weak.lock()) self->gathered_.clear();
      },
      [weak](const std::vector<uint8_t>& bytes) {
        if (auto self = weak.lock()) self->OnRead(bytes);
      },
      [weak](const std::string& error) {
        if (auto self = weak.lock()) self->OnDisconnected(error);
      });
  socket_->SetTimeoutMs(kTimeoutMs);
  std::string host;
  int port = 0;
  std::string error;
  const std::string server = route_.server();
  bool ok = false;
  if (server.empty()) {
    error = "no push server address";
  } else if (!SplitServer(server, &host, &port)) {
    error = "bad push server address " + server;
  } else {
    ok = socket_->Connect(host, port, &error);
  }
  if (!ok) {
    LB_LOG("%s]socket get error: %s", Prefix().c_str(), error.c_str());
    finished_ = true;
    if (errorCallback) errorCallback();
    socket_.reset();
    self_.reset();
    return false;
  }
  return true;
}

// A single readTag_ labels the next reply, so one request may be outstanding at a time.
void HVRuvoConnection::Send(const HVWexObject& message, uint8_t cmd, int tag) {
  readTag_ = tag;
  // After a failed connect() the socket is gone and the error has been reported, so a send() that
  // follows does nothing.
  if (!socket_ || finished_) return;
  const auto body = message.toData();
  if (!body) {
    LB_LOG("%s error]command %d message did not encode", Prefix().c_str(), cmd);
    Finish(false);
    return;
  }
  socket_->Write(HVWex::toFullWexData(*body, cmd));
}

// A reply may arrive in pieces. For a 40-byte reply read as 10 and then 30 bytes, the first call
// returns early and the second handles it. A negative length ends the exchange as failed, and zero
// waits for more bytes.
void HVRuvoConnection::OnRead(const std::vector<uint8_t>& bytes) {
  if (finished_) return;
  gathered_.insert(gathered_.end(), bytes.begin(), bytes.end());
  const int64_t length = HVWex::ReplyLength(gathered_);
  if (length < 0) {
    Finish(false);
    return;
  }
  if (length == 0 || gathered_.size() < static_cast<size_t>(length)) return;
  std::vector<uint8_t> reply(gathered_.begin(), gathered_.begin() + length);
  // The reply is removed before OnReply() runs, and any bytes beyond it stay for the next read.
  gathered_.erase(gathered_.begin(), gathered_.begin() + length);
  OnReply(readTag_, HVWex::fromFullWexData(reply));
}

// The first outcome wins. finished_ is set before the callbacks and the disconnect, so a later
// Finish(false) from OnDisconnected() changes nothing.
void HVRuvoConnection::Finish(bool ok) {
  if (finished_) return;
  finished_ = true;
  failed_ = !ok;
  if (ok && successCallback) {
    successCallback();
  } else if (errorCallback) {
    errorCallback();
  }
  if (socket_) socket_->Disconnect();
}

void HVRuvoConnection::OnDisconnected(const std::string& error) {
  if (!error.empty()) LB_LOG("%s]socket ended: %s", Prefix().c_str(), error.c_str());
  LB_LOG("%s]Finished.", Prefix().c_str());
  // A peer that closes, or never answers, is a failure the caller hears of.
  Finish(false);
  socket_.reset();
  // Moving self_ into a local delays the possible destruction of this object until the function
  // returns.
  auto keep = std::move(self_);
}

// --- registration ----------------------------------------------------------

std::shared_ptr<HVRuvoRegister> HVRuvoRegister::Make(const HVPushRoute& route) {
  return std::shared_ptr<HVRuvoRegister>(new HVRuvoRegister(route));
}

void HVRuvoRegister::send(const std::string& token, uint32_t appId, const std::string& appkey,
                          const std::optional<std::string>& account) {
  auto* helper = HVHelper::getInstance();
  // Kept for OnReply(), which writes it into the stored record once the server has answered.
  Account = account;
  auto req = HVRuvoRegisterReq::object();
  req->wex_accessId = appId;
  req->wex_account = account;
  req->wex_token = token;
  // The digest covers the token followed directly by the app key: "ab12" and "K" are hashed as
  // "ab12K".
  req->wex_accessKey = helper->md5(token + appkey);
  req->wex_deviceType = 1;
  req->wex_deviceId = "";
  req->wex_appCert = "";
  req->wex_keyEncrypted = 1;
  req->wex_appVersion = helper->getAppVersion();
  req->wex_updateAutoTag = 2;
  auto mutableInfo = HVMutableInfo::object();
  auto wifi = helper->fetchSSIDInfo();
  mutableInfo->wex_ssid = Lower(wifi["SSID"]);
  mutableInfo->wex_bssid = Lower(wifi["BSSID"]);
  mutableInfo->wex_mac = HVHelper::getMacAddress();
  req->wex_mutableInfo = mutableInfo;
  if (route_.fewerFields) {
    req->wex_deviceInfo = nullptr;
    req->wex_reserved = std::nullopt;
  } else {
    auto deviceInfo = HVDeviceInfo::object();
    deviceInfo->wex_language = helper->getLanguage();
    req->wex_deviceInfo = deviceInfo;
    nlohmann::json reserved = nlohmann::json::object();
    auto* setting = HVSetting::getInstance();
    if (setting->Channel) reserved["ch"] = *setting->Channel;
    if (setting->GameServer) reserved["gs"] = *setting->GameServer;
    req->wex_reserved = helper->getJson(reserved);
  }
  Send(*req, 4, 0);
}

void HVRuvoRegister::OnReply(int, const std::optional<std::vector<uint8_t>>& body) {
  if (body) {
    // The record is the registration's proof, so it is kept whether or not
    // the caller asked to hear of the success.
    HVRegisterModel model;
    model.Account = Account;
    model.IsRegistered = 1;
    route_.sqlite->storeRegisterModel(model);
  }
  // The record is stored first, so a success callback already finds it in the database.
  Finish(body.has_value());
}

// --- two-step exchanges ----------------------------------------------------

void HVRuvoTwoStep::SendReconnect() {
  // The token is kept in token_ so that the second message can use the same one even if the store
  // changes meanwhile.
  token_ = route_.store->getLocalToken();
  auto req = HVRuvoReconnectReq::object();
  req->wex_token = token_;
  auto mutableInfo = HVMutableInfo::object();
  mutableInfo->wex_ssid = std::nullopt;
  mutableInfo->wex_bssid = std::nullopt;
  mutableInfo->wex_mac = std::nullopt;
  req->wex_mutableInfo = mutableInfo;
  req->wex_deviceType = 1;
  Send(*req, 6, 0);
}

// Tag 0 is the reconnect reply and tag 1 the reply to the second message, sent on the same socket.
// An absent or empty reconnect body still leads to the second step; for the second reply, having a
// body decides the outcome.
void HVRuvoTwoStep::OnReply(int tag, const std::optional<std::vector<uint8_t>>& body) {
  if (tag == 0) {
    // The reply's result does not matter, but a body that is not a reply
    // at all means the peer is not the push server.
    if (body && !body->empty() && !HVWexObject::fromData<HVRuvoReconnectRsp>(*body)) {
      LB_LOG("%s error]reconnect reply does not decode", Prefix().c_str());
      Finish(false);
      return;
    }
    sendSecond();
    return;
  }
  Finish(body.has_value());
}

std::shared_ptr<HVRuvoUnregister> HVRuvoUnregister::Make(const HVPushRoute& route) {
  return std::shared_ptr<HVRuvoUnregister>(new HVRuvoUnregister(route));
}

// The argument is ignored; the token comes from the store.
void HVRuvoUnregister::send(const std::optional<std::string>&) { SendReconnect(); }

void HVRuvoUnregister::sendSecond() {
  auto req = HVRuvoUnregisterReq::object();
  // A borrowed pointer into req, valid only while req lives.
  auto* appInfo = req->wex_unregInfo->wex_appInfo.get();
  appInfo->wex_accessId = route_.config->appId;
  appInfo->wex_accessKey =
      HVHelper::getInstance()->md5(token_.value_or("") + route_.config->appkey.value_or(""));
  appInfo->wex_appCert = "";
  appInfo->wex_keyEncrypted = 1;
  req->wex_unregInfo->wex_isUninstall = 1;
  req->wex_unregInfo->wex_timestamp = static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  req->wex_deviceType = 1;
  Send(*req, 5, 1);
}

std::shared_ptr<HVRuvoTokenTag> HVRuvoTokenTag::Make(const HVPushRoute& route) {
  return std::shared_ptr<HVRuvoTokenTag>(new HVRuvoTokenTag(route));
}

// The values wait in members because their message goes out only after the reconnect reply.
void HVRuvoTokenTag::send(const std::string& t, uint8_t f) {
  tag = t;
  flag = f;
  SendReconnect();
}

void HVRuvoTokenTag::sendSecond() {
  auto req = HVRuvoTokenTagReq::object();
  req->wex_accessId = route_.config->appId;
  req->wex_tag = tag;
  req->wex_flag = flag;
  Send(*req, 15, 1);
}

std::shared_ptr<HVRuvoPushClick> HVRuvoPushClick::Make(const HVPushRoute& route) {
  return std::shared_ptr<HVRuvoPushClick>(new HVRuvoPushClick(route));
}

void HVRuvoPushClick::send(uint32_t t) {
  type = t;
  SendReconnect();
}

// Only the type comes through send(); the broadcast id and timestamp are read from members here,
// so they must be set before the reconnect reply arrives.
void HVRuvoPushClick::sendSecond() {
  auto req = HVRuvoPushClickReq::object();
  auto report = HVRuvoClickClientReport::object();
  report->wex_msgId = 0;
  report->wex_accessId = route_.config->appId;
  report->wex_broadcastId = bid;
  report->wex_timestamp = ts;
  report->wex_type = type;
  req->wex_msgClickList = std::vector<std::shared_ptr<HVRuvoClickClientReport>>{report};
  Send(*req, 16, 1);
}
