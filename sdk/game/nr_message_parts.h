// The parts of a game-centre message to an NR friend, as the facade hands
// them to the SDK server: a content part that reports its message type
// and a button, each serialised to its own JSON text. The concrete parts
// (pictures, videos, links; app, web page and rank buttons) derive from
// these.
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
  virtual ~NRMessageButton() = default;
  virtual std::string parserToJsonString() = 0;
};

class NRMessageTypeInfo {
 public:
  virtual ~NRMessageTypeInfo() = default;
  // The part's JSON text; sets `type` to the part's message type.
  virtual std::string parserToJsonString(eNRMessageType& type) = 0;
};
