/*
 * Sits between the game and the SDK facade LQPlatform, as one object made on first use that owns
 * the observer registered there. Logins, shares and token renewal go by the SDK's stored login
 * record, whose platform number picks the path; their results come back at the observer. Shares
 * take their tags and links from ShareLog and their picture from a bundled file or a cropped
 * screenshot. The observer also holds the NR token's expiry, which a logout clears and the renewal
 * check reads.
 */
#include "shell/my_lq.h"

#include <ctime>

#include "app/game.h"
#include "core/game_services.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/app_info.h"
#include "platform/frame_driver.h"
#include "platform/jpeg_writer.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "sdk/game/lq_platform.h"
#include "social/share_log.h"

namespace {
MyLQ* gInstance = nullptr;

std::string ReadBundleFile(const std::string& name) {
  // With no bundle directory the bare name is used, relative to the working directory.
  std::string path = lb::BundleDir().empty() ? name : lb::BundleDir() + "/" + name;
  std::string bytes;
  lb::ReadWholeFile(path, &bytes);
  return bytes;
}

}  // namespace

const char* const MyLQ::kDefaultInvite = "快和我一起来玩卡登佐吧，你就是最炫最酷的音乐达人！";

MyLQ* MyLQ::Instance() {
  if (gInstance == nullptr) {
    const int64_t from = lb::MonotonicMicros();
    gInstance = new MyLQ();
    gInstance->m_ImgScreenShot.reset();
    // gInstance is already set here, so a nested Instance() call during the two init steps gets
    // this object instead of making a second one.
    gInstance->InitData();
    gInstance->InitObserver();
    LB_LOG("MyLQ: the game SDK started in %lld ms", static_cast<long long>((lb::MonotonicMicros() - from) / 1000));
  }
  return gInstance;
}

void MyLQ::ResetForTesting() {
  if (gInstance != nullptr) {
    // Each slot is cleared only if it still holds this observer, so another one registered since
    // stays. This has to come before the delete, or the SDK would keep a dangling pointer.
    if (LQPlatform::GetInstance()->LQGetObserver() == gInstance->m_Observer) {
      LQPlatform::GetInstance()->LQSetObserver(nullptr);
    }
    if (LQPlatform::GetInstance()->LQGetADObserver() == gInstance->m_Observer) {
      LQPlatform::GetInstance()->LQSetADObserver(nullptr);
    }
    delete gInstance->m_Observer;
    delete gInstance;
    gInstance = nullptr;
  }
}

void MyLQ::InitData() {
  m_szBundleID = lb::AppInfo::StringOr("CFBundleIdentifier", "");
  m_szLumoAppID = lb::AppInfo::StringOr("LumoAppID", "");
  m_szNRAppID = lb::AppInfo::StringOr("NRAppID", "");
}

void MyLQ::InitObserver() {
  m_Observer = new MyLQObserver();
  LQPlatform* sdk = LQPlatform::GetInstance();
  sdk->LQSetObserver(m_Observer);
  sdk->LQSetADObserver(m_Observer);
  sdk->LQEnableCrashReport(true, false);
  sdk->LQSetLogDisenabled(false);
}

bool MyLQ::AutoLogin() {
  LoginRet record;
  int p = LQPlatform::GetInstance()->LQGetLoginRecord(record);
  // A guest record, or none, gives false and starts nothing. True means the login was handed on,
  // not that it succeeded.
  if (p == GamePlay::kPlatformLumo || p == GamePlay::kPlatformPalaver) {
    LQLoginPlatform(p);
    return true;
  }
  return false;
}

void MyLQ::LQLoginPlatform(int platform) {
  if (GamePlay::MessageManager::GetInstance()->m_bLoggedIn.load()) return;
  LQPlatform* sdk = LQPlatform::GetInstance();
  LoginRet record;
  int stored = sdk->LQGetLoginRecord(record);
  // A record of the same platform is reused without a logout; a guest always logs in afresh. With
  // Lumo stored and Palaver asked for, the code goes on to Logout and then a fresh LQLogin.
  if (stored == platform && platform != GamePlay::kPlatformGuest) {
    if (m_Observer) m_Observer->loginPlatform = platform;
    sdk->LQLoginWithLocalRecord();
    return;
  }
  if (stored != 0) Logout();
  sdk->LQSetPermission(platform == GamePlay::kPlatformLumo ? kLumoPermission : kFramePermission);
  sdk->LQLogin(platform);
}

