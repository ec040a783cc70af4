// Every token, code and key this server hands out, one a line, in
// issued_secrets.txt beside the accounts: the tests read it to check that
// no log of the game (or of this server) ever shows one.
#include <cstdio>
#include <mutex>
#include <string>

#include "tools/localserver/server.h"

namespace localserver {

namespace {
std::mutex gMutex;
std::string gPath;
}  // namespace

void SetIssuedSecretsFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(gMutex);
  gPath = folder.empty() ? std::string() : folder + "/issued_secrets.txt";
}

void NoteIssuedSecret(const std::string& value) {
  if (value.empty() || value.find('\n') != std::string::npos) return;
  std::lock_guard<std::mutex> lock(gMutex);
  if (gPath.empty()) return;
  if (FILE* f = std::fopen(gPath.c_str(), "a")) {
    std::fprintf(f, "%s\n", value.c_str());
    std::fclose(f);
  }
}

}  // namespace localserver
