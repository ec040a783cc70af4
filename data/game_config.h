// The game's configuration: the shipped "GameConfig.xml" (texts by key,
// version, endpoints per login platform), the server settings file
// "GameCfg.xml" that overrides endpoints, paths, login control and
// time-outs, the player's settings file and the public key-value file of
// the documents folder, and texts by number from the data tables.
//
// [SECTION] start-up load and texts
// [SECTION] endpoints and addresses
// [SECTION] server settings and front login control
// [SECTION] player settings and public configuration
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/login_platform.h"

class TiXmlDocument;
class TiXmlElement;

namespace GamePlay {

// The values of the game information file "GameInfo.xml", each named after
// its key; screens and managers read them directly (GameConfig::info).
struct GameInfo {
  // Unlock rules and mode entry.
  int32_t LockEasyToNormal = 0, LockNormalToHard = 0, LockCoinEasyToNormal = 0, LockCoinNormalToHard = 0;
  int32_t Lock4To5 = 0, Lock5To6 = 0, PaPaModeEnterLevel = 0, LockCoinPapaMode = 0, PvpEnterLevel = 0;
  // Share thresholds.
  int32_t ShareIconSummarizeStartLvl1 = 0, ShareIconSummarizeEndLvl1 = 0, ShareIconSummarizeStartLvl2 = 0,
          ShareIconSummarizeEndLvl2 = 0, ShareIconSummarizeStartLvl3 = 0, ShareIconSummarizeEndLvl3 = 0;
  int32_t ShareIconSummarize1 = 0, ShareIconSummarize2 = 0, ShareIconSummarize3 = 0;
  int32_t ShareIconFloorSum = 0, ShareIconFloorReward = 0, ShareIconRank = 0;
  int32_t SharePaPaStartLvlEasy = 0, SharePaPaStartLvlNormal = 0, SharePaPaStartLvlHard = 0;
  int32_t PvpScoreRewardNeedScoreNum = 0;
  // Update offer, login banner and versions.
  int32_t IOSUpdateType = 0, AndroidUpdateType = 0, LoginTag = 0, MD5Version = 0, BulletinVersion = 0;
  std::string IOSUpdateURL, AndroidUpdateURL, IOSUpdateVersion, AndroidUpdateVersion, LoingTagUrl, EvalutionUrl,
      MicroBlog;
  // Timing, ranks, downloads and play constants.
  int32_t CongfigRefreshDuration = 0, RankRenewHour = 0, LoadingTipCount = 0, PaPaMissReduceStarValue = 0,
          PapaAddtionStarMaxLevel = 0, PapaAddtionStarNum = 0, m_iNRCancel = 0, MainPageRankType0 = 0,
          MainPageRankType1 = 0;
  std::string WeekFloorRefreashTextNew, ShowFloorHelp;
  bool DownloadNoWifi = false;

  // The values every LoadAll starts from (numbers not named here are 0).
  void SetStartValues();
};

class GameConfig {
 public:
  static GameConfig* GetInstance();
  // One setting of "GameConfig.xml" (its Network and Keyboard elements) or
  // of the server settings file, declared once: the key, what kind of value
  // it is, where it is stored, its default and the values it may take.
  // Whether a load starts it from its default, and whether a value out of
  // range is clamped to the nearest bound or refused (the default stands
  // instead). Lane keys are a text of `low` key names
  // (lb::ParseLaneKeys), refused whole when one is wrong.
  struct Setting {
    enum Kind { kText, kNumber, kFlag, kSeconds, kLaneKeys } kind;
    const char* key;
    unsigned files;  // kShippedFile | kServerFile | kKeyboard
    std::string* (*text)(GameConfig&);
    int32_t* (*number)(GameConfig&);
    bool* (*flag)(GameConfig&);
    int32_t byDefault, low, high;
    bool resetOnLoad;
    bool clamp;
    const char* textDefault = nullptr;
  };
  // kKeyboard: the Keyboard element of "GameConfig.xml".
  static constexpr unsigned kShippedFile = 1, kServerFile = 2, kKeyboard = 4;

