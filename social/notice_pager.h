// The paging shared by the two notice popups (the operator's notices before
// the login and the in-game notices): one notice a page of a horizontal
// list, five page dots centred on x 480, previous and next arrows (two of
// each, beside the list and under it), swipes that settle on a neighbour
// page. The popups bind the controls and keep what their pages mean.
#pragma once

#include <string>

namespace MYUI {
class Button;
class Control;
class ListBoxAdv;
class ListBoxAdvItem;
class MultiPicture;
class Picture;
}  // namespace MYUI

namespace GamePlay {

class NoticePager {
 public:
  static constexpr int kDots = 5;
  static constexpr int kDotsCentreX = 480;
  static constexpr int kDotStep = 20;
  // Vertical scrolling is off; the list's item size for the rare call.
  static constexpr int kItemHeight = 105;
  static constexpr int kItemsInView = 5;

  // The popup's controls (any may be null: layouts may come from an
  // update, and every step checks what it drives).
  MYUI::ListBoxAdv* list = nullptr;
  MYUI::MultiPicture* dots[kDots] = {};
  MYUI::Button* previous[2] = {};  // Button1, Button4
  MYUI::Button* next[2] = {};      // Button2, Button3

  int noticeCount = 0;
  int pageCount = 0;
  bool dragged = false;
  bool sliding = false;
  int pageBeforeSlide = 0;

  // A fresh opening: the list shown, not dragged by itself, emptied and
  // back at its first page.
  void ResetList();
  // Removes every page and redraws the list.
  void RemovePages();
  MYUI::ListBoxAdvItem* AddPage();

  void ShowPageDots(int n);
  void SetPageDot(int page);
  void LayoutPageDots(int n);
  void ShowPrevious(bool shown);
  void ShowNext(bool shown);
  // After a layout of `pages` pages: no arrows and no dots for one page or
  // none,
  // else the dots laid out and only the next arrows shown.
  void ArrangeFor(int pages);

  int PageIndex() const;
  // The arrows and the end of a drag; true when the control was one of the
  // arrows.
  bool OnTouchUp(MYUI::Control* sender);
  void OnScrollX() { dragged = true; }
  void OnScrollY();
  void Tick(float elapsedMs);
  void OnPageChanged(int page);

  // A page's control by name among its direct children.
  static MYUI::Control* Child(MYUI::Control* page, const char* name);
  // The text page's text and title ("Label1", "LabelTitle"; an empty title
  // hides its label).
  static void SetPageText(MYUI::Control* page, const std::string& text, bool takesPresses);
  static void SetPageTitle(MYUI::Control* page, const std::string& title);
  // The text page's link button ("Button2") with its caption when the
  // notice has a link (returned, for the page's touches), else hidden (null).
  static MYUI::Control* ShowPageLink(MYUI::Control* page, bool hasLink);
  // Puts the picture file `name` of the caches resource folder on the
  // picture; false (the picture unchanged) when the file is missing or does
  // not decode.
  static bool SetNoticePicture(MYUI::Picture* picture, const std::string& name);
  // Forgets what was made of an earlier file of that name, which is about
  // to be fetched again.
  static void ForgetPicture(const std::string& name);
  // Whether the downloader may be handed this address (http or https).
  static bool IsWebAddress(const std::string& address);

 private:
  void GoToPage(int page);
};

}  // namespace GamePlay
