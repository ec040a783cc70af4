/*
 * Slides a paged grid of cells and its footer up from below the screen, then closes them with one
 * reported index. showInView sets the frame, reloadData asks the delegate for the cells and lays
 * them out in that frame, and then the slide starts. Cells, cancel button, dark screen and a turn
 * of the device all end in hideWithSelectedIndex. closing_ ties the opening and closing animations
 * together and is not set back, so a sheet object serves for one showing. The delegate is a plain
 * pointer, used until the closing fade completes, so it must live that long or be cleared from
 * IconDelegate.
 */
#include "sdk/game/aw_action_sheet.h"

#include <algorithm>
#include <cmath>

#include "sdk/game/announcement_config.h"

namespace {

constexpr uint32_t kGridColor = 0xCC000000;  // black at 0.8
constexpr uint32_t kDotOn = 0xFFFFFFFF;
constexpr uint32_t kDotOff = 0xFF4A5563;
// Above the page window and the SDK's alerts.
constexpr int kSheetLevel = lb::kLevelAlert + 10;

}  // namespace

// ---------------------------------------------------------------- cell

AWActionSheetCell::AWActionSheetCell() : lb::OverlayView(lb::OverlayRect{0, 0, kSize, kSize}) {
  // The 57-point icon is centred in the 70-point cell: (70 - 57) / 2 = 6.5 on each side.
  iconView = std::make_shared<lb::OverlayImage>(lb::OverlayRect{6.5, 0, 57, 57});
  iconView->clipsToBounds = true;
  iconView->userInteraction = false;
  AddSubview(iconView);
  // Two lines of the 13-point type, with room for the game's font: a title
  // of several words ("Open in browser") wraps under the icon instead of
  // being cut at the cell's width.
  titleLabel = std::make_shared<lb::OverlayLabel>(lb::OverlayRect{0, 61, 70, 34});
  titleLabel->lines = 2;
  titleLabel->fontSize = 13;
  titleLabel->textColor = 0xFFFFFFFF;
  titleLabel->align = lb::OverlayLabel::kCentre;
  titleLabel->userInteraction = false;
  AddSubview(titleLabel);
  // Added last so that it lies over the icon and the title, which take no touches themselves; a
  // press anywhere on the cell lands here.
  tapTarget = std::make_shared<lb::OverlayButton>(bounds());
  AddSubview(tapTarget);
  // Needs tapTarget to exist already, since setIndex writes the button's name.
  setIndex(0);
}

// Number and button name change together here; setting index directly would leave the button under
// its old name.
void AWActionSheetCell::setIndex(int i) {
  index = i;
  tapTarget->name = "shareCell" + std::to_string(i);
}

// ---------------------------------------------------------------- sheet

AWActionSheet::AWActionSheet(AWActionSheetDelegate* delegate, int count) : LQRotationView(lb::OverlayRect{}) {
  IconDelegate = delegate;
  // A first size for rows of three, 105 points each; reloadData replaces it once the real width
  // and the delegate's cell size are known.
  const double gridHeight = count <= 3 ? 105 : count <= 6 ? 210 : 315;
  scrollView = std::make_shared<lb::OverlayScroll>(lb::OverlayRect{0, 10, 320, gridHeight});
  scrollView->backgroundColor = kGridColor;
  scrollView->clipsToBounds = true;
  footerView = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, scrollView->frame.MaxY(), 320, kFooterHeight});
  footerView->backgroundColor = kGridColor;
  double cancelTop = 0;
  // The count given here decides whether there are page dots at all. With them the footer grows
  // from 60 to 80 points and the cancel button moves down by 20 to make room.
  if (count > 9) {
    footerView->frame.height += kPageControlHeight;
    pageControl = std::make_shared<lb::OverlayButton>(lb::OverlayRect{0, 0, 320, kPageControlHeight});
    pageControl->name = "sharePages";
    // A touch on the dots goes to the next page, as a page control's does.
    pageControl->action = [this] { changePage(pages_ == 0 ? 0 : (page_ + 1) % pages_); };
    footerView->AddSubview(pageControl);
    cancelTop = kPageControlHeight;
  }
  cancelButton = std::make_shared<lb::OverlayButton>(lb::OverlayRect{(320 - 300) * 0.5, cancelTop, 300, 45});
  cancelButton->name = "shareCancel";
  cancelButton->title = CancelTitle();
  cancelButton->titleColor = 0xFFFFFFFF;
  cancelButton->titleSize = 18;
  cancelButton->picture = ResourceUtils::webResourcePath() + "/btn_cancel.png";
  cancelButton->pressedPicture = ResourceUtils::webResourcePath() + "/btn_cancel_hover.png";
  cancelButton->capLeft = 5;
  cancelButton->capTop = 0;
  cancelButton->action = [this] { dismiss(); };
  footerView->AddSubview(cancelButton);
  darkScreen = std::make_shared<lb::OverlayButton>();
  darkScreen->name = "shareDark";
  darkScreen->backgroundColor = 0xFF000000;
  darkScreen->alpha = 0;
  darkScreen->action = [this] { dismiss(); };
  // The order sets the depth: the dark screen goes in first and so lies behind the grid and the
  // footer, leaving their buttons reachable.
  AddSubview(darkScreen);
  AddSubview(scrollView);
  AddSubview(footerView);
  // A negative count cast to size_t would ask for an enormous reservation, so it becomes 0.
  items.reserve(count > 0 ? static_cast<size_t>(count) : 0);
}

