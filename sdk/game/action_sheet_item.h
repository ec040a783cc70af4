// One entry of the web view's share sheet: its title, its icon and what
// choosing it does with the page's share data.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

// The page's share data by key ("title", "description", "url",
// "mediaTag", "data": the page picture's bytes).
using ActionSheetDict = std::map<std::string, std::string>;
using ActionSheetBlock = std::function<void(const ActionSheetDict&)>;

class ActionSheetItem {
 public:
  // The icon is the picture file at the path; empty when it cannot be
  // read.
  static std::shared_ptr<ActionSheetItem> getItemByTitle(const std::string& title, const std::string& iconPath,
                                                         ActionSheetBlock block);
  std::string title;
  std::string iconImg;
  ActionSheetBlock block;
};
