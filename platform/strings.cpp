#include "platform/strings.h"

namespace lb {

void SplitString(std::vector<std::string>& out, std::string_view text, char separator) {
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
    out.emplace_back(text.substr(start, at - start));
  if (start < text.size()) out.emplace_back(text.substr(start));
}

}  // namespace lb
