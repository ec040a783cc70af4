// The NR adapter. Without an NR app or SDK on this system it keeps what
// does not need them: the stored login, the code hand-over to the SDK
// server, and the guest, permission and support checks of its shares; an
// authorisation answers that the NR app is not installed.
#pragma once

#include "sdk/game/lq_interface.h"

class NRInterface : public LQInterfaceImpl {
 public:
  NRInterface();

  void doAuth(int permission) override;
  bool doHandleOpenURL(const std::string& url) override;
  void saveLoginInfo(LoginRet* ret) override;

  bool sendAppContent(int scene, const char* title, const char* desc, const char* url, const char* mediaTagName,
                      const unsigned char* imgData, int imgDataLen, const char* messageExt) override;
  bool sendShareUrlContent(int scene, const char* title, const char* desc, const char* url, const char* mediaTagName,
                           const unsigned char* imgData, int imgDataLen, const char* messageExt) override;
  bool sendPhotoContent(int scene, const char* mediaTagName, const unsigned char* imgData, int imgDataLen,
                        const char* messageExt, const char* messageAction) override;
  bool sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                        const char* musicDataUrl, const unsigned char* imgData, int imgDataLen,
                        const char* mediaTagName, const char* messageExt) override;

  // True when the NR app is there and speaks the API; otherwise 2000 or
  // 2001 to the observer.
  bool checkNrSupportOrNot();

  // The last URL handed over, for the NR app's requests.
  std::string openUrl;
};
