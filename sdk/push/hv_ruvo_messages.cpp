#include "sdk/push/hv_ruvo_messages.h"

// [SECTION] Parts of other messages

HV_WEX_CLASS(HVDeviceInfo, "RUVO_CLIENT_PROTOCOL.DeviceInfo",
             HV_WEX_FIELD(0, o, imei), HV_WEX_FIELD(1, o, model), HV_WEX_FIELD(2, o, os),
             HV_WEX_FIELD(3, o, network), HV_WEX_FIELD(4, o, sdCard), HV_WEX_FIELD(5, o, sdDouble),
             HV_WEX_FIELD(6, o, resolution), HV_WEX_FIELD(7, o, manu), HV_WEX_FIELD(8, o, apiLevel),
             HV_WEX_FIELD(9, o, sdkVersion), HV_WEX_FIELD(10, o, sdkVersionName), HV_WEX_FIELD(12, o, appList),
             HV_WEX_FIELD(13, o, cpuInfo), HV_WEX_FIELD(14, o, language), HV_WEX_FIELD(15, o, timezone),
             HV_WEX_FIELD(16, o, launcherName), HV_WEX_FIELD(17, o, hvAppList))

HV_WEX_CLASS(HVMutableInfo, "RUVO_CLIENT_PROTOCOL.MutableInfo",
             HV_WEX_FIELD(0, o, ssid), HV_WEX_FIELD(1, o, bssid), HV_WEX_FIELD(2, o, mac), HV_WEX_FIELD(3, o, wflist))

HV_WEX_CLASS(HVAppInfo, "RUVO_CLIENT_PROTOCOL.AppInfo",
             HV_WEX_FIELD(0, r, accessId), HV_WEX_FIELD(1, r, accessKey), HV_WEX_FIELD(2, r, appCert),
             HV_WEX_FIELD(3, o, keyEncrypted))

HV_WEX_CLASS(HVUnregInfo, "RUVO_CLIENT_PROTOCOL.UnregInfo",
             HV_WEX_FIELD(0, r, appInfo), HV_WEX_FIELD(1, r, isUninstall), HV_WEX_FIELD(2, o, timestamp))

HV_WEX_CLASS(HVRuvoPushMsg, "RUVO_CLIENT_PROTOCOL.RuvoPushMsg",
             HV_WEX_FIELD(0, r, msgId), HV_WEX_FIELD(1, r, accessId), HV_WEX_FIELD(2, r, busiMsgId),
             HV_WEX_FIELD(3, r, title), HV_WEX_FIELD(4, r, content), HV_WEX_FIELD(5, r, type),
             HV_WEX_FIELD(6, o, appPkgName), HV_WEX_FIELD(7, o, timestamp), HV_WEX_FIELD(8, o, multiPkg),
             HV_WEX_FIELD(9, o, date), HV_WEX_FIELD(10, o, serverTime), HV_WEX_FIELD(11, o, ttl))

HV_WEX_CLASS(HVRuvoClickClientReport, "RUVO_CLIENT_PROTOCOL.RuvoClickClientReport",
             HV_WEX_FIELD(0, r, msgId), HV_WEX_FIELD(1, r, accessId), HV_WEX_FIELD(2, o, broadcastId),
             HV_WEX_FIELD(3, o, timestamp), HV_WEX_FIELD(4, o, type), HV_WEX_FIELD(5, o, clickTime),
             HV_WEX_FIELD(6, o, action))

HV_WEX_CLASS(HVRuvoPushClientReport, "RUVO_CLIENT_PROTOCOL.RuvoPushClientReport",
             HV_WEX_FIELD(0, r, msgId), HV_WEX_FIELD(1, r, accessId), HV_WEX_FIELD(2, o, isp),
             HV_WEX_FIELD(3, o, apn), HV_WEX_FIELD(4, o, pack), HV_WEX_FIELD(5, o, qua), HV_WEX_FIELD(6, o, locip),
             HV_WEX_FIELD(7, o, locport), HV_WEX_FIELD(8, o, serviceHost), HV_WEX_FIELD(9, o, timeUs),
             HV_WEX_FIELD(10, o, confirmMs), HV_WEX_FIELD(11, o, broadcastId), HV_WEX_FIELD(12, o, timestamp),
             HV_WEX_FIELD(13, o, type), HV_WEX_FIELD(14, o, receiveTime))

// [SECTION] Requests and replies

HV_WEX_CLASS(HVRuvoRegisterReq, "RUVO_CLIENT_PROTOCOL.RuvoRegisterReq",
             HV_WEX_FIELD(0, r, accessId), HV_WEX_FIELD(1, r, accessKey), HV_WEX_FIELD(2, r, deviceId),
             HV_WEX_FIELD(3, r, appCert), HV_WEX_FIELD(4, o, account), HV_WEX_FIELD(5, o, ticket),
             HV_WEX_FIELD(6, o, ticketType), HV_WEX_FIELD(7, o, deviceType), HV_WEX_FIELD(8, o, deviceInfo),
             HV_WEX_FIELD(9, o, token), HV_WEX_FIELD(10, o, version), HV_WEX_FIELD(11, o, keyEncrypted),
             HV_WEX_FIELD(12, o, mutableInfo), HV_WEX_FIELD(13, o, updateAutoTag), HV_WEX_FIELD(14, o, appVersion),
             HV_WEX_FIELD(15, o, reserved))

HV_WEX_CLASS(HVRuvoReconnectReq, "RUVO_CLIENT_PROTOCOL.RuvoReconnectReq",
             HV_WEX_FIELD(0, r, token), HV_WEX_FIELD(1, r, deviceId), HV_WEX_FIELD(2, r, networkType),
             HV_WEX_LIST(3, o, unregInfoList, HVUnregInfo), HV_WEX_LIST(4, o, recvMsgList, HVRuvoPushClientReport),
             HV_WEX_FIELD(5, o, mutableInfo), HV_WEX_FIELD(6, o, deviceType),
             HV_WEX_LIST(7, o, msgClickList, HVRuvoClickClientReport), HV_WEX_FIELD(8, o, sdkVersion),
             HV_WEX_FIELD(9, o, reserved))

HV_WEX_CLASS(HVRuvoReconnectRsp, "RUVO_CLIENT_PROTOCOL.RuvoReconnectRsp",
             HV_WEX_FIELD(0, r, confVersion), HV_WEX_LIST(1, o, appOfflinePushMsgList, HVRuvoPushMsg),
             HV_WEX_FIELD(2, o, timeUs))

HV_WEX_CLASS(HVRuvoUnregisterReq, "RUVO_CLIENT_PROTOCOL.RuvoUnregisterReq",
             HV_WEX_FIELD(0, r, unregInfo), HV_WEX_FIELD(1, o, deviceType))

HV_WEX_CLASS(HVRuvoTokenTagReq, "RUVO_CLIENT_PROTOCOL.RuvoTokenTagReq",
             HV_WEX_FIELD(0, r, accessId), HV_WEX_FIELD(1, r, tag), HV_WEX_FIELD(2, r, flag))

HV_WEX_CLASS(HVRuvoPushClickReq, "RUVO_CLIENT_PROTOCOL.RuvoPushClickReq",
             HV_WEX_LIST(1, r, msgClickList, HVRuvoClickClientReport))
