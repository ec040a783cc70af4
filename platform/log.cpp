#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/log_limits.h"
#include "platform/log_text.h"

namespace lb {
namespace {
std::atomic<bool> gMuted{false};
std::atomic<unsigned> gCount{0};
std::mutex gWriteMutex;

// A log line is cut here; longer ones end in "...".
constexpr size_t kMaxLineBytes = 4096;

// The length of the well-formed UTF-8 sequence at `p` whose character is
// printable (not a C0 or C1 control, not DEL, not a surrogate), or 0.
size_t PrintableUtf8(const uint8_t* p, size_t n) {
  const uint8_t c = p[0];
  if (c >= 0x20 && c < 0x7F) return 1;
  size_t len = 0;
  uint32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
  else return 0;
  if (len > n) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0x80 && cp < 0xA0)) return 0;
  return len;
}

void AppendF(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendF(std::string& out, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  if (n > 0) {
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data() + at, static_cast<size_t>(n) + 1, format, again);
    out.resize(at + static_cast<size_t>(n));
  }
  va_end(again);
}

enum class Length { kNone, kChar, kShort, kLong, kLongLong, kMax, kSize, kPtrDiff, kLongDouble };

}  // namespace

void AppendLogText(std::string& out, std::string_view text, char quote) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    if (p[i] == '\\' || (quote != 0 && p[i] == static_cast<uint8_t>(quote))) {
      out += '\\';
      out += static_cast<char>(p[i++]);
    } else if (size_t len = PrintableUtf8(p + i, n - i)) {
      out.append(reinterpret_cast<const char*>(p + i), len);
      i += len;
    } else if (p[i] == '\n') {
      out += "\\n", ++i;
    } else if (p[i] == '\r') {
      out += "\\r", ++i;
    } else if (p[i] == '\t') {
      out += "\\t", ++i;
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[p[i] >> 4];
      out += kHex[p[i] & 15];
      ++i;
    }
  }
}

std::string EscapeLogText(std::string_view text, char quote) {
  std::string out;
  out.reserve(text.size());
  AppendLogText(out, text, quote);
  return out;
}

namespace {

// Formats into `out` (appending), so a caller that keeps its buffer formats
// a line without touching the heap once the buffer has grown.
void AppendLogLine(std::string& out, const char* fmt, va_list args) {
  if (fmt == nullptr) return;
  va_list ap;
  va_copy(ap, args);
  const char* p = fmt;
  while (*p) {
    if (*p != '%') {
      const char* next = std::strchr(p, '%');
      const size_t n = next ? static_cast<size_t>(next - p) : std::strlen(p);
      out.append(p, n);
      p += n;
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      out += '%';
      ++p;
      continue;
    }
    // The conversion is rebuilt with its star values written out, so each
    // argument is formatted alone with its own type.
    std::string conversion = "%";
    while (*p && std::strchr("-+ #0", *p)) conversion += *p++;
    if (*p == '*') {
      ++p;
      const int width = va_arg(ap, int);
      if (width < 0 && conversion.find('-') == std::string::npos) conversion += '-';
      conversion += std::to_string(width < 0 ? -static_cast<long>(width) : width);
    } else {
      while (std::isdigit(static_cast<unsigned char>(*p))) conversion += *p++;
    }
    int precision = -1;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        ++p;
        precision = va_arg(ap, int);
      } else {
        precision = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) precision = precision * 10 + (*p++ - '0');
      }
    }
    Length length = Length::kNone;
    if (*p == 'h') {
      ++p;
      length = *p == 'h' ? (++p, Length::kChar) : Length::kShort;
    } else if (*p == 'l') {
      ++p;
      length = *p == 'l' ? (++p, Length::kLongLong) : Length::kLong;
    } else if (*p == 'q') {
      ++p, length = Length::kLongLong;
    } else if (*p == 'j') {
      ++p, length = Length::kMax;
    } else if (*p == 'z') {
      ++p, length = Length::kSize;
    } else if (*p == 't') {
      ++p, length = Length::kPtrDiff;
    } else if (*p == 'L') {
      ++p, length = Length::kLongDouble;
    }
    const char conv = *p;
    if (conv == '\0') {
      out.append(start);
      break;
    }
    ++p;
    const std::string withPrecision = precision >= 0 ? conversion + "." + std::to_string(precision) : conversion;
    switch (conv) {
      case 's': {
        const char* s = va_arg(ap, const char*);
        if (s != nullptr && conversion.size() == 1) {
          // No width or flags: escaped straight into the line.
          const size_t n = precision >= 0 ? strnlen(s, static_cast<size_t>(precision)) : std::strlen(s);
          AppendLogText(out, std::string_view(s, n));
          break;
        }
        std::string text;
        if (s == nullptr) {
          text = "(null)";
        } else {
          const size_t n = precision >= 0 ? strnlen(s, static_cast<size_t>(precision)) : std::strlen(s);
          text = EscapeLogText(std::string_view(s, n));
        }
        AppendF(out, (conversion + "s").c_str(), text.c_str());
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(ap, int));
        if (conversion.size() == 1) AppendLogText(out, std::string_view(&c, 1));
        else AppendF(out, (conversion + "s").c_str(), EscapeLogText(std::string_view(&c, 1)).c_str());
        break;
      }
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        const bool isSigned = conv == 'd' || conv == 'i';
        const std::string f = withPrecision + (isSigned ? "lld" : std::string("ll") + conv);
        long long v = 0;
        unsigned long long u = 0;
        if (isSigned) {
          switch (length) {
            case Length::kLong: v = va_arg(ap, long); break;
            case Length::kLongLong: v = va_arg(ap, long long); break;
            case Length::kMax: v = va_arg(ap, intmax_t); break;
            case Length::kSize:
            case Length::kPtrDiff: v = va_arg(ap, ptrdiff_t); break;
            case Length::kChar: v = static_cast<signed char>(va_arg(ap, int)); break;
            case Length::kShort: v = static_cast<short>(va_arg(ap, int)); break;
            default: v = va_arg(ap, int); break;
          }
        } else {
          switch (length) {
            case Length::kLong: u = va_arg(ap, unsigned long); break;
            case Length::kLongLong: u = va_arg(ap, unsigned long long); break;
            case Length::kMax: u = va_arg(ap, uintmax_t); break;
            case Length::kSize:
            case Length::kPtrDiff: u = va_arg(ap, size_t); break;
            case Length::kChar: u = static_cast<unsigned char>(va_arg(ap, unsigned)); break;
            case Length::kShort: u = static_cast<unsigned short>(va_arg(ap, unsigned)); break;
            default: u = va_arg(ap, unsigned); break;
          }
        }
        if (isSigned) AppendF(out, f.c_str(), v);
        else AppendF(out, f.c_str(), u);
        break;
      }
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A': {
        if (length == Length::kLongDouble) {
          const long double v = va_arg(ap, long double);
          AppendF(out, (withPrecision + "L" + conv).c_str(), v);
        } else {
          const double v = va_arg(ap, double);
          AppendF(out, (withPrecision + conv).c_str(), v);
        }
        break;
      }
      case 'p': {
        void* v = va_arg(ap, void*);
        AppendF(out, (conversion + "p").c_str(), v);
        break;
      }
      case 'n':
        (void)va_arg(ap, void*);
        break;
      default:
        // Not a conversion this writer knows: its text stands, no argument
        // is taken.
        out.append(start, p);
        break;
    }
  }
  va_end(ap);
}

}  // namespace

