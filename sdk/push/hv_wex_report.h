// The Wex runtime's failed checks. A report is two lines in the push log
// and the operation goes on as its caller expects: a malformed peer body
// must cost a log line and a nil, never the process.
#pragma once

#include <string>

// "[hvpush]exception.name= KilnSerializableException" and
// "[hvpush]exception.reason= <operation>, <line>: assert(<condition>) fail!".
void HVWexReport(const char* operation, int line, const char* condition);

// For tests: how many reports were written and the last condition text.
unsigned HVWexReportCount();
const std::string& HVWexLastReportCondition();

// Reports when `failed` holds; gives `failed` so a caller can stop.
#define HV_WEX_REPORT_IF(failed, operation, condition) \
  ((failed) ? (HVWexReport((operation), __LINE__, (condition)), true) : false)