AWActionSheet::~AWActionSheet() = default;

// Counts whole cells with their gap across the frame: at 320 points and 70-point cells, floor(320
// / 105) = 3. A frame narrower than one cell with its gap gives 0, which the caller must raise
// before dividing by it.
unsigned AWActionSheet::colCount() const {
  if (IconDelegate == nullptr || IconDelegate->numberOfItemsInActionSheet() <= 0) return 1;
  const double cell = IconDelegate->cellSize().width + kColumnGap;
  return static_cast<unsigned>(std::floor(frame.width / cell));
}

unsigned AWActionSheet::maxRowCount() const { return IsPortrait(curOrientation) ? 3 : 2; }

void AWActionSheet::setFrames() {
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  frame = {0, screen.height, screen.width, screen.height};
}

// Lays out from the current frame, so setFrames must have run. Cells are dropped and asked for
// anew, so a changed delegate count or cell size is taken up here.
void AWActionSheet::reloadData() {
  for (const auto& cell : items) cell->RemoveFromSuperview();
  items.clear();
  darkScreen->frame = bounds();
  const int n = IconDelegate != nullptr ? IconDelegate->numberOfItemsInActionSheet() : 0;
  footerView->frame.width = frame.width;
  if (n <= 0) {
    // An empty grid still offers its cancel button.
    scrollView->frame = {0, frame.height - footerView->frame.height, frame.width, 0};
    footerView->frame.y = scrollView->frame.MaxY();
    cancelButton->frame.x = (frame.width - 300) * 0.5;
    return;
  }
  const lb::OverlaySize cell = IconDelegate->cellSize();
  unsigned cols = colCount();
  if (cols == 0) cols = 1;
  // With 3 columns in portrait a page holds 9 cells. Ten cells then make (10 + 2) / 3 = 4 rows and
  // (10 + 8) / 9 = 2 pages, and the grid shows 3 rows, 315 points high for 70-point cells.
  const unsigned perPage = cols * maxRowCount();
  const unsigned rows = (static_cast<unsigned>(n) + cols - 1) / cols;
  pages_ = (static_cast<unsigned>(n) + perPage - 1) / perPage;
  const unsigned shownRows = std::min(rows, maxRowCount());
  double gridHeight = shownRows * (cell.height + kColumnGap);
  if (std::isnan(gridHeight)) gridHeight = 105;
  // Grid and footer are stacked up from the bottom edge, so a grid with fewer rows starts lower.
  scrollView->frame = {0, frame.height - gridHeight - footerView->frame.height, frame.width, gridHeight};
  footerView->frame.y = scrollView->frame.MaxY();
  cancelButton->frame.x = (frame.width - 300) * 0.5;
  if (pageControl) pageControl->frame.width = frame.width;
  scrollView->contentSize = {pages_ * scrollView->frame.width, scrollView->frame.height};
  ShowPage(0);
  // Fewer cells than a row holds share the sheet's width among themselves,
  // so that one or two cells stand across it rather than at its left end.
  const unsigned spread = std::min(cols, static_cast<unsigned>(n));
  const double sw = scrollView->frame.width, sh = scrollView->frame.height;
  for (int i = 0; i < n; ++i) {
    std::shared_ptr<AWActionSheetCell> c = IconDelegate->cellForActionAtIndex(i);
    if (!c) c = std::make_shared<AWActionSheetCell>();
    const unsigned page = static_cast<unsigned>(i) / perPage;
    const unsigned r = static_cast<unsigned>(i) % perPage;
    const unsigned row = r / cols, col = r % cols;
    // The centre of the cell's column, shifted by whole pages. With sw = 320 and three columns,
    // column 1 is at 3 * 320 / 6 = 160, and at 480 on the second page; two lone cells stand at 80
    // and 240.
    const double cx = (2.0 * col + 1) * sw / (2.0 * spread) + page * sw;
    const double cy = (2.0 * row + 1) * sh / (2.0 * shownRows);
    // The title hangs below the cell's square; views clip here, so the
    // cell reaches down to hold it, and icon and title together are
    // centred in the row so that a two-line title stays inside the grid.
    const double whole = std::max(cell.height, c->titleLabel->frame.MaxY());
    c->frame = {cx - cell.width / 2, cy - whole / 2, cell.width, whole};
    // The button was made 70 points high; it has to follow the taller cell, or the title would not
    // react to a touch.
    c->tapTarget->frame = c->bounds();
    // The cell owns the button and the button owns this action, so a shared_ptr here would keep
    // the cell alive in a cycle. The index is read when pressed, so the delegate must have
    // numbered the cell with setIndex.
    AWActionSheetCell* raw = c.get();
    c->tapTarget->action = [this, raw] { hideWithSelectedIndex(raw->index); };
    scrollView->AddSubview(c);
    items.push_back(c);
  }
}

