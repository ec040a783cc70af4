// The page pictures' folder: never past its bound, the pictures used
// longest ago going first, never one an open page shows, and what earlier
// runs left counted from the start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/page/page_pictures.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using lb::page::PictureCache;

// What lies in the folder, in bytes.
uint64_t OnDisk(const std::string& folder, const std::vector<std::string>& names) {
  uint64_t total = 0;
  for (const std::string& name : names) {
    struct stat st {};
    if (::stat((folder + "/" + name).c_str(), &st) == 0) total += static_cast<uint64_t>(st.st_size);
  }
  return total;
}

TEST(PictureCache, TheOldestGoFirstNeverOneShownAndTheBoundHolds) {
  lbtest::TempDir dir;
  lbtest::ScopedFolders folders("", dir.path());
  PictureCache& cache = PictureCache::Get();
  cache.ForgetForTesting();
  const std::string folder = PictureCache::Folder();
  const uint64_t eighth = PictureCache::kBytes / 8;
  const std::vector<uint8_t> picture(eighth, 0x5A);
  // Two pictures an earlier run left, the first the older.
  ASSERT_TRUE(lb::MakeDirs(folder));
  for (const char* name : {"earlier1.jpg", "earlier2.jpg"})
    ASSERT_TRUE(lb::WriteWholeFile(folder + "/" + name, picture.data(), picture.size()));
  utimbuf old{1000, 1000};
  ASSERT_EQ(::utime((folder + "/earlier1.jpg").c_str(), &old), 0);
  const bool muted = lb::SetLogMuted(true);

  // Six fit beside them; the seventh takes the older one's place.
  std::vector<std::string> shown;
  for (int i = 0; i < 7; ++i) shown.push_back(cache.Put("shown" + std::to_string(i) + ".jpg", picture));
  for (const std::string& path : shown) EXPECT_FALSE(path.empty());
  EXPECT_FALSE(lb::IsRegularFile(folder + "/earlier1.jpg"));
  EXPECT_TRUE(lb::IsRegularFile(folder + "/earlier2.jpg"));
  EXPECT_EQ(cache.TotalBytes(), PictureCache::kBytes);
  // A page let its first picture go: it is newer than what the earlier
  // run left, which goes next.
  cache.Release(shown[0]);
  EXPECT_FALSE(cache.Put("next.jpg", picture).empty());
  EXPECT_FALSE(lb::IsRegularFile(folder + "/earlier2.jpg"));
  EXPECT_TRUE(lb::IsRegularFile(shown[0]));
  EXPECT_FALSE(cache.Put("after.jpg", picture).empty());
  EXPECT_FALSE(lb::IsRegularFile(shown[0]));
  // Every file is shown now: the next is not kept, and nothing shown goes.
  EXPECT_TRUE(cache.Put("nowhere.jpg", picture).empty());
  EXPECT_FALSE(lb::IsRegularFile(folder + "/nowhere.jpg"));
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_TRUE(lb::IsRegularFile(shown[i])) << shown[i];
  // The same picture again is the same file, held once more.
  EXPECT_EQ(cache.Put("next.jpg", picture), folder + "/next.jpg");
  EXPECT_EQ(cache.TotalBytes(), PictureCache::kBytes);
  EXPECT_EQ(OnDisk(folder, {"shown1.jpg", "shown2.jpg", "shown3.jpg", "shown4.jpg", "shown5.jpg", "shown6.jpg",
                            "next.jpg", "after.jpg"}),
            PictureCache::kBytes);
  EXPECT_EQ(cache.Files(), 8u);
  lb::SetLogMuted(muted);
  cache.ForgetForTesting();
}

}  // namespace