void MyLQ::Logout() {
  GamePlay::MessageManager::GetInstance()->ClearSongList();
  LQPlatform::GetInstance()->LQLogout();
  // Zero stands for an unknown expiry: the next RefreshNRToken then reads it from the record, even
  // during play.
  if (m_Observer) m_Observer->nrTokenExpiry = 0;
}

std::string MyLQ::GetAppID(int platform) const {
  if (platform == GamePlay::kPlatformPalaver) return m_szNRAppID;
  if (platform == GamePlay::kPlatformLumo) return m_szLumoAppID;
  return std::string();
}

int MyLQ::GetLoginPlat() {
  LoginRet record;
  return LQPlatform::GetInstance()->LQGetLoginRecord(record);
}

bool MyLQ::IsPlatformInstalled(int platform) { return LQPlatform::GetInstance()->LQIsPlatformInstalled(platform); }

std::string MyLQ::GetCurrDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // Local time down to the hour, so two calls within the same clock hour give the same text.
  std::strftime(text, sizeof text, "%Y-%m-%d %H", &local);
  LB_LOG("MyLQ::GetCurrDate %s", text);
  return text;
}

void MyLQ::GetShotScreen() { m_ImgScreenShot = ShotScreen(); }

std::optional<lb::FrameImage> MyLQ::ShotScreen() {
  lb::FrameImage frame, shot;
  // A failed read-back is reset, so no partly filled frame reaches the crop.
  if (!lb::ShotScreen(&frame)) frame = lb::FrameImage{};
  if (!CropShareShot(frame, &shot)) return std::nullopt;
  return shot;
}

// `out` must be a different object from `in`, because it is resized before the pixels of `in` are
// read. On false it is left untouched.
bool CropShareShot(const lb::FrameImage& in, lb::FrameImage* out) {
  const int w = in.width, h = in.height;
  // The copy below indexes the buffer unchecked, so it must hold four bytes per pixel. The cast
  // makes the product a size_t before it can overflow an int.
  if (w <= 0 || h <= 0 || in.rgba.size() < static_cast<size_t>(w) * h * 4) return false;
  // k becomes the smallest whole number from 1 up with (k + 1) * 960 >= w; the height plays no
  // part. A width of 1920 keeps k = 1, since 960 < 960 fails, while 2048 gives k = 2.
  int k = 1;
  while (k * 960 < w - 960) ++k;
  const int cw = k * 960, ch = k * 640;
  // A 2048 x 1536 frame with k = 2 is cut from (64, 128). An 800 x 600 frame gives (-80, -20),
  // which centres it inside a transparent border.
  const int x0 = (w - cw) / 2, y0 = (h - ch) / 2;
  out->width = 960;
  out->height = 640;
  out->rgba.assign(static_cast<size_t>(960) * 640 * 4, 0);
  // Each target pixel samples the crop at k x its position (a picture a
  // whole number of times the size); outside the frame stays transparent.
  for (int y = 0; y < 640; ++y) {
    const int sy = y0 + y * k;
    if (sy < 0 || sy >= h) continue;
    for (int x = 0; x < 960; ++x) {
      const int sx = x0 + x * k;
      if (sx < 0 || sx >= w) continue;
      const uint8_t* s = &in.rgba[(static_cast<size_t>(sy) * w + sx) * 4];
      uint8_t* d = &out->rgba[(static_cast<size_t>(y) * 960 + x) * 4];
      for (int c = 0; c < 4; ++c) d[c] = s[c];
    }
  }
  return true;
}

std::string MyLQ::DefaultInviteLink() const {
  const std::string host = lb::AppInfo::StringOr("InviteHost", "https://game.lumo.example");
  return host + "/darizo?pf=invite&appid=" + m_szLumoAppID + "&plat=lumo";
}

