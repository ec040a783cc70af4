// The reward pictures of the login reward popup's seven days: a day's
// picture is its item's icon or one of the wheel's reward icons, found in
// the caches or downloaded once however many days show it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/down_result_handler.h"

class ActiveLoginUIImpl;

// A day waiting for its picture.
struct ActiveLoginPendingIcon {
  int32_t day = 0;
  bool isItem = false;
  std::string url;
  std::string localPath;
  std::string fileName;
  std::string localFolder;
};

class ActiveLoginIcomMgr : public GamePlay::DownResultHandler {
 public:
  static constexpr int32_t kItemReward = 5;

  ActiveLoginIcomMgr() = default;
  ~ActiveLoginIcomMgr() override;
  ActiveLoginIcomMgr(const ActiveLoginIcomMgr&) = delete;
  ActiveLoginIcomMgr& operator=(const ActiveLoginIcomMgr&) = delete;

  void SetPopup(ActiveLoginUIImpl* popup) { popup_ = popup; }
  // Every day of table 4 gets its picture now or waits for its download.
  void LoadIcons();
  void OnFinish(const std::string& fileName) override;
  void OnError(const std::string& fileName) override;
  void OnFileError(const std::string& fileName) override;

  // The picture of a reward type: a wheel icon "3001".."3009", an item's
  // icon number from table 3, or empty for a type without a picture.
  static std::string GetIconName(int32_t type, int32_t id);
  static std::string GetItemIconName(int32_t itemId);
  static std::string GetLocalIconPath(int32_t type, int32_t id);
  static std::string GetIconUrl(int32_t type, int32_t id);
  static std::string GetLocalFolder(int32_t type);

  void AddPending(const ActiveLoginPendingIcon& entry);
  const std::vector<ActiveLoginPendingIcon>& Pending() const { return pending_; }
  bool IsDownloading(const std::string& fileName) const { return downloading_.count(fileName) != 0; }

 private:
  ActiveLoginUIImpl* popup_ = nullptr;
  std::vector<ActiveLoginPendingIcon> pending_;
  // Files asked of the downloader and not yet arrived. A refresh empties
  // the days waiting but not this: a day that still waits for such a file
  // joins its download instead of losing it.
  std::set<std::string> downloading_;
};