  // Numbered loading tips read at most (the count comes from a download).
  static constexpr int32_t kMaxLoadingTips = 200;

  // Address lists longer than this are cut: their counts come from files
  // the server may replace.
  static constexpr int32_t kMaxAddressCount = 64;
  static constexpr int32_t kDefaultLoginTimeOutMs = 6000;
  static constexpr int32_t kDefaultNormalTimeOutMs = 20000;

  // [SECTION] start-up load and texts

  // Defaults, then "GameConfig.xml" (Documents/Upgrade first), then the
  // player settings file. True when "GameConfig.xml" was read.
  bool LoadAll();

  std::string GetVersion() const { return version_; }
  // a.b.c.d as a*10,000,000 + b*1,000,000 + c*10,000 + d.
  int32_t GetVersionNumber() const;
  static int32_t VersionNumberOf(const std::string& version);
  std::string GetCopyright() const { return copyright_; }
  std::string GetHttpURL() const { return httpUrl_; }

  // Keyed texts of "GameConfig.xml"; "" when unknown.
  std::string GetText(const std::string& key) const;
  // Text table (2) by number; "" when there is no row.
  std::string GetTableText(int32_t id) const;
  std::wstring GetTableTextW(int32_t id) const;
  // What the player reads for a result code the server sent: the error
  // table's (8) row, or, when the code has no row or only a blank one, the
  // general text that names the code. Never empty, so no caller can show
  // an alert without a message.
  std::string GetErrorText(int32_t code) const;
  // The error table's own row for the code; "" when there is none or it
  // holds only spaces.
  std::string GetErrorRowText(int32_t code) const;

  // [SECTION] endpoints and addresses

  std::string GetServerIP(int32_t platform) const;
  int32_t GetServerPort(int32_t platform) const;
  std::string GetGatewayIP(int32_t platform, uint32_t index) const;
  int32_t GetGatewayPort(int32_t platform) const;
  int32_t GetGatewayCount(int32_t platform) const;
  std::string GetNotifyServerIP() const { return notifyIp_; }
  int32_t GetNotifyServerPort() const { return notifyPort_; }
  std::string GetNotifyGatewayIP(int32_t index) const;
  int32_t GetNotifyGatewayPort() const { return notifyGatewayPort_; }
  int32_t GetNotifyGatewayCount() const { return static_cast<int32_t>(notifyGateways_.size()); }
  int32_t GetUseFerryLogin() const { return useFerryLogin_; }
  int32_t GetNotifyUseFerry() const { return notifyUseFerry_; }
  // The last digit of the current login platform's gateway port.
  int32_t GetServerIndex() const;
  int32_t GetServerIndexFor(int32_t platform) const;

  std::string GetHttpVersionPath() const { return httpVersionPath_; }
  // The number of the configured resource version folder, shown in the
  // version texts: 1 to 12 by an exact match of HttpVersionPath, else 0.
  int32_t GetVersionPathNumber() const;
  // The hosts of the operator's pages (settings: contract, privacy, terms)
  // and of the activity pages, from "GameConfig.xml" ("WebPageHost",
  // "FetePageHost"); an address made of a host and a path, empty unless
  // the host is http or https.
  std::string GetWebPageHost() const { return webPageHost_; }
  std::string GetFetePageHost() const { return fetePageHost_; }
  void SetFetePageHost(const std::string& host) { fetePageHost_ = host; }
  static std::string WebAddress(const std::string& host, const std::string& path);
  static int32_t VersionPathNumberOf(const std::string& versionPath);
  std::string GetSongResUrl() const { return httpUrl_ + httpSongResPath_; }
  // The base address joined directly to the paths of the server settings;
  // empty only when both parts are.
  std::string GetHttpTablePath() const { return httpUrl_ + httpTablePath_; }
  std::string GetHttpTableComPath() const { return httpUrl_ + httpTableComPath_; }
  // -1 when the notice has no entry.
  int32_t GetNoticeIndex(int32_t noticeId) const;

