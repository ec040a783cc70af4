#include "platform/note_center.h"

#include <vector>

namespace lb {

NoteCenter& NoteCenter::Default() {
  static NoteCenter center;
  return center;
}

int NoteCenter::Add(const std::string& name, Observer observer) {
  int id = nextId_++;
  entries_[id] = Entry{name, std::move(observer)};
  return id;
}

void NoteCenter::Remove(int id) { entries_.erase(id); }

void NoteCenter::Post(const std::string& name) {
  std::vector<Observer> due;
  for (const auto& [id, e] : entries_) {
    if (e.name == name) due.push_back(e.observer);
  }
  for (const Observer& o : due) o(name);
}

void NoteCenter::Clear() { entries_.clear(); }

}  // namespace lb
