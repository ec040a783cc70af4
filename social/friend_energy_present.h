// The energy-present state of the friend rows of rank lists: which
// friends were presented today, the targets of the last present and ask,
// and which energy buttons each registered row shows. The present list
// answers (335) and the ask window come with the present feature; until
// then a friend's row offers a present unless one was made.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace MYUI {
class Control;
}

class FriendEnergyPresent {
 public:
  static FriendEnergyPresent* GetInstance();

  // A row whose user string is the friend's open id.
  void AddRow(MYUI::Control* row);
  // Forgets every registered row that is a child of `list`.
  void RemoveRowsOf(const MYUI::Control* list);
  void SetPresented(const std::string& openId);
  bool IsPresented(const std::string& openId) const { return presented_.count(openId) != 0; }
  size_t RowCount() const { return rows_.size(); }

  std::string presentTarget;
  std::string askTarget;

 private:
  FriendEnergyPresent() = default;
  void ShowButtons(MYUI::Control* row) const;
  std::vector<MYUI::Control*> rows_;
  std::set<std::string> presented_;
};
