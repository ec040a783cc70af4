/*
 * Builds a share-sheet entry and keeps the icon path only if the file can be opened at that
 * moment; otherwise the icon stays empty.
 */
#include "sdk/game/action_sheet_item.h"

#include <fstream>

std::shared_ptr<ActionSheetItem> ActionSheetItem::getItemByTitle(const std::string& title, const std::string& iconPath,
                                                                 ActionSheetBlock block) {
  auto item = std::make_shared<ActionSheetItem>();
  item->title = title;
  if (!iconPath.empty() && std::ifstream(iconPath, std::ios::binary).good()) item->iconImg = iconPath;
  item->block = std::move(block);
  return item;
}
