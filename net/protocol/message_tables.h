// The id tables of every body file, gathered by the message index. A new
// body file adds its two tables here and to the list in message_codec.cpp.
#pragma once

#include <cstddef>

#include "net/protocol/message_codec.h"

// One row of an id table: the body type with the id it carries.
#define LB_BIND(T, name) ::proto::MessageInfo{T::kId, name, &T::Desc}

extern const proto::MessageInfo kCoreMessages[];
extern const size_t kCoreMessageCount;
extern const proto::MessageInfo kCoreSubMessages[];
extern const size_t kCoreSubMessageCount;
extern const proto::MessageInfo kBodies116Messages[];
extern const size_t kBodies116MessageCount;
extern const proto::MessageInfo kBodies161Messages[];
extern const size_t kBodies161MessageCount;
extern const proto::MessageInfo kPostMessages[];
extern const size_t kPostMessageCount;
extern const proto::MessageInfo kSubs308Messages[];
extern const size_t kSubs308MessageCount;
extern const proto::MessageInfo kSubs349Messages[];
extern const size_t kSubs349MessageCount;
extern const proto::MessageInfo kSubs391Messages[];
extern const size_t kSubs391MessageCount;
extern const proto::MessageInfo kSubs418Messages[];
extern const size_t kSubs418MessageCount;
extern const proto::MessageInfo kSubs451Messages[];
extern const size_t kSubs451MessageCount;
extern const proto::MessageInfo kSubs488Messages[];
extern const size_t kSubs488MessageCount;
extern const proto::MessageInfo kSubs526Messages[];
extern const size_t kSubs526MessageCount;
