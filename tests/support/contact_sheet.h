// The contact sheet: build/screens/index.html shows every picture the tests
// saved there, each under the test that took it, so the whole game can be
// looked over in one page. A picture saved through a screen fixture names
// its test in a note beside it ("<name>.png.test"); one a game run took
// (`screenshot` in a script) is traced to the test whose source names it.
#pragma once

#include <string>

namespace lbtest {

// Notes `testName` for `pngPath` (a picture just written), then writes the
// sheet of its folder anew.
void NotePicture(const std::string& pngPath, const std::string& testName);
// The test that runs now, as "Suite.Name"; empty outside a test.
std::string CurrentTestName();
// Writes <folder>/index.html from the pictures there (replaced whole, so a
// reader never sees half a page); false when it cannot be written.
bool WriteContactSheet(const std::string& folder);

}  // namespace lbtest
