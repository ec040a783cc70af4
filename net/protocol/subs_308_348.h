// Sub-messages 308 to 348 of message 300 (floors, races, goods, energy
// presents, mail actions, song information, energy state, friends' gifts)
// and the operations-post pair 1501/1502. Descriptions in subs_308_348.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/play_result_stats.h"
#include "net/protocol/shared_structs.h"

// [SECTION] Operations posts (messages 1501, 1502)

struct YARN_FetchPostRequest {  // message 1501
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct PostInfo {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
  uint8_t flag4 = 0;  // 2: not added to the notices
  uint8_t flag5 = 0;  // which of the two notice lists
  char title[64] = {};
  char picUrl[512] = {};
  char link[512] = {};
  LB_PROTO_STRUCT;
};

struct YARN_FetchPostResponse {  // message 1502
  uint16_t result = 0;
  uint8_t postCount = 0;
  std::vector<PostInfo> posts;
  LB_PROTO_STRUCT;
};