  // Values the game object reads.
  int32_t GetLoginTimeOutDuration() const { return loginTimeOutMs_; }    // ms
  int32_t GetNormalTimeOutDuration() const { return normalTimeOutMs_; }  // ms
  // The keys of the lanes of a key-mode play of 4, 5 or 6 lanes (scancodes,
  // platform/key_input.h), in lane order; empty for another count.
  std::vector<int> GetLaneKeys(int laneCount) const;
  int32_t GetMinNatterTokenLength() const { return info.m_iNRCancel; }
  int32_t GetPaPaModeEnterLevel() const { return info.PaPaModeEnterLevel; }
  int32_t GetCongfigRefreshDuration() const { return info.CongfigRefreshDuration; }
  bool GetServerSkillSwitch() const { return serverSkillSwitch_; }
  void SetServerSkillSwitch(bool on) { serverSkillSwitch_ = on; }

  // [SECTION] server settings and front login control

  // Applies the server settings file at `path`; false (nothing changed)
  // when it cannot be read or its root is not "GameInfo".
  bool ReadGameInfo(const std::string& path);

  bool CheckFrontLoginControl(int32_t platform);
  int32_t GetFrontLoginRemaining(int32_t platform) const;
  std::string FormatFrontLoginTip(int32_t minutes) const;
  // Records a login time-out of the platform; the caller then logs out.
  bool RecordLoginTimeout(int32_t platform);
  bool IsFrontLoginControlTipEnabled() const { return frontLoginControlTipEnabled_; }
  bool IsLoginEnabled(int32_t platform) const;
  // The id that triggers the platform's dynamic login.
  int32_t GetDynamicLoginTriggerId(int32_t platform) const;

  // The front-login record file "front_logincontrol_info.xml".
  std::string GetLoginControlPath() const;
  bool AddLoginControlRecord(int32_t platform);
  bool RemoveLoginControlRecords(int32_t platform);
  int32_t CountLoginControlRecords(int32_t platform) const;
  int32_t GetLoginControlTime(int32_t platform) const;

  // The novice file "noviceinfo.xml": the client version for which the
  // paged tutorial was finished. ReadNoviceFile creates the file (root
  // "NoviceConfig") when it cannot be read; SetNoviceDone records the
  // current version in it and creates nothing; IsNoviceDone is true only
  // for the current version, so a new client shows the tutorial again.
  std::string GetNovicePath() const;
  bool ReadNoviceFile();
  void SetNoviceDone();
  bool IsNoviceDone() const;

  // [SECTION] game information file (data/game_info.cpp)

  // Reads "GameInfo.xml" at `path`: values into `info`, texts into the two
  // text tables (emptied first), then the MD5 list check and the floor
  // help flag. False (tables empty, values kept, no MD5 check) when it
  // cannot be read or has no root "GameInfo".
  bool ReadGameInfoRest(const std::string& path);
  int32_t GetIOSUpdateType() const { return info.IOSUpdateType; }
  struct UpdateInfo {
    std::string url, otherUrl, version, otherVersion;  // this build's, then the other build's
  };
  UpdateInfo GetUpdateInfo() const {
    return {info.IOSUpdateURL, info.AndroidUpdateURL, info.IOSUpdateVersion, info.AndroidUpdateVersion};
  }
  int32_t GetUpdateVersionNumber() const { return VersionNumberOf(info.IOSUpdateVersion); }
  // ShareIconRank 0, or the rank-share flag set.
  bool IsRankShareOff() const { return info.ShareIconRank == 0 || rankShareFlag_; }

  GameInfo info;
  std::map<std::string, std::wstring> GameInfoTextTable;
  std::map<std::string, std::string> GameInfoStringTable;
  bool FloorHelpPending = false;

  // [SECTION] notice and race state files (data/state_files.cpp)

  bool ReadNotifyConfig();
  bool ReadInnerNotifyConfig();
  bool ReadInnerRaceConfig();
  // Write the in-memory state into its file (a missing file is made first,
  // then written); false with a log line when it could not be saved.
  bool SavePublicNotify();
  bool SaveInnerNotify();
  bool SaveInnerRace();
  bool WriteNotifyElement(const std::string& root, const std::string& name, const std::string& value,
                          const std::string& value2);
  std::map<int32_t, int32_t>& NoticeStates() { return noticeState_; }
  std::vector<int32_t> innerNotifyList;
  std::vector<int32_t> innerRaceList;

