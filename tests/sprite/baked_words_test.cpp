// Words drawn into the bundle's pictures, read from the lists spritepack
// writes beside each container, follow assets/ART.md: each stands out from
// the plate it was drawn on (3:1, the drawn-text check's floor), is set at
// 16 px or more, and shows whole in its module. What does not, by design,
// is named below with the reason ART.md gives; an entry that no longer
// names a fault is itself one, so the list only shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/baked_texts.h"
#include "engine/bsprite_format.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

double Luminance(uint32_t rgba) {
  const auto channel = [](uint32_t v) {
    const double c = double(v & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgba >> 24) + 0.7152 * channel(rgba >> 16) + 0.0722 * channel(rgba >> 8);
}

double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A player reads letters and digits; a lone star or note is a mark.
bool Readable(const std::string& words) {
  return std::any_of(words.begin(), words.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// "<container>:<words>[:grey]" of art that does not follow the rules, and
// why.
struct Allowance {
  const char* words;
  const char* reason;
};
constexpr Allowance kAllowed[] = {
    {"MusicInfo:SSS:grey", "a mark the player has not won yet is shown greyed on its plate on purpose (ART.md)"},
};

// The smallest type the game sets (ART.md).
constexpr int kLeastTypePx = 16;

// The key an entry goes by: greyed marks (ink and plate both dark) apart.
std::string KeyOf(const std::string& container, const lb::BakedText& t) {
  const bool grey = Luminance(t.colour) < 0.1 && Luminance(t.plate) < 0.1;
  return container + ":" + t.words + (grey ? ":grey" : "");
}

// What is wrong with one word of a picture, or empty.
std::string FaultOf(const lb::BakedText& t) {
  std::string out;
  if ((t.plate & 0xFF) >= 0x80 && Contrast(t.colour, t.plate) < 3.0) out += " stands out less than 3:1 from its plate;";
  if (t.size < kLeastTypePx) out += " is set at " + std::to_string(t.size) + " px;";
  if (t.cut) out += " is cut by its module's edge;";
  return out;
}

TEST(BakedWords, EveryWordInThePicturesFollowsTheLook) {
  const fs::path bundle(LANEBEAT_BUNDLE_DIR);
  std::map<std::string, std::string> failing;
  size_t lists = 0;
  for (const auto& entry : fs::recursive_directory_iterator(bundle / "data")) {
    if (entry.path().extension() != ".texts") continue;
    ++lists;
    const std::string container = entry.path().stem().string();
    // The module count bounds the lines the reader takes; the container says it.
    fs::path packed = entry.path();
    packed.replace_extension(".bsprite");
    std::vector<uint8_t> bytes;
    bsprite::File file;
    ASSERT_TRUE(lb::ReadWholeFile(packed.string(), &bytes)) << packed;
    ASSERT_TRUE(bsprite::Parse(bytes.data(), bytes.size(), &file, packed.c_str())) << packed;
    for (const auto& texts : lb::ReadBakedTexts(entry.path().string(), file.modules.size()))
      for (const lb::BakedText& t : texts) {
        if (!Readable(t.words)) continue;  // a mark: the glyph check's
        if (const std::string fault = FaultOf(t); !fault.empty()) failing[KeyOf(container, t)] += fault;
      }
  }
  EXPECT_GT(lists, 20u) << "spritepack lists the words of the bundle's art";
  std::set<std::string> allowed;
  for (const Allowance& a : kAllowed) allowed.insert(a.words);
  for (const auto& [words, fault] : failing)
    EXPECT_TRUE(allowed.count(words)) << words << ":" << fault;
  for (const std::string& a : allowed)
    EXPECT_TRUE(failing.count(a)) << a << " names no fault: take it out of the allowances";
}

// The rules on planted words: a light plate under white, small type and a
// word its module cuts are each seen; dark ink on the same plate, at 16 px
// and whole, is not.
TEST(BakedWords, PlantedFaultsAreSeen) {
  const lb::BakedText good{0, 0, 60, 12, 0x11161dffu, 0x39b54affu, "EXP", 16, false};
  EXPECT_EQ(FaultOf(good), "");
  lb::BakedText t = good;
  t.colour = 0xffffffffu;
  EXPECT_EQ(FaultOf(t), " stands out less than 3:1 from its plate;");
  t = good;
  t.size = 13;
  EXPECT_EQ(FaultOf(t), " is set at 13 px;");
  t = good;
  t.cut = true;
  EXPECT_EQ(FaultOf(t), " is cut by its module's edge;");
  t = good;
  t.colour = 0xffffffffu;
  t.plate = 0x39b54a40u;  // on a mostly clear page: the plate is what the game draws behind
  EXPECT_EQ(FaultOf(t), "");
}

}  // namespace
