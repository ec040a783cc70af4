// The contact sheet: build/screens/index.html shows every picture the tests
// saved there, each under the test that took it, so the whole game can be
// looked over in one page. A picture is traced to the test whose source
// names it; one whose name is built at run time gets a note beside it
// ("<name>.png.test") from the test that wrote it, where that test's binary
// installs the listener (InstallContactSheetListener).
#pragma once

#include <string>

namespace lbtest {

// A test listener: after each test, pictures written during it get their
// note; at the end of the run the sheet is written anew.
void InstallContactSheetListener();
// Writes <folder>/index.html from the pictures there (replaced whole, so a
// reader never sees half a page); false when it cannot be written.
bool WriteContactSheet(const std::string& folder);

}  // namespace lbtest