  // [SECTION] player record files (data/state_files.cpp)

  std::string GetHiddenSongPath() const;
  std::string GetRtInfoPath() const;
  bool ReadHiddenSongFile();
  bool AddHiddenSong(int32_t songId);
  bool IsHiddenSong(int32_t songId) const;
  bool HasHiddenSongs() const;
  // The current player's songs of the hidden-song file get the song
  // catalogue's unlimited flag, their limit time cleared.
  void ApplyHiddenSongs() const;
  void ClearHiddenSongs();
  bool CheckRtInfo();
  bool StampRtInfo();
  bool GetRankShareFlag() const { return rankShareFlag_; }
  const std::string& GetRankShareDateText() const { return rankShareDate_; }
  // Tests: the local "YYYY-MM-DD HH" text; otherwise the wall clock's.
  void SetDateTextSourceForTesting(std::function<std::string()> source) { dateSource_ = std::move(source); }

  // [SECTION] resource MD5 list (data/md5.cpp)

  // After every read of the game information file: reads the local list
  // when its version is `version`, else fetches a new one.
  void CheckMD5List(int32_t version);
  // Fills the file-to-digest map from Library/Caches/res/MD5List.xml; the
  // first element of a name stands, elements without "value" are skipped.
  void ReadMD5List();
  // True when the name has no digest listed or its digest is `digest`.
  bool IsTextEqual(const std::string& fileName, const std::string& digest) const;
  bool IsMD5ListOutdated() const { return md5ListOutdated_; }
  size_t MD5ListSize() const { return md5Map_.size(); }

  // [SECTION] player settings and public configuration

  // Reads the settings and fills in what is missing; the file is written
  // once at the end, and only when the fill changed it.
  bool ReadUserConfig();
  // Each setter stores the value and writes it to "cz_user_config.xml" at
  // once (outside ReadUserConfig); false when the file could not be written
  // (the value is kept in memory).
  bool SetPlayMusic(bool on);
  bool SetCanAppRotate(bool on);
  bool SetShake(bool on);
  bool SetUseDefaultNote(bool on);
  bool SetPlaySpeed(int32_t speed);
  bool SetUpdatePromptDate(const std::string& text);
  bool SetGameFeteVer(int32_t value);
  bool IsPlayMusic() const { return playMusic_; }
  bool IsCanAppRotate() const { return canAppRotate_; }
  bool IsPreviousCanAppRotate() const { return previousCanAppRotate_; }
  bool IsShake() const { return shake_; }
  bool IsUseDefaultNote() const { return useDefaultNote_; }
  std::string GetUpdatePromptDate() const { return updatePromptDate_; }
  int32_t GetFeteValue() const { return gameFeteVer_; }

  // Element writers: set (or append) the element's "value" attribute and
  // save. False when the file cannot be read, lacks the root, the name is
  // not a valid element name, or the save failed.
  bool WriteUserConfigValue(const std::string& name, const std::string& value);
  bool WriteXmlValue(const std::string& root, const std::string& name, const std::string& value,
                     const std::string& fileName);

  std::string GetPublicConfigPath(const std::string& fileName) const;
  bool SetPublicConfig(const std::string& key, const std::string& value);
  std::string GetPublicConfig(const std::string& key) const;
  bool SetPlayerPublicConfig(const std::string& key, const std::string& value);
  std::string GetPlayerPublicConfig(const std::string& key) const;
  bool IsPublicConfigChanged(const std::string& key, const std::string& value) const;
  // The open id with every "@" replaced by "-".
  std::string GetPlayerKeyId() const;
  // key, "_" and the player key, with every character that an element name
  // cannot hold written as "_" and two hex digits ("_" itself as "_5F"), so
  // every open id gives a distinct, valid name.
  std::string PlayerConfigName(const std::string& key) const;
  static bool IsValidElementName(const std::string& name);

  // Tests: the login platform and open id otherwise come from the game
  // object; the minutes from the wall clock.
  void SetIdentityForTesting(int32_t platform, const std::string& openId);
  void SetMinutesSourceForTesting(std::function<int64_t()> source) { minutesSource_ = std::move(source); }

