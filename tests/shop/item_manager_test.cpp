// The item manager's owned items as the item list answers (419) give them.
#include "shop/item_manager.h"

#include <gtest/gtest.h>

#include "net/message_record.h"
#include "net/protocol/subs_418_450.h"

namespace {

using GamePlay::ItemManager;

MessageRecord ItemList(uint16_t result, std::vector<ItemCountInfo> items) {
  MessageRecord r;
  r.head.msgId = kSubMessageId;
  r.subId = SubId::kFetchItemsResponse;
  FetchItemsResponse& body = r.SetBody<FetchItemsResponse>();
  body.result = result;
  body.items = std::move(items);
  body.itemCount = static_cast<uint16_t>(body.items.size());
  return r;
}

TEST(ItemManagerOwned, EachListReplacesTheOwnedItemsAndAFailedOneKeepsThem) {
  ItemManager* m = ItemManager::GetInstance();
  const MessageRecord first = ItemList(0, {{402, 2}, {405, 3}, {402, 5}});
  m->HanderMessage(&first);
  ASSERT_NE(m->FindItem(402), nullptr);
  EXPECT_EQ(m->FindItem(402)->count, 5) << "a repeated id sets the first record";
  EXPECT_EQ(m->ownedItems.size(), 2u);
  EXPECT_EQ(m->GetItemCountByType(2), 3) << "item 405 is the ticket of room type 2";

  const MessageRecord failed = ItemList(7, {});
  m->HanderMessage(&failed);
  EXPECT_EQ(m->ownedItems.size(), 2u);

  const MessageRecord empty = ItemList(0, {});
  m->HanderMessage(&empty);
  EXPECT_EQ(m->FindItem(402), nullptr);
  EXPECT_EQ(m->GetItemCountByType(2), 0);
}

}  // namespace
