// Pasteboards: where one application leaves typed data for another. The
// general board and named boards hold items; an item maps type names
// ("content", ...) to bytes.
//
// A named board made persistent is a file, so a peer process can read and
// write it: <data>/Pasteboards/<name>.pasteboard (folder 0700, file 0600,
// written through a temporary file and a rename), a binary property list
//   {"name": <name>, "items": [ {<type>: <data>, ...}, ... ]}.
// Its file is read again on every read, so what a peer wrote counts at
// once. A file that is no such list reads as an empty board (one log line)
// and stays as it is until the board is written. The general board and
// boards that are not persistent live in this process only.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lb {

class Pasteboard {
 public:
  using Item = std::map<std::string, std::vector<uint8_t>>;
  // A board file larger than this is not read.
  static constexpr size_t kMaxFileBytes = 64u << 20;

  static Pasteboard& General();
  // The board named `name`: one in this process, else a persistent one
  // whose file exists, else (when `create`) a new board that is not
  // persistent. Null when there is none, or `name` cannot be one file name.
  static Pasteboard* Named(const std::string& name, bool create);
  // Forgets the board and removes its file.
  static void Remove(const std::string& name);
  // "<data>/Pasteboards".
  static std::string Folder();
  // Drops every board of this process (files stay).
  static void ResetForTesting();

  const std::string& name() const { return name_; }
  bool persistent() const { return persistent_; }
  // Making a board persistent writes its file; false (with a log line)
  // when it cannot be written.
  bool SetPersistent(bool persistent);

  // The value of `type` in the first item that has it.
  std::optional<std::vector<uint8_t>> DataForType(const std::string& type);
  // Replaces every item by one holding `data` under `type`; false (with a
  // log line) when a persistent board's file could not be written.
  bool SetData(const std::vector<uint8_t>& data, const std::string& type);
  std::vector<Item> Items();
  bool SetItems(std::vector<Item> items);
  // Grows by one with every change made in this process.
  int changeCount() const { return changeCount_; }

  // The file of a persistent board.
  std::string FilePath() const;

  explicit Pasteboard(std::string name) : name_(std::move(name)) {}

 private:
  std::vector<Item> Load();
  bool Store(const std::vector<Item>& items);

  std::string name_;
  bool persistent_ = false;
  int changeCount_ = 0;
  std::vector<Item> items_;  // boards that are not persistent
};

}  // namespace lb
