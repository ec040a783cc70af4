// The contact sheet: build/screens/index.html shows every picture the tests
// saved there, grouped by the screen it shows (the window under all others,
// as the drawn-text check's report "<name>.png.check" names it), each with
// the test that took it and the check's report beside it, so the whole
// game can be looked over in one page. A picture is traced to the test whose source
// names it; one whose name is built at run time gets a note beside it
// ("<name>.png.test") from the test that wrote it, where that test's binary
// installs the listener (InstallContactSheetListener).
#pragma once

#include <string>

namespace lbtest {

// A test listener: after each test, pictures written during it get their
// note; at the end of the run the sheet is written anew. A road's pictures
// (the game's own screenshots) are on the next sheet a screen test writes.
void InstallContactSheetListener();
// Writes <folder>/index.html from the pictures there (replaced whole, so a
// reader never sees half a page); false when it cannot be written.
bool WriteContactSheet(const std::string& folder);

}  // namespace lbtest
