#include "platform/note_center.h"

#include <vector>

namespace lb {

// Never destroyed: singletons that observe it remove themselves while the
// process ends, in whatever order their own destructors run.
NoteCenter& NoteCenter::Default() {
  static NoteCenter* center = new NoteCenter;
  return *center;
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
