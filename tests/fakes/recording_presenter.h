// An alert presenter that writes down each alert as one line,
// "[title] message <button> <button>", and counts the spinner's turns.
#pragma once

#include <string>
#include <vector>

#include "core/native_alert.h"

namespace lbtest {

class RecordingPresenter : public AlertPresenter {
 public:
  void ShowAlert(const std::string& title, const std::string& message,
                 const std::vector<std::string>& buttons) override {
    std::string line = "[" + title + "] " + message;
    for (const std::string& b : buttons) line += " <" + b + ">";
    shown.push_back(line);
  }
  void ShowLoadingIndicator() override { ++spinnerShown; }
  void HideLoadingIndicator() override { ++spinnerHidden; }
  std::vector<std::string> shown;
  int spinnerShown = 0, spinnerHidden = 0;
};

}  // namespace lbtest
