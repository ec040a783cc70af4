// The parts of a game-centre message to an NR friend, as the facade hands
// them to the SDK server: a content part that reports its message type
// and a button, each serialised to its own compact JSON text. A part whose
// required texts are empty serialises to "" (the facade then leaves it
// out) with one refusal line. The parts never change after construction;
// construction and destruction are logged level by level.
#pragma once

#include <cstdint>
#include <string>

// The message type a content part reports.
enum eNRMessageType : int32_t {
  eNRMessageType_Text = 1,
  eNRMessageType_Image = 2,
  eNRMessageType_Video = 3,
  eNRMessageType_Link = 4,
};

class NRMessageButton {
 public:
  explicit NRMessageButton(std::string name);
  virtual ~NRMessageButton();
  virtual std::string parserToJsonString() = 0;
  const std::string name;
};

// Opens the game with `messageExt`.
class ButtonApp : public NRMessageButton {
 public:
  ButtonApp(std::string name, std::string messageExt);
  ~ButtonApp() override;
  std::string parserToJsonString() override;
  const std::string messageExt;
};

class ButtonWebview : public NRMessageButton {
 public:
  ButtonWebview(std::string name, std::string url);
  ~ButtonWebview() override;
  std::string parserToJsonString() override;
  const std::string url;
};

// Shows the game's rank view.
class ButtonRankView : public NRMessageButton {
 public:
  ButtonRankView(std::string name, std::string title, std::string buttonName, std::string messageExt);
  ~ButtonRankView() override;
  std::string parserToJsonString() override;
  const std::string title, buttonName, messageExt;
};

class NRMessageTypeInfo {
 public:
  explicit NRMessageTypeInfo(std::string pictureUrl);
  virtual ~NRMessageTypeInfo();
  // The part's JSON text; sets `type` to the part's message type only
  // when it serialises.
  virtual std::string parserToJsonString(eNRMessageType& type) = 0;
  const std::string pictureUrl;
};

class TypeInfoImage : public NRMessageTypeInfo {
 public:
  // The height comes before the width.
  TypeInfoImage(std::string pictureUrl, int height, int width);
  ~TypeInfoImage() override;
  std::string parserToJsonString(eNRMessageType& type) override;
  const int height, width;
};

class TypeInfoVideo : public TypeInfoImage {
 public:
  TypeInfoVideo(std::string pictureUrl, int height, int width, std::string mediaUrl);
  ~TypeInfoVideo() override;
  std::string parserToJsonString(eNRMessageType& type) override;
  const std::string mediaUrl;
};

// The picture is the link's icon.
class TypeInfoLink : public NRMessageTypeInfo {
 public:
  TypeInfoLink(std::string iconUrl, std::string url);
  ~TypeInfoLink() override = default;
  std::string parserToJsonString(eNRMessageType& type) override;
  const std::string url;
};
