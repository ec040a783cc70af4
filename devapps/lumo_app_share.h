// The stand-in Lumo app's share road: opened at
// "mlumoapi://share/to_fri?...", it reads what the share names (texts from
// the URL, file and preview from the large-data board the share says:
// the general board when "generalpastboard" is "1", else the named board
// "com.karvane.mlumo.api.apiLargeData"), logs what it got as kinds and
// byte counts, and answers on the share's callback scheme:
// "<callback_name>://response_from_lumo?error=0" (-4 when the player
// cancels). The app reads its openings a frame late, so the answer
// reaches the game on the frame after the share.
//
// It reads the boards as any other app would: binary property lists, no
// code of the game's SDK.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace devapps {

// One share as the app took it.
struct LumoShareTaken {
  std::string url;
  std::string kind;   // the share's "file_type"
  std::string title;  // decoded
  size_t fileBytes = 0;
  size_t previewBytes = 0;
  bool generalBoard = false;
  std::string callback;  // the scheme it answers on; empty: none named
};

class LumoShareTaker {
 public:
  static constexpr const char* kShareUrl = "mlumoapi://share/to_fri";
  static constexpr const char* kLargeDataBoard = "com.karvane.mlumo.api.apiLargeData";

  explicit LumoShareTaker(bool cancel) : cancel_(cancel) {}
  // Whether `url` is a share; it is then read and answered.
  bool Take(const std::string& url);

  // Every share taken in this process, in order (lumoshare, tests).
  static const std::vector<LumoShareTaken>& Taken();

 private:
  bool cancel_;
};

}  // namespace devapps
