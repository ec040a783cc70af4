// The push service's messages. Each is a field table over its wex_
// members (hv_wex_object.h); senders fill the members and call toData(),
// replies come back through HVWexObject::fromData<T>(). Strings are
// nullable because the service tells nil from "": a nil optional string
// is never written, an empty one only when a fresh message holds nil.
//
// [SECTION] Parts of other messages: HVDeviceInfo, HVMutableInfo,
//   HVAppInfo, HVUnregInfo, HVRuvoPushMsg, HVRuvoClickClientReport,
//   HVRuvoPushClientReport
// [SECTION] Requests and replies: HVRuvoRegisterReq (command 4),
//   HVRuvoUnregisterReq (5), HVRuvoReconnectReq (6) and its reply
//   HVRuvoReconnectRsp, HVRuvoTokenTagReq (15), HVRuvoPushClickReq (16)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/push/hv_wex_object.h"

using HVWexString = std::optional<std::string>;
template <class T>
using HVWexList = std::optional<std::vector<std::shared_ptr<T>>>;

// [SECTION] Parts of other messages

class HVDeviceInfo : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVDeviceInfo)
 public:
  HVWexString wex_imei = "";
  HVWexString wex_model = "";
  HVWexString wex_os = "";
  HVWexString wex_network = "";
  HVWexString wex_sdCard = "";
  HVWexString wex_sdDouble = "";
  HVWexString wex_resolution = "";
  HVWexString wex_manu = "";
  HVWexString wex_apiLevel = "";
  HVWexString wex_sdkVersion = "";
  HVWexString wex_sdkVersionName = "";
  HVWexString wex_appList = "";
  HVWexString wex_cpuInfo = "";
  HVWexString wex_language = "";
  HVWexString wex_timezone = "";
  HVWexString wex_launcherName = "";
  HVWexString wex_hvAppList = "";
};

class HVMutableInfo : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVMutableInfo)
 public:
  HVWexString wex_ssid = "";
  HVWexString wex_bssid = "";
  HVWexString wex_mac = "";
  HVWexString wex_wflist = "";
};

class HVAppInfo : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVAppInfo)
 public:
  uint32_t wex_accessId = 0;
  HVWexString wex_accessKey = "";
  HVWexString wex_appCert = "";
  int8_t wex_keyEncrypted = 0;
};

class HVUnregInfo : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVUnregInfo)
 public:
  std::shared_ptr<HVAppInfo> wex_appInfo = HVAppInfo::object();
  int8_t wex_isUninstall = 0;
  uint32_t wex_timestamp = 0;
};

class HVRuvoPushMsg : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVRuvoPushMsg)
 public:
  uint32_t wex_msgId = 0;
  uint32_t wex_accessId = 0;
  uint32_t wex_busiMsgId = 0;
  HVWexString wex_title = "";
  HVWexString wex_content = "";
  uint32_t wex_type = 0;
  HVWexString wex_appPkgName = "";
  uint32_t wex_timestamp = 0;
  uint32_t wex_multiPkg = 0;
  HVWexString wex_date = "";
  uint32_t wex_serverTime = 0;
  int32_t wex_ttl = 0;
};

class HVRuvoClickClientReport : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVRuvoClickClientReport)
 public:
  uint32_t wex_msgId = 0;
  uint32_t wex_accessId = 0;
  uint32_t wex_broadcastId = 0;
  uint32_t wex_timestamp = 0;
  // 1 opened by the user, 2 received while the app was active.
  uint32_t wex_type = 0;
  uint32_t wex_clickTime = 0;
  uint32_t wex_action = 0;
};

class HVRuvoPushClientReport : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVRuvoPushClientReport)
 public:
  uint32_t wex_msgId = 0;
  uint32_t wex_accessId = 0;
  int8_t wex_isp = 0;
  int8_t wex_apn = 0;
  int8_t wex_pack = 0;
  HVWexString wex_qua = "";
  uint32_t wex_locip = 0;
  uint16_t wex_locport = 0;
  HVWexString wex_serviceHost = "";
  int64_t wex_timeUs = 0;
  uint32_t wex_confirmMs = 0;
  uint32_t wex_broadcastId = 0;
  uint32_t wex_timestamp = 0;
  uint32_t wex_type = 0;
  uint32_t wex_receiveTime = 0;
};

// [SECTION] Requests and replies

class HVRuvoRegisterReq : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVRuvoRegisterReq)
 public:
  uint32_t wex_accessId = 0;
  HVWexString wex_accessKey = "";
  HVWexString wex_deviceId = "";
  HVWexString wex_appCert = "";
  HVWexString wex_account = "";
  HVWexString wex_ticket = "";
  uint8_t wex_ticketType = 0;
  uint8_t wex_deviceType = 0;
  std::shared_ptr<HVDeviceInfo> wex_deviceInfo;
  HVWexString wex_token = "";
  uint8_t wex_version = 0;
  int8_t wex_keyEncrypted = 0;
  std::shared_ptr<HVMutableInfo> wex_mutableInfo;
  uint8_t wex_updateAutoTag = 0;
  HVWexString wex_appVersion = "";
  HVWexString wex_reserved = "";
};

class HVRuvoReconnectReq : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVRuvoReconnectReq)
 public:
  HVWexString wex_token = "";
  HVWexString wex_deviceId = "";
  uint8_t wex_networkType = 0;
  HVWexList<HVUnregInfo> wex_unregInfoList;
  HVWexList<HVRuvoPushClientReport> wex_recvMsgList;
  std::shared_ptr<HVMutableInfo> wex_mutableInfo;
  uint8_t wex_deviceType = 0;
  HVWexList<HVRuvoClickClientReport> wex_msgClickList;
  HVWexString wex_sdkVersion = "";
  HVWexString wex_reserved = "";
};

class HVRuvoReconnectRsp : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVRuvoReconnectRsp)
 public:
  uint32_t wex_confVersion = 0;
  HVWexList<HVRuvoPushMsg> wex_appOfflinePushMsgList;
  int64_t wex_timeUs = 0;
};

class HVRuvoUnregisterReq : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVRuvoUnregisterReq)
 public:
  std::shared_ptr<HVUnregInfo> wex_unregInfo = HVUnregInfo::object();
  uint8_t wex_deviceType = 0;
};

class HVRuvoTokenTagReq : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVRuvoTokenTagReq)
 public:
  uint32_t wex_accessId = 0;
  HVWexString wex_tag = "";
  // 1 set, 2 delete.
  int32_t wex_flag = 0;
};

class HVRuvoPushClickReq : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVRuvoPushClickReq)
 public:
  HVWexList<HVRuvoClickClientReport> wex_msgClickList = std::vector<std::shared_ptr<HVRuvoClickClientReport>>{};
};
