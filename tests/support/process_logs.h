// The logs of the game and server processes a test has running, so that a
// test that runs out of time shows how each of them ends: a failure under
// load can then be read without running it again.
#pragma once

#include <string>
#include <vector>

namespace lbtest {

// `owner` (a process object) writes its output to `path`; `name` says what
// it is ("game", "localserver"). Forget drops it when the owner ends.
void WatchLog(const void* owner, const std::string& name, const std::string& path);
void ForgetLog(const void* owner);

// The secrets a local server issues go to `path` (one a line) while it
// runs; Forget keeps what the file held, so a log read later is still
// checked against them.
void WatchSecrets(const void* owner, const std::string& path);
void ForgetSecrets(const void* owner);
// How many of the secrets issued in this test process, and of `extra`,
// `log` holds, with the first one's length and where it stands; "" when
// none. Every game's and server's log is checked when its process object
// ends, so no road test can pass with a secret in a log.
std::string SecretsIn(const std::string& log, const std::vector<std::string>& extra = {});
// Adds a failure to the running test when SecretsIn finds one.
void ExpectNoSecrets(const std::string& what, const std::string& log, const std::vector<std::string>& extra = {});

// The last `lines` lines of every watched log, each under a heading.
std::string LogTails(int lines = 30);

// The last `lines` lines of `text`.
std::string TailOf(const std::string& text, int lines);

// Once per test process: shortly before the time-out CTest gives the test
// (LANEBEAT_TEST_TIMEOUT seconds from now), the watched logs' last lines go
// to the standard error, where CTest keeps them with the time-out.
void ArmTimeoutReport();

}  // namespace lbtest