 private:
  struct Endpoint {
    std::string ip;
    int32_t port = 0;
    std::vector<std::string> gateways;
    int32_t gatewayPort = 0;
  };
  // Defaults and ranges of these are in the settings table (kSettings).
  struct FrontLogin {
    bool loginEnabled = false;
    bool dynamicLoginEnabled = false;
    int32_t dynamicLoginDuration = 0;
    int32_t dynamicLoginTrigerId = 0;
    bool controlEnabled = false;
    int32_t retryTimes = 0;
    int32_t controlDuration = 0;
    int32_t disableDuration = 0;
    int32_t elapsed = 0;
  };


  static const Setting kSettings[];

  GameConfig() { SetDefaults(); }
  void SetDefaults();
  // Walks the settings table for the settings `file` may carry; a missing
  // key, or one without text, leaves the value as it is.
  void ReadSettings(const TiXmlElement* parent, unsigned file);
  static void ApplySettingDefault(const Setting& s, GameConfig& config);
  Endpoint* EndpointOf(int32_t platform);
  const Endpoint* EndpointOf(int32_t platform) const;
  FrontLogin* FrontLoginOf(int32_t platform);
  const FrontLogin* FrontLoginOf(int32_t platform) const;
  void ReadEndpoints(TiXmlElement* e);
  static void ReadAddressList(TiXmlElement* parent, const char* countKey, const char* pattern,
                              std::vector<std::string>& list);
  int32_t LoginPlatform() const;
  std::string OpenId() const;
  int64_t NowMinutes() const;
  // Sets the element's "value" in `doc`'s root; true when that changed it.
  static bool SetRootValue(TiXmlDocument& doc, const std::string& name, const std::string& value);

  // The state files' shared steps (data/state_files.cpp).
  bool ReadSlots(const char* fileName, const char* pattern, bool twoValues);
  bool SaveSlots(const char* fileName, const char* pattern, const std::vector<std::pair<int32_t, int32_t>>& values,
                 bool twoValues);
  std::string DateText() const;
  // The current player owns a hidden-song record.
  bool OwnsRecord(const TiXmlElement* e) const;

  bool rankShareFlag_ = true;
  std::string rankShareDate_;
  std::function<std::string()> dateSource_;
  // While ReadUserConfig fills the settings, the setters write into this
  // document; it is saved once when the fill ends.
  TiXmlDocument* userConfigFill_ = nullptr;
  bool userConfigFillChanged_ = false;

  std::map<std::string, std::string> texts_;
  std::map<std::string, std::string> md5Map_;
  bool md5ListOutdated_ = false;

  Endpoint palaver_, lumo_, guest_;
  std::string notifyIp_;
  int32_t notifyPort_ = 0;
  std::vector<std::string> notifyGateways_;
  int32_t notifyGatewayPort_ = 0;
  int32_t useFerryLogin_ = 0;
  int32_t notifyUseFerry_ = 0;

  std::string httpUrl_, httpVersionPath_, version_, copyright_;
  std::string webPageHost_, fetePageHost_;
  std::string httpSongListPath_, httpSongResPath_, httpTablePath_, httpTableComPath_, httpGameInfoPath_;

  FrontLogin lumoLogin_, nrLogin_;
  bool dynamicTipEnabled_ = false;
  bool frontLoginControlTipEnabled_ = false;
  int32_t loginTimeOutMs_ = 0;
  int32_t normalTimeOutMs_ = 0;
  std::string laneKeys_[3];  // 4, 5 and 6 lanes

  bool playMusic_ = false, shake_ = false, useDefaultNote_ = false, canAppRotate_ = false,
       previousCanAppRotate_ = false;
  std::string updatePromptDate_;
  int32_t gameFeteVer_ = 0;
  bool serverSkillSwitch_ = false;

  std::map<int32_t, int32_t> noticeState_;

  bool identityOverride_ = false;
  int32_t testPlatform_ = 0;
  std::string testOpenId_;
  std::function<int64_t()> minutesSource_;
};

}  // namespace GamePlay
