// Linked into each test binary whose screen tests save pictures under
// build/screens (lanebeat_test(... PICTURES)), not into the support
// library: a picture whose name is built at run time gets the note of the
// test that wrote it, and the binary's run ends by writing the contact sheet
// anew, so the sheet holds every folder's pictures, whichever binary ran last.
#include "support/contact_sheet.h"

namespace {

const bool kListening = [] {
  lbtest::InstallContactSheetListener();
  return true;
}();

}  // namespace
