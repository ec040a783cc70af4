// Packing and unpacking push messages: a register request (nested
// messages, every string kind) and a reconnect reply with a list of
// offline messages, the largest body the service sends back.
#include <benchmark/benchmark.h>

#include "sdk/push/hv_ruvo_messages.h"

namespace {

// The nested device and mutable info objects are created before their fields are set, because the
// members are pointers that the next lines write through.
std::shared_ptr<HVRuvoRegisterReq> Register() {
  auto reg = HVRuvoRegisterReq::object();
  reg->wex_accessId = 2200000001u;
  reg->wex_accessKey = std::string(32, 'a');
  reg->wex_deviceType = 1;
  reg->wex_deviceInfo = HVDeviceInfo::object();
  reg->wex_deviceInfo->wex_language = "en-US";
  reg->wex_token = std::string(64, 'f');
  reg->wex_keyEncrypted = 1;
  reg->wex_mutableInfo = HVMutableInfo::object();
  reg->wex_mutableInfo->wex_ssid = "not found";
  reg->wex_mutableInfo->wex_mac = "00:11:22:33:44:55";
  reg->wex_updateAutoTag = 2;
  reg->wex_appVersion = "1.0.0";
  reg->wex_reserved = std::string(300, 'r');
  return reg;
}

// Builds a reply with the given number of messages, numbered from 1, and returns its packed bytes
// by value, so they stay valid after the reply object is gone.
std::vector<uint8_t> ReplyBody(int messages) {
  auto rsp = HVRuvoReconnectRsp::object();
  rsp->wex_confVersion = 3;
  // The list is optional and has to be emplaced before the loop can push into it; with zero
  // messages it would still be present, only empty.
  rsp->wex_appOfflinePushMsgList.emplace();
  for (int i = 0; i < messages; ++i) {
    auto msg = HVRuvoPushMsg::object();
    msg->wex_msgId = static_cast<uint32_t>(i + 1);
    msg->wex_title = "Come back";
    msg->wex_content = std::string(120, 'c');
    msg->wex_type = 1;
    msg->wex_timestamp = 1700000000u;
    rsp->wex_appOfflinePushMsgList->push_back(msg);
  }
  return *rsp->toData();
}

// The request is built once before the loop, so only toData is timed.
void BM_PackRegisterRequest(benchmark::State& state) {
  auto reg = Register();
  for (auto _ : state) benchmark::DoNotOptimize(reg->toData());
}
BENCHMARK(BM_PackRegisterRequest);

void BM_UnpackReconnectReply(benchmark::State& state) {
  const std::vector<uint8_t> body = ReplyBody(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(HVWexObject::fromData<HVRuvoReconnectRsp>(body));
  // Bytes are counted from the packed body, which makes the runs with 1 and 64 messages comparable
  // per byte although their sizes differ.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_UnpackReconnectReply)->Arg(1)->Arg(64);

}  // namespace
