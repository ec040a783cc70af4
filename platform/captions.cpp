/*
 * Holds each caption's English and Chinese text in a constant table, copies the table once into
 * strings and hands out references into that copy. CaptionText takes the language from g_language,
 * fills it from the locale variables while it is still -1, and falls back to the English column
 * when the chosen text is empty. The table, the copy and the log flags all use the Caption value
 * as index, so the rows must stand in the enum's order. Column 0 is English and column 1 Chinese,
 * matching the values of CaptionLanguage.
 */
#include "platform/captions.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <initializer_list>

#include "platform/log.h"

namespace lb {

namespace {

struct Row {
  const char* english;
  const char* chinese;  // null or empty: falls back to English
};

// A new Caption needs its row at the same position. A row too many does not compile, but a row too
// few leaves null pointers at the end, and Texts() cannot make a string from a null English text.
// The Chinese is UTF-8 written as hex escapes; the literal before "Fenwick" is split because F is
// a hex digit and would otherwise be read as part of the escape.
constexpr std::array<Row, static_cast<size_t>(Caption::kCount)> kRows = {{
    {"System notice", "\xE7\xB3\xBB\xE7\xBB\x9F\xE5\x85\xAC\xE5\x91\x8A"},
    {"Close", "\xE5\x85\xB3\xE9\x97\xAD"},
    {"Details", "\xE8\xAF\xA6\xE6\x83\x85"},
    {"Cancel", "\xE5\x8F\x96\xE6\xB6\x88"},
    {"OK", "\xE7\xA1\xAE\xE5\xAE\x9A"},
    {"Share", "\xE5\x88\x86\xE4\xBA\xAB"},
    {"Open in browser", "\xE6\xB5\x8F\xE8\xA7\x88\xE5\x99\xA8\xE6\x89\x93\xE5\xBC\x80"},
    {"All areas", "\xE5\x85\xA8\xE5\x9B\xBD"},
    {"Game paused", "\xE6\xB8\xB8\xE6\x88\x8F\xE6\x9A\x82\xE5\x81\x9C"},
    {"Notice", "\xE5\x85\xAC\xE5\x91\x8A"},  // 公告
    {"Loading...", "\xE5\x8A\xA0\xE8\xBD\xBD\xE4\xB8\xAD..."},  // 加载中...
    {"Not loaded. Tap to retry.", "\xE5\x8A\xA0\xE8\xBD\xBD\xE5\xA4\xB1\xE8\xB4\xA5\xEF\xBC\x8C\xE7\x82\xB9\xE5\x87\xBB\xE9\x87\x8D\xE8\xAF\x95"},  // 加载失败，点击重试
    {"The page did not load. Check the network and try again.", "\xE7\xBD\x91\xE9\xA1\xB5\xE5\x8A\xA0\xE8\xBD\xBD\xE5\xA4\xB1\xE8\xB4\xA5\xEF\xBC\x8C\xE8\xAF\xB7\xE6\xA3\x80\xE6\x9F\xA5\xE7\xBD\x91\xE7\xBB\x9C\xE5\x90\x8E\xE9\x87\x8D\xE8\xAF\x95"},  // 网页加载失败，请检查网络后重试
    {"Reload", "\xE9\x87\x8D\xE6\x96\xB0\xE5\x8A\xA0\xE8\xBD\xBD"},  // 重新加载
    {"Back", "\xE5\x90\x8E\xE9\x80\x80"},  // 后退
    {"Forward", "\xE5\x89\x8D\xE8\xBF\x9B"},  // 前进
    {"Home", "\xE9\xA6\x96\xE9\xA1\xB5"},  // 首页
    {"Refresh", "\xE5\x88\xB7\xE6\x96\xB0"},  // 刷新
    {"Stop", "\xE5\x81\x9C\xE6\xAD\xA2"},  // 停止
    {"Recommend", "\xE6\x8E\xA8\xE8\x8D\x90"},  // 推荐
    {"Shared link", "\xE5\x88\x86\xE4\xBA\xAB\xE9\x93\xBE\xE6\x8E\xA5"},  // 分享链接
    {"This address cannot be opened in a browser", "\xE7\xBD\x91\xE5\x9D\x80\xE8\xA7\xA3\xE6\x9E\x90\xE5\xA4\xB1\xE8\xB4\xA5\xEF\xBC\x8C\xE6\x97\xA0\xE6\xB3\x95\xE4\xBD\xBF\xE7\x94\xA8\xE5\xA4\x96\xE9\x83\xA8\xE6\xB5\x8F\xE8\xA7\x88\xE5\x99\xA8\xE6\x89\x93\xE5\xBC\x80"},  // 网址解析失败，无法使用外部浏览器打开
    {"This address is not valid and cannot be opened", "\xE7\xBD\x91\xE5\x9D\x80\xE6\x97\xA0\xE6\x95\x88\xEF\xBC\x8C\xE6\x97\xA0\xE6\xB3\x95\xE6\x89\x93\xE5\xBC\x80"},  // 网址无效，无法打开
    {"Logged in", "\xE7\x99\xBB\xE5\xBD\x95\xE6\x88\x90\xE5\x8A\x9F"},  // 登录成功
    {"Shared", "\xE5\x88\x86\xE4\xBA\xAB\xE6\x88\x90\xE5\x8A\x9F"},  // 分享成功
    {"Share cancelled", "\xE5\x8F\x96\xE6\xB6\x88\xE5\x88\x86\xE4\xBA\xAB"},  // 取消分享
    {"Share to Tidepool", "\xE5\x88\x86\xE4\xBA\xAB\xE6\xBD\xAE\xE6\xB1\xA0"},  // 分享潮池
    {"Share to Fenwick", "\xE5\x88\x86\xE4\xBA\xAB" "Fenwick"},  // 分享Fenwick
    {"Palaver friends", "\xE5\xB8\x95\xE6\x8B\x89\xE5\xA5\xBD\xE5\x8F\x8B"},  // 帕拉好友
    {"Lumo friends", "Lumo\xE5\xA5\xBD\xE5\x8F\x8B"},  // Lumo好友
    {"Network error", "\xE7\xBD\x91\xE7\xBB\x9C\xE9\x94\x99\xE8\xAF\xAF"},  // 网络错误
    {"No network connection.", "\xE7\xBD\x91\xE7\xBB\x9C\xE8\xBF\x9E\xE6\x8E\xA5\xE4\xB8\x8D\xE5\x8F\xAF\xE7\x94\xA8\xE3\x80\x82"},  // 网络连接不可用。
    {"Got it", "\xE6\x88\x91\xE7\x9F\xA5\xE9\x81\x93\xE5\x95\xA6"},  // 我知道啦
    {"Share failed", "\xE5\x88\x86\xE4\xBA\xAB\xE5\xA4\xB1\xE8\xB4\xA5"},  // 分享失败
    {"The title must not be empty", "\xE6\xA0\x87\xE9\xA2\x98\xE4\xB8\x8D\xE8\x83\xBD\xE4\xB8\xBA\xE7\xA9\xBA"},  // 标题不能为空
    {"Choose", "\xE9\x80\x89\xE5\x8F\x96"},  // 选取
    {"Move and scale", "\xE7\xA7\xBB\xE5\x8A\xA8\xE5\x92\x8C\xE7\xBC\xA9\xE6\x94\xBE"},  // 移动和缩放
    {"Picture set", "\xE8\xAE\xBE\xE7\xBD\xAE\xE6\x88\x90\xE5\x8A\x9F"},  // 设置成功
    {"Not set. Log in again and retry :)", "\xE8\xAE\xBE\xE7\xBD\xAE\xE5\x87\xBA\xE9\x94\x99\xE4\xBA\x86\xEF\xBC\x8C\xE8\xAF\xB7\xE9\x87\x8D\xE6\x96\xB0\xE7\x99\xBB\xE5\xBD\x95\xE5\x86\x8D\xE5\xB0\x9D\xE8\xAF\x95\xE4\xB8\x8B\xE5\x91\xA2:)"},  // 设置出错了，请重新登录再尝试下呢:)
    {"Retry", "\xE9\x87\x8D\xE8\xAF\x95"},  // 重试
    {"Network trouble. Check it and retry :)", "\xE7\xBD\x91\xE7\xBB\x9C\xE6\x9C\x89\xE9\x97\xAE\xE9\xA2\x98\xEF\xBC\x8C\xE6\xA3\x80\xE6\x9F\xA5\xE4\xB8\x80\xE4\xB8\x8B\xE7\xBD\x91\xE7\xBB\x9C\xE5\x86\x8D\xE9\x87\x8D\xE8\xAF\x95:)"},  // 网络有问题，检查一下网络再重试:)
    {"Error", "\xE9\x94\x99\xE8\xAF\xAF"},  // 错误
    {"Accept", "\xE6\x8E\xA5\xE5\x8F\x97"},  // 接受
    {"Resume", "\xE7\xBB\xA7\xE7\xBB\xAD\xE6\xB8\xB8\xE6\x88\x8F"},  // 继续游戏
    {"Quit", "\xE9\x80\x80\xE5\x87\xBA"},  // 退出
    {"The page could not be loaded:", "\xE7\xBD\x91\xE9\xA1\xB5\xE6\x97\xA0\xE6\xB3\x95\xE5\x8A\xA0\xE8\xBD\xBD\xEF\xBC\x9A"},  // 网页无法加载：
}};

// -1 until the locale was read.
std::atomic<int> g_language{-1};
// One flag per caption, false at start, so that a caption drawn every frame does not log its
// fallback every time.
std::atomic<bool> g_missingLogged[static_cast<size_t>(Caption::kCount)];

// The value of the first variable that is set and not empty; an empty one counts as unset. With
// LC_ALL="" and LANG="zh_CN.UTF-8" the result is "zh_CN.UTF-8". With none set it is "", which the
// caller reads as English.
const char* FirstSet(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* v = std::getenv(name);
    if (v != nullptr && v[0] != '\0') return v;
  }
  return "";
}

// Made once from the table; only a test changes an entry, before it reads.
std::array<std::array<std::string, 2>, kRows.size()>& Texts() {
  // Built on first use and kept until the program ends, which is what lets CaptionText return
  // references instead of copies.
  static std::array<std::array<std::string, 2>, kRows.size()> texts = [] {
    std::array<std::array<std::string, 2>, kRows.size()> out;
    for (size_t i = 0; i < kRows.size(); ++i) {
      out[i][0] = kRows[i].english;
      // A string cannot be made from null, so a missing Chinese text becomes "", the mark
      // CaptionText tests for its fallback.
      out[i][1] = kRows[i].chinese ? kRows[i].chinese : "";
    }
    return out;
  }();
  return texts;
}

}  // namespace

