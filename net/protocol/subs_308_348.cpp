// Descriptions in wire order, one block per structure, and the id tables.
// Index: [SECTION] Operations posts, [SECTION] Ids
#include "net/protocol/subs_308_348.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::Plain;
using proto::Since;

// [SECTION] Operations posts

LB_DESCRIBE(YARN_FetchPostRequest, Plain(),
  LB_FIELD(flag))

LB_DESCRIBE(YARN_FetchPostResponse, Plain(),
  LB_FIELD(result),
  LB_LIST(postCount, posts, 5, proto::PassFixed(1)))

LB_DESCRIBE(PostInfo, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(flag1),
  LB_FIELD(flag2),
  LB_FIELD(flag3),
  LB_FIELD(flag4),
  LB_FIELD(flag5),
  LB_FIELD(title),
  LB_FIELD(picUrl),
  LB_FIELD(link))

// [SECTION] Ids

const proto::MessageInfo kPostMessages[] = {
  {1501, "MsgID_YARN_FetchPost_Request", &YARN_FetchPostRequest::Desc},
  {1502, "MsgID_YARN_FetchPost_Response", &YARN_FetchPostResponse::Desc},
};
const size_t kPostMessageCount = std::size(kPostMessages);