std::string FormatLogLine(const char* fmt, va_list args) {
  std::string out;
  AppendLogLine(out, fmt, args);
  return out;
}

namespace {

// Set when this thread's line buffer is gone: a thread's buffers are freed
// before the process's statics, whose destructors may still log.
thread_local bool tLineGone = false;

struct LineBuffer {
  std::string text;
  ~LineBuffer() { tLineGone = true; }
};

// Kept per thread: a frame's log lines must not allocate.
std::string& LineOfThisThread() {
  thread_local LineBuffer buffer;
  return buffer.text;
}

}  // namespace

void LogV(const char* fmt, va_list args) {
  gCount.fetch_add(1, std::memory_order_relaxed);
  if (gMuted.load(std::memory_order_relaxed)) return;
  std::string lastWords;
  std::string& line = tLineGone ? lastWords : LineOfThisThread();
  line.clear();
  AppendLogLine(line, fmt, args);
  if (line.size() > kMaxLineBytes) {
    size_t cut = kMaxLineBytes;
    // Never in the middle of a character.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
    line += "...";
  }
  if (line.empty() || line.back() != '\n') line += '\n';
  std::lock_guard<std::mutex> lock(gWriteMutex);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void Log(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  LogV(fmt, args);
  va_end(args);
}

bool SetLogMuted(bool muted) { return gMuted.exchange(muted); }
unsigned LogLineCount() { return gCount.load(); }

namespace {
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

void LogThrottle::SetSource(std::string source) { source_ = std::move(source); }

bool LogThrottle::Allow() {
  const int64_t now = SteadyMs();
  if (now - secondMs_ >= 1000) {
    if (leftOut_ > 0)
      Log("log: %d lines about %s were left out (more than %d a second)", leftOut_, source_.c_str(), perSecond_);
    secondMs_ = now;
    lines_ = 0;
    leftOut_ = 0;
  }
  if (lines_ >= perSecond_) {
    ++leftOut_;
    return false;
  }
  ++lines_;
  return true;
}

void LogThrottle::Line(const char* fmt, ...) {
  if (!Allow()) return;
  va_list args;
  va_start(args, fmt);
  LogV(fmt, args);
  va_end(args);
}

LogFiles& LogFiles::Get() {
  static LogFiles* files = new LogFiles();
  return *files;
}

void LogFiles::SetMaxBytesForTesting(uint64_t maxBytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  maxBytes_ = maxBytes == 0 ? kMaxBytes : maxBytes;
  files_.clear();
}

bool LogFiles::Append(const std::string& path, const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  File& file = files_[path];
  const std::string text = line + "\n";
  auto fail = [&](int error) {
    if (!file.failed)
      Log("log: %s cannot be written (%s); its lines are left out until it can", path.c_str(), std::strerror(error));
    file.failed = true;
    return false;
  };
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<uint64_t>(st.st_size) + text.size() > maxBytes_) {
    // The file moves aside whole and a new one starts: lines stay whole.
    ::close(fd);
    if (std::rename(path.c_str(), (path + ".1").c_str()) != 0) return fail(errno);
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return fail(errno);
  }
  // One write per line keeps lines of several threads whole in the file.
  const ssize_t written = ::write(fd, text.data(), text.size());
  const int error = errno;
  ::close(fd);
  if (written != static_cast<ssize_t>(text.size())) return fail(written < 0 ? error : ENOSPC);
  if (file.failed) Log("log: %s is written again", path.c_str());
  file.failed = false;
  return true;
}

}  // namespace lb
