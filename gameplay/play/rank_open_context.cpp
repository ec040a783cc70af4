/*
 * Holds the one shared record, made on the first call.
 */
#include "gameplay/play/rank_open_context.h"

namespace GamePlay {

RankOpenContext& CurrentRankOpen() {
  static RankOpenContext context;
  return context;
}

}  // namespace GamePlay
