// Outside text in log lines.
//
// The format of a log line is the code's own; its %s and %c arguments
// often are not (open ids, addresses, server texts, file names). The log
// writer (lb::Log), the game SDK's log writer and the local server write
// such arguments escaped, so no outside text can end a line, start a
// forged one or send escape sequences to a terminal.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace lb {

// Outside text as it may stand inside one log line: printable UTF-8 as it
// is; newline, carriage return and tab as \n, \r, \t; every other control
// byte (C0, DEL, C1), every byte of a broken or overlong UTF-8 sequence
// and every surrogate as \xNN; a backslash (and `quote`, when given) with
// a backslash before it, so an escape can never be faked.
std::string EscapeLogText(std::string_view text, char quote = 0);
void AppendLogText(std::string& out, std::string_view text, char quote = 0);

// vsnprintf with every %s and %c argument escaped as above. The format
// must be the code's own (the printf attribute of the callers checks it);
// %n is never honoured.
std::string FormatLogLine(const char* fmt, va_list args);

}  // namespace lb
