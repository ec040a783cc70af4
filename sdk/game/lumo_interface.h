// The Lumo adapter. Without a Lumo app or SDK on this system it keeps what
// does not need them: the wake-up reading of the base, the stored login,
// and the guest, permission and support checks of its shares; the login
// itself and the messages to the Lumo app are not built (logged).
#pragma once

#include "sdk/game/lq_interface.h"

class LumoInterface : public LQInterfaceImpl {
 public:
  LumoInterface();

  void doAuth(int permission) override;
  bool doHandleOpenURL(const std::string& url) override;
  void saveLoginInfo(LoginRet* ret) override;

  bool sendAppContent(int scene, const char* title, const char* desc, const char* url, const unsigned char* imgData,
                      int imgDataLen) override;
  bool sendPhotoContent(int scene, const char* mediaTagName, const unsigned char* imgData, int imgDataLen) override;
  bool sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                        const char* musicDataUrl, const char* imgUrl) override;
  bool sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                        const char* musicDataUrl, const unsigned char* imgData, int imgDataLen) override;
  bool sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                        const char* musicDataUrl, const unsigned char* imgData, int imgDataLen,
                        const char* mediaTagName, const char* messageExt) override;
  void bindGroup(const char* gameConsortium, const char* unionId, const char* zoneId,
                 const char* appDisplayName) override;
  void addFriend(const char* fopenid, const char* remark, const char* description, const char* subId) override;

  // True when the Lumo app is there and speaks the API; otherwise 1004 or
  // 1005 to the observer.
  bool checkLumoSupportOrNot();
};
