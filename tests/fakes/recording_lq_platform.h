// A recording double of the game SDK's facade: a stored login record the
// test sets, installed platform apps, and one line per call in a log. Its
// answers reach the observer only when the test delivers them, on the
// test's (main) thread, as the SDK's do.
#pragma once

#include <string>
#include <vector>

#include "sdk/game/lq_platform.h"

namespace lbtest {

// Stands in for the SDK facade by installing itself as the LQPlatform instance on construction and
// setting that instance to null on destruction. Calls go into a list as text and nothing answers
// by itself: after a login line appears, the test calls DeliverLogin to pass a result to the
// observer. The stored record is what the test assigned until LQLogout empties it. Keep one alive
// at a time, and create it before the code that asks for the instance.
class RecordingLQPlatform : public LQPlatform {
 public:
  RecordingLQPlatform() { LQPlatform::SetInstanceForTesting(this); }
  ~RecordingLQPlatform() override { LQPlatform::SetInstanceForTesting(nullptr); }

  void LQSetObserver(LQPlatformObserver* o) override { observer = o; }
  LQPlatformObserver* LQGetObserver() override { return observer; }
  // Both flags are written as digits side by side: true and false give "EnableCrashReport 10".
  void LQEnableCrashReport(bool a, bool b) override {
    calls.push_back(std::string("EnableCrashReport ") + (a ? "1" : "0") + (b ? "1" : "0"));
  }
  void LQSetLogDisenabled(bool d) override { calls.push_back(std::string("SetLogDisenabled ") + (d ? "1" : "0")); }
  // Copies the whole record out and returns its platform, so the two answers agree. No line is
  // logged.
  int LQGetLoginRecord(LoginRet& ret) override {
    ret = record;
    return record.platform;
  }
  void LQLogin(int platform) override { calls.push_back("Login " + std::to_string(platform)); }
  void LQLoginWithLocalRecord() override { calls.push_back("LoginWithLocalRecord"); }
  void LQSetPermission(int mask) override { calls.push_back("SetPermission " + Hex(mask)); }
  int LQLogout() override {
    calls.push_back("Logout");
    // Forgets the stored login, so a later LQGetLoginRecord returns a default record. The observer
    // is not told.
    record = LoginRet{};
    return 1;
  }
  bool LQIsPlatformInstalled(int platform) override {
    calls.push_back("IsPlatformInstalled " + std::to_string(platform));
    // Platforms 1 and 2 follow their fields, 5 is installed in every case, and any other number is
    // not: 3 gives false.
    return platform == 1 ? nrInstalled : platform == 2 ? lumoInstalled : platform == 5;
  }
  void LQSendToPalaver(const char* title, const char* desc, const char* tag, const unsigned char*, int& len,
                       const char*) override {
    // Of the picture only the length is recorded. The three texts are joined directly and must not
    // be null.
    calls.push_back(std::string("SendToPalaver ") + title + "|" + desc + "|" + tag + "|" + std::to_string(len));
  }
  void LQSendToLumo(int& scene, const char* title, const char* desc, const char* url, const unsigned char*,
                    int& len) override {
    calls.push_back("SendToLumo " + std::to_string(scene) + "|" + title + "|" + desc + "|" + url + "|" +
                    std::to_string(len));
  }
  void LQSendToPalaverWithPhoto(int& scene, const char*, const unsigned char* data, int& len) override {
    calls.push_back("SendToPalaverWithPhoto " + std::to_string(scene));
    // Copies len bytes, so the picture can be checked after the caller has freed its buffer. The
    // next photo, sent to either app, replaces it.
    lastPicture.assign(data, data + len);
  }
  void LQSendToLumoWithPhoto(int& scene, const unsigned char* data, int& len) override {
    calls.push_back("SendToLumoWithPhoto " + std::to_string(scene));
    lastPicture.assign(data, data + len);
  }
  void LQRefreshNRToken() override { calls.push_back("RefreshNRToken"); }
  // A null url is logged as empty text, since joining a null pointer to a string is undefined.
  void LQOpenUrl(const char* url) override { calls.push_back(std::string("OpenUrl ") + (url ? url : "")); }
  void LQShowNotice(int type, const char* scene) override {
    calls.push_back("ShowNotice " + std::to_string(type) + " " + (scene ? scene : ""));
  }
  void LQResetGuestID() override { calls.push_back("ResetGuestID"); }

  // Calls the observer directly, before returning, and does nothing if none is set. It leaves
  // record alone: a test that wants the login stored as well must assign it.
  void DeliverLogin(LoginRet ret) {
    if (observer) observer->OnLoginNotify(ret);
  }

  // What the SDK holds.
  LoginRet record;
  bool nrInstalled = true;
  bool lumoInstalled = true;
  // Not owned; it must stay alive, or be reset through LQSetObserver, before DeliverLogin is
  // called.
  LQPlatformObserver* observer = nullptr;
  std::vector<std::string> calls;
  std::vector<unsigned char> lastPicture;

  static std::string Hex(int v) {
    char buf[16];
    // The cast makes negative values print as their bit pattern: 10 gives 0x0000000A and -1 gives
    // 0xFFFFFFFF. With the final null that is 11 characters, within the 16 of the buffer.
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v));
    return buf;
  }
};

// A stored record of `platform` with one token.
inline LoginRet StoredRecord(int platform, const std::string& openId, int tokenType = 0, int64_t expiration = 0) {
  LoginRet r;
  r.flag = 0;
  r.platform = platform;
  r.open_id = openId;
  // A tokenType of 0 means no token and leaves the list empty. Type 3 adds one token whose text is
  // "token-3".
  if (tokenType != 0) r.token.push_back(TokenRet{tokenType, "token-" + std::to_string(tokenType), expiration});
  return r;
}

}  // namespace lbtest