// Redraws the dots and records the page but does not scroll; changePage moves the grid.
void AWActionSheet::ShowPage(unsigned page) {
  page_ = page;
  if (!pageControl) return;
  pageControl->RemoveAllSubviews();
  constexpr double kDot = 6, kStep = 12;
  // Centres the row of dots: two pages on 320 points give 148 + 3 = 151, so the dots start at 151
  // and 163 and end at 169.
  const double left = (pageControl->frame.width - pages_ * kStep) / 2 + (kStep - kDot) / 2;
  for (unsigned i = 0; i < pages_; ++i) {
    auto dot = std::make_shared<lb::OverlayView>(lb::OverlayRect{left + i * kStep, 7, kDot, kDot});
    dot->backgroundColor = i == page ? kDotOn : kDotOff;
    dot->userInteraction = false;
    pageControl->AddSubview(dot);
  }
}

void AWActionSheet::changePage(unsigned page) {
  if (page >= pages_) return;
  // A page is the grid's width here (the screen is wider than a phone's).
  scrollView->offsetX = page * scrollView->frame.width;
  ShowPage(page);
}

// The sheet must already be owned by a shared_ptr, because shared_from_this is used to add it as a
// root.
void AWActionSheet::showInView() {
  setFrames();
  reloadData();
  lb::OverlayStack::Get().AddRoot(shared_from_this(), kSheetLevel);
  if (IconDelegate != nullptr) IconDelegate->sheetBeginPop();
  lb::OverlayAnimation up;
  up.property = lb::OverlayAnimation::kY;
  up.from = frame.y;
  up.to = 0;
  up.durationMs = kSlideMs;
  std::weak_ptr<lb::OverlayView> weak = weak_from_this();
  up.completion = [this, weak](bool finished) {
    // The screen darkens only after a completed slide, and not once closing has begun, when the
    // closing fade is already taking the alpha back to 0.
    if (!finished || !weak.lock() || closing_) return;
    lb::OverlayAnimation darken;
    darken.property = lb::OverlayAnimation::kAlpha;
    darken.from = 0;
    darken.to = 0.5;
    darken.durationMs = kDarkenMs;
    darkScreen->Animate(std::move(darken));
  };
  Animate(std::move(up));
}

void AWActionSheet::hideWithSelectedIndex(int index) {
  if (closing_) return;
  // Set before the animations are removed, so that the slide's completion cannot start the
  // darkening and a second press cannot report another index.
  closing_ = true;
  RemoveAllAnimations();
  darkScreen->RemoveAllAnimations();
  // A close during the opening slide puts the sheet at its open place first, because the moves
  // below shift the grid and footer inside it.
  frame.y = 0;
  const double parentHeight = frame.height;
  lb::OverlayAnimation grid;
  grid.property = lb::OverlayAnimation::kY;
  grid.from = scrollView->frame.y;
  grid.to = parentHeight;
  grid.durationMs = kSlideMs;
  scrollView->Animate(std::move(grid));
  lb::OverlayAnimation footer;
  footer.property = lb::OverlayAnimation::kY;
  footer.from = footerView->frame.y;
  // Adding the grid's height makes both parts travel equally far, so they stay joined. With a
  // height of 480, a grid of 315 and a footer of 80, the grid goes from 85 to 480 and the footer
  // from 400 to 795, 395 each.
  footer.to = parentHeight + scrollView->frame.height;
  footer.durationMs = kSlideMs;
  footerView->Animate(std::move(footer));
  lb::OverlayAnimation fade;
  fade.property = lb::OverlayAnimation::kAlpha;
  // Starts from the present alpha, which may be below 0.5 if the darkening was cut short.
  fade.from = darkScreen->alpha;
  fade.to = 0;
  fade.durationMs = kSlideMs;
  std::weak_ptr<lb::OverlayView> weak = weak_from_this();
  // Runs whether or not the fade finished, so the delegate still gets its answer. The locked
  // pointer keeps the sheet alive when the root is removed and when the delegate lets go of it in
  // a callback.
  fade.completion = [this, weak, index](bool) {
    std::shared_ptr<lb::OverlayView> keep = weak.lock();
    if (!keep) return;
    if (IconDelegate != nullptr) IconDelegate->DidTapOnItemAtIndex(index);
    lb::OverlayStack::Get().RemoveRoot(this);
    RemoveFromSuperview();
    if (IconDelegate != nullptr) IconDelegate->sheetDidDismiss();
  };
  darkScreen->Animate(std::move(fade));
}

void AWActionSheet::deviceOrientationChanged() {
  const int before = curOrientation;
  curOrientation = StatusBarOrientation();
  if (before != curOrientation) dismiss();
}