CaptionLanguage CaptionLanguageOfLocale() {
  const std::string locale = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
  // rfind with start 0 can match only at the beginning, so this is a prefix test: "zh_TW" gives
  // Chinese, "en_US" or "C" English.
  return locale.rfind("zh", 0) == 0 ? CaptionLanguage::kChinese : CaptionLanguage::kEnglish;
}

void SetCaptionLanguage(CaptionLanguage language) { g_language = static_cast<int>(language); }
// Back to the unread state: the next CaptionText looks at the locale variables again.
void ResetCaptionLanguage() { g_language = -1; }

// Overwrites the string in place, so a reference CaptionText gave out earlier for this entry shows
// the new text. A caption outside the table is ignored.
void SetCaptionForTesting(Caption caption, CaptionLanguage language, const std::string& text) {
  const size_t index = static_cast<size_t>(caption);
  if (index >= kRows.size()) return;
  Texts()[index][static_cast<size_t>(language)] = text;
  // Lets the fallback be logged once more for the changed caption.
  g_missingLogged[index] = false;
}

// Goes through all rows without stopping at the first match, since two captions may share a text,
// and collects both languages of each match without repeats. "Close" gives "Close" and its Chinese
// text.
std::vector<std::string> CaptionTextsLike(const std::string& shown) {
  std::vector<std::string> out;
  // An empty text would match each row that lacks a translation.
  if (shown.empty()) return out;
  for (const auto& row : Texts()) {
    if (row[0] != shown && row[1] != shown) continue;
    for (const std::string& text : row)
      if (!text.empty() && std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
  }
  return out;
}

const std::string& CaptionText(Caption caption) {
  static const std::string kEmpty;
  const size_t index = static_cast<size_t>(caption);
  if (index >= kRows.size()) return kEmpty;
  int language = g_language.load();
  if (language < 0) {
    language = static_cast<int>(CaptionLanguageOfLocale());
    // Kept, so later calls skip the environment; a locale changed afterwards counts only after
    // ResetCaptionLanguage.
    g_language = language;
  }
  const auto& texts = Texts();
  const std::string& chosen = texts[index][language == static_cast<int>(CaptionLanguage::kChinese) ? 1 : 0];
  if (!chosen.empty()) return chosen;
  // exchange returns the old flag, so only the call that turns it from false to true logs.
  if (!g_missingLogged[index].exchange(true))
    LB_LOG("Captions...caption %zu has no text in the locale's language; shown in English", index);
  return texts[index][0];
}

}  // namespace lb
