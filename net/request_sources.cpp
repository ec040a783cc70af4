/*
 * Keeps the pointer to the request sources, never null, so builders can read without testing it.
 */
#include "net/request_sources.h"

namespace GamePlay {

namespace {
RequestSources gNoSources;
RequestSources* gSources = &gNoSources;
}  // namespace

void SetRequestSources(RequestSources* sources) { gSources = sources ? sources : &gNoSources; }

RequestSources& GetRequestSources() { return *gSources; }

}  // namespace GamePlay
