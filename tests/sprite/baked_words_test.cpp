// Words drawn into the bundle's pictures, read from the lists spritepack
// writes beside each container: each stands out from the plate it was
// drawn on (3:1, the drawn-text check's floor), so a badge reads on every
// screen that shows it. The art that does not yet is named below with its
// reason; an entry whose words now read is itself a fault, so the list only
// shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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

// "<container>:<words>" of art whose words stand out less than 3:1, and why.
struct Allowance {
  const char* words;
  const char* reason;
};
constexpr const char* kWhiteOnAccent =
    "white words on an accent plate (energy green, orange, gold, light blue, grey-blue): the plate's redraw takes "
    "the page's dark ink or a deeper shade";
constexpr const char* kNotYetWon = "a mark the player has not won yet is shown greyed on its plate on purpose";
constexpr Allowance kAllowed[] = {
    {"ActiveLogin:v", kWhiteOnAccent},
    {"FriendsFloorStart:1", kWhiteOnAccent},
    {"FriendsFloorStart:2", kWhiteOnAccent},
    {"FriendsFloorStart:5", kWhiteOnAccent},
    {"Gaming:ST", kWhiteOnAccent},
    {"MainPage:1", kWhiteOnAccent},
    {"MainPage:2", kWhiteOnAccent},
    {"MainPage:ON", kWhiteOnAccent},
    {"MusicInfo:AC", kWhiteOnAccent},
    {"MusicInfo:SSS", kWhiteOnAccent},
    {"MusicRace:R", kWhiteOnAccent},
    {"MusicRace:O", kWhiteOnAccent},
    {"PaPaGaming_1:UP", kWhiteOnAccent},
    {"PersonalInformation:V", kWhiteOnAccent},
    {"PvpCompare:P", kWhiteOnAccent},
    {"PvpCompare:G", kWhiteOnAccent},
    {"PvpCompare:O", kWhiteOnAccent},
    {"PvpLevelChange:LEVEL 1", kWhiteOnAccent},
    {"PvpLevelChange:LEVEL 2", kWhiteOnAccent},
    {"PvpLevelChange:LEVEL 3", kWhiteOnAccent},
    {"PvpLevelChange:LEVEL 6", kWhiteOnAccent},
    {"Revive:KEY", kWhiteOnAccent},
    {"SelectSong:HOT", kWhiteOnAccent},
    {"SelectSong:REWARD", kWhiteOnAccent},
    {"SelectSong:FREE", kWhiteOnAccent},
    {"Shopping:HOT", kWhiteOnAccent},
    {"ShortFloorMode:1", kWhiteOnAccent},
    {"ShortFloorMode:2", kWhiteOnAccent},
    {"Summarize:EXP", kWhiteOnAccent},
    {"Summarize:1P", kWhiteOnAccent},
    {"Summarize:RANK UP", kWhiteOnAccent},
    {"Summarize:FULL COMBO", kWhiteOnAccent},
    {"TopBar:4", kWhiteOnAccent},
    {"TopBar:5", kWhiteOnAccent},
    {"TopBar:6", kWhiteOnAccent},
    {"TopBar:7", kWhiteOnAccent},
    {"TopBar:8", kWhiteOnAccent},
    {"TopBar:9", kWhiteOnAccent},
    {"TopBar:-1", kWhiteOnAccent},
    {"quest:OK", kWhiteOnAccent},
    {"quest:v", kWhiteOnAccent},
    {"MusicInfo:AC:grey", kNotYetWon},
    {"MusicInfo:SSS:grey", kNotYetWon},
    {"MusicInfo:BT:grey", kNotYetWon},
};

// The key an entry goes by: greyed marks (ink and plate both dark) apart.
std::string KeyOf(const std::string& container, const lb::BakedText& t) {
  const bool grey = Luminance(t.colour) < 0.1 && Luminance(t.plate) < 0.1;
  return container + ":" + t.words + (grey ? ":grey" : "");
}

TEST(BakedWords, EveryWordInThePicturesStandsOutFromItsPlate) {
  const fs::path bundle(LANEBEAT_BUNDLE_DIR);
  std::set<std::string> failing, checked;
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
        if ((t.plate & 0xFF) < 0x80 || !Readable(t.words)) continue;  // on a clear page, or a mark
        checked.insert(KeyOf(container, t));
        if (Contrast(t.colour, t.plate) < 3.0) failing.insert(KeyOf(container, t));
      }
  }
  EXPECT_GT(lists, 20u) << "spritepack lists the words of the bundle's art";
  std::set<std::string> allowed;
  for (const Allowance& a : kAllowed) allowed.insert(a.words);
  for (const std::string& f : failing)
    EXPECT_TRUE(allowed.count(f)) << f << ": its words stand out less than 3:1 from their plate";
  for (const std::string& a : allowed)
    EXPECT_TRUE(failing.count(a) || !checked.count(a))
        << a << " reads now: take it out of the allowances";
}

}  // namespace