void MyLQ::ShareWithContent(int shareId, bool isShareToFriend, const std::string& content) {
  LoginRet record;
  LQPlatform* sdk = LQPlatform::GetInstance();
  int p = sdk->LQGetLoginRecord(record);
  // A missing picture leaves the preview empty; the share still goes.
  const std::string picture = ReadBundleFile("invite.jpg");
  const std::string text = content.empty() ? kDefaultInvite : content;
  int length = static_cast<int>(picture.size());
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(picture.data());
  // Only Palaver and Lumo send; a guest falls through without a share. The friend flag matters to
  // Lumo alone here.
  if (p == GamePlay::kPlatformPalaver) {
    const std::string tag = ShareLog::GetInstance()->GetMessageKey(shareId);
    sdk->LQSendToPalaver("卡登佐", text.c_str(), tag.c_str(), bytes, length, "");
  } else if (p == GamePlay::kPlatformLumo) {
    std::string link = ShareLog::GetInstance()->BuildInviteLink(shareId);
    if (link.empty()) link = DefaultInviteLink();
    int scene = isShareToFriend ? 2 : 1;
    sdk->LQSendToLumo(scene, "卡登佐", text.c_str(), link.c_str(), bytes, length);
  }
}

void MyLQ::ShareWithPhoto(int, bool isShareToFriend) {
  LoginRet record;
  LQPlatform* sdk = LQPlatform::GetInstance();
  int p = sdk->LQGetLoginRecord(record);
  if (p != GamePlay::kPlatformPalaver && p != GamePlay::kPlatformLumo) return;
  if (!sdk->LQIsPlatformInstalled(p)) {
    // Both platforms tell the share board, so it never waits for an answer
    // that cannot come.
    const int flag = p == GamePlay::kPlatformLumo ? eFlag_LumoNotInstalled : eFlag_NRNotInstalled;
    ShowMessageBox("",
                   TableText(p == GamePlay::kPlatformLumo ? TextId::kLumoNotInstalled : TextId::kNatterNotInstalled),
                   TableText(TextId::kMessageOk));
    ShareLog::GetInstance()->OnShareResult(flag);
    return;
  }
  // A picture kept by GetShotScreen wins over a fresh capture. It is not cleared afterwards, so
  // later shares send it again until GetShotScreen replaces it.
  std::optional<lb::FrameImage> image = m_ImgScreenShot ? m_ImgScreenShot : ShotScreen();
  std::vector<uint8_t> jpeg;
  if (image) lb::EncodeJpeg(image->rgba.data(), image->width, image->height, 100, &jpeg);
  int length = static_cast<int>(jpeg.size());
  if (p == GamePlay::kPlatformPalaver) {
    // The platforms number their scenes differently: a friend is 0 here but 2 for Lumo, and
    // anything else is 1 on both.
    int scene = isShareToFriend ? 0 : 1;
    sdk->LQSendToPalaverWithPhoto(scene, "", jpeg.data(), length);
  } else {
    int scene = isShareToFriend ? 2 : 1;
    sdk->LQSendToLumoWithPhoto(scene, jpeg.data(), length);
  }
}

void MyLQ::RefreshNRToken(int64_t now) {
  LoginRet record;
  LQPlatform* sdk = LQPlatform::GetInstance();
  if (sdk->LQGetLoginRecord(record) != GamePlay::kPlatformPalaver || m_Observer == nullptr) return;
  const int stage = gGame ? gGame->GetCurrentStageId() : GamePlay::StageId::kNone;
  const bool playing = stage == GamePlay::StageId::kGame || stage == GamePlay::StageId::kPaPaGame;
  // During play a known expiry is kept as it is; at other times each call reads it again from the
  // record. Without a game object the stage is kNone, which counts as not playing.
  if (!(m_Observer->nrTokenExpiry != 0 && playing)) {
    if (const TokenRet* t = FindToken(record, eToken_NRAccess)) m_Observer->nrTokenExpiry = t->expiration;
  }
  const int64_t e = m_Observer->nrTokenExpiry;
  if (e <= 0) return;
  if (now < 0) now = static_cast<int64_t>(std::time(nullptr));
  // With an expiry of 1,000,000, a `now` of 700,000 does not renew yet, but 700,001 does. A token
  // that has already run out passes this test too.
  if (e < now + kNrRefreshAheadSeconds) sdk->LQRefreshNRToken();
}
