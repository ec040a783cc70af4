// The main page's two rank lists: the tab choice here; the pages and rows
// come with the main page stage's paging.
#include "platform/gaps.h"
#include "screens/main_page/main_page.h"
#include "ui/button.h"
#include "ui/list_box.h"

void MainPageUIImpl::SelectRankTab(int32_t tab) {
  if (BtnWeekRankTab) BtnWeekRankTab->SetEnabled(tab != 1);
  if (BtnTotalRankTab) BtnTotalRankTab->SetEnabled(tab != 2);
  ScreenKit::SetShown(ListWeekRank, tab == 1);
  ScreenKit::SetShown(ListTotalRank, tab == 2);
  EnsureShownRankContent();
}

int32_t MainPageUIImpl::GetCurrentRankTab() const { return ListWeekRank && ListWeekRank->Visible ? 1 : 2; }

void MainPageUIImpl::EnsureShownRankContent() {
  lb::LogNotBuilt("MainPageUIImpl::EnsureShownRankContent", "the rank list pages");
}

void MainPageUIImpl::RefreshRankRowPictures() {}
