/*
 * Ties a web view to a page view: links, forms and retries from the page go to the web view, and
 * its delegate calls come back to fill the page, track failure and run the window's hooks. Load
 * and Reload set the delegate before they start, since results arrive only through it.
 */
#include "platform/captions.h"
#include "platform/page/page_loader.h"

namespace lb::page {

std::string FailureText(const std::string& error) {
  std::string reason = error;
  static const std::string kFetch = "fetch failed: ";
  if (reason.rfind(kFetch, 0) == 0) reason = reason.substr(kFetch.size());
  const std::string& head = CaptionText(Caption::kPageCouldNotLoad);
  // A last byte of 0x80 or more means the heading ends in a multi-byte UTF-8 character, such as a
  // full-width colon, which needs no blank after it.
  const bool chinese = !head.empty() && static_cast<unsigned char>(head.back()) >= 0x80;
  return reason.empty() ? head : head + (chinese ? "" : " ") + reason;
}

PageLoader::PageLoader(OverlayRect frame)
    : web_(WebView::Create()), page_(std::make_unique<PageView>(frame)) {
  web_->SetDelegate(this);
  page_->onLink = [this](const std::string& url) { web_->OpenFromPage(url, WebNavigation::kLinkClicked); };
  page_->onSubmit = [this](const std::string& url, const std::string& body, bool post) {
    web_->SubmitForm(url, body, post);
  };
  page_->onRetry = [this] { Reload(); };
}

PageLoader::~PageLoader() {
  // Detached before Stop, so that stopping cannot call back into an object being destroyed.
  web_->SetDelegate(nullptr);
  web_->Stop();
}

void PageLoader::Load(const std::string& url) {
  // Kept for Reload, which has no current address to repeat until a load has got that far.
  if (first_.empty()) first_ = url;
  web_->SetDelegate(this);
  web_->Load(url);
}

void PageLoader::Reload() {
  web_->SetDelegate(this);
  if (web_->CurrentUrl().empty())
    web_->Load(first_);
  else
    web_->Reload();
}

bool PageLoader::ShouldStartLoad(WebView&, const std::string& url, WebNavigation type) {
  return !shouldStart || shouldStart(url, type);
}

void PageLoader::DidStartLoad(WebView&) {
  failed_ = false;
  if (onStart) onStart();
}

void PageLoader::DidFinishLoad(WebView& view) {
  page_->Show(view.Html(), view.CurrentUrl());
  if (onFinish) onFinish();
}

void PageLoader::DidChangeDocument(WebView& view) {
  page_->Update(view.Html());
  if (onChange) onChange();
}

void PageLoader::DidFailLoad(WebView&, const std::string& error) {
  // A stopped load is no failure: failed_ and the page stay as they are and no hook runs.
  if (error == "cancelled") return;
  // A redirect the window turned away (a store link reached on the way)
  // leaves the page shown as it was; the window hears of it all the same,
  // as it hears of a refused link.
  if (error == "redirect not followed") {
    if (onFail) onFail(error);
    return;
  }
  failed_ = true;
  if (onFail)
    onFail(error);
  else
    page_->ShowFailure(FailureText(error));
}

}  // namespace lb::page
