// Services the first frame does not need (the sound device, the sound
// effects, the SDKs' start and their reports, their databases): they wait
// until the first frame is on screen, then start one a frame, in the order
// they were added. Each is also free to start earlier on its first use; its
// late step then finds nothing left to do.
//
// The frame loop calls FramePresented after every presented frame; the
// first call only marks the first frame as shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lb {

class LateStart {
 public:
  static LateStart& Main();

  // `start` runs once, on a frame after the first one. Added after the
  // first frame was shown, it runs on the next frame.
  void Add(std::string name, std::function<void()> start);
  // After a presented frame: the first call marks the first frame as shown;
  // each later call runs the next waiting step and logs its cost.
  void FramePresented();
  bool FirstFrameShown() const { return firstFrameShown_; }
  size_t Waiting() const { return steps_.size() - next_; }
  // Forgets the steps and the first frame (tests).
  void ResetForTesting();

 private:
  void RunNext();

  struct Step {
    std::string name;
    std::function<void()> start;
  };
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool firstFrameShown_ = false;
  long frame_ = 0;
};

}  // namespace lb
