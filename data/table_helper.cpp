/*
 * Answers typed questions about the data tables and keeps the player's map progress on top of
 * them. Find goes by a table's key and Scan walks the rows to match other fields; without a reader
 * both give null, which the number lookups turn into 0. MapProgress takes steps counted from 0 and
 * adds 1 for the table. Its step lookups use the stored level, so SetLevel has to come first.
 */
#include "data/table_helper.h"

#include "data/table_reader.h"

namespace GamePlay {
namespace {

// Fetched anew on every call, so a null reader seen early is not remembered.
const TableReader* Reader() { return TableReader::GetInstance(); }

template <class R>
const R* Find(int32_t key) {
  return Reader() ? Reader()->Find<R>(key) : nullptr;
}

// Calls `fn` on every record of R in file order until it answers true.
template <class R, class Fn>
const R* Scan(Fn fn) {
  const TableReader* reader = Reader();
  if (!reader) return nullptr;
  for (int32_t i = 0, n = reader->Count<R>(); i < n; ++i)
    if (const R* r = reader->Row<R>(i); fn(*r)) return r;
  return nullptr;
}

}  // namespace

TableHelper* TableHelper::GetInstance() {
  static TableHelper* instance = new TableHelper();
  return instance;
}

const BuyNewRow* TableHelper::FindBuyNewByItem(int32_t itemId) const {
  return Scan<BuyNewRow>([itemId](const BuyNewRow& r) { return r.itemId == itemId; });
}
const CharacterPropertyRow* TableHelper::FindCharacterProperty(int32_t type) const {
  return Scan<CharacterPropertyRow>([type](const CharacterPropertyRow& r) { return r.propertyType == type; });
}
const LuckyTurntableRewardRow* TableHelper::FindLuckyTurntableReward(int32_t id) const {
  return Find<LuckyTurntableRewardRow>(id);
}
const LuckyTurntableTypeShowRow* TableHelper::FindLuckyTurntableTypeShow(int32_t kind) const {
  return Find<LuckyTurntableTypeShowRow>(kind);
}
const ShareRow* TableHelper::FindShare(int32_t shareId) const { return Find<ShareRow>(shareId); }
const MapRow* TableHelper::FindMapRow(int32_t rowId) const { return Find<MapRow>(rowId); }
const GuildSongRow* TableHelper::FindGuildSong(int32_t id) const { return Find<GuildSongRow>(id); }
const NobleGiftRow* TableHelper::FindNobleGift(int32_t id) const { return Find<NobleGiftRow>(id); }

const MapRow* TableHelper::FindMapRowByStep(int32_t level, int32_t step) const {
  return Scan<MapRow>([=](const MapRow& r) { return r.level == level && r.step == step; });
}

int32_t TableHelper::GetMapRowId(int32_t level, int32_t step) const {
  const MapRow* r = FindMapRowByStep(level, step);
  return r ? r->rowId : 0;
}

int32_t TableHelper::GetMapMaxStep(int32_t level) const {
  int32_t best = 0;
  // The callback always answers false, so Scan visits every row and serves as a plain loop; its
  // null result is ignored. Steps 1, 3 and 2 give 3.
  Scan<MapRow>([&](const MapRow& r) {
    if (r.level == level && r.step > best) best = r.step;
    return false;
  });
  return best;
}

int32_t TableHelper::GetSysParam(int32_t id) const {
  const SysParamRow* r = Find<SysParamRow>(id);
  return r ? r->value : 0;
}

int32_t TableHelper::GetNobleValue(int32_t level, int32_t key) const {
  const NobleRow* r = Find<NobleRow>(level);
  if (!r) return 0;
  // A stated count of 20 is cut to kEntries, and a negative count skips the loop and yields 0.
  const int32_t used = r->usedEntries < NobleRow::kEntries ? r->usedEntries : NobleRow::kEntries;
  for (int32_t i = 0; i < used; ++i)
    if (r->EntryKey(i) == key) return r->EntryValue(i);
  return 0;
}

MapProgress* MapProgress::GetInstance() {
  static MapProgress* instance = new MapProgress();
  return instance;
}

// The selected step and row id are not reset; they still belong to the earlier level until
// SelectStep is called.
int32_t MapProgress::SetLevel(int32_t level) {
  level_ = level;
  highestStep = TableHelper::GetInstance()->GetMapMaxStep(level);
  return level_;
}

int32_t MapProgress::SelectStep(int32_t step) {
  selectedStep_ = step + 1;
  selectedRowId_ = TableHelper::GetInstance()->GetMapRowId(level_, step + 1);
  return selectedRowId_;
}

// Goes by the stored row id, so changing the level afterwards does not change the answer.
const MapRow* MapProgress::GetSelectedStepRow() const { return TableHelper::GetInstance()->FindMapRow(selectedRowId_); }

const MapRow* MapProgress::FindStepRow(int32_t step) const {
  const TableHelper* helper = TableHelper::GetInstance();
  // Level and step are first resolved to a row id, then the row is fetched by that key. A step the
  // table lacks passes on id 0.
  return helper->FindMapRow(helper->GetMapRowId(level_, step + 1));
}

bool MapProgress::HasStepRequirement(int32_t step) const {
  const MapRow* r = FindStepRow(step);
  return r && r->starsToUnlock != 0;
}

int32_t MapProgress::GetStepRequirement(int32_t step) const {
  const MapRow* r = FindStepRow(step);
  return r ? r->starsToUnlock : 0;
}

int32_t MapProgress::GetStepValue(int32_t step) const {
  const MapRow* r = FindStepRow(step);
  return r ? r->stepValue : 0;
}

bool MapProgress::IsStepFlagSet(int32_t step) const {
  const MapRow* r = FindStepRow(step);
  return r && r->flag != 0;
}

bool MapProgress::UpdateCanUnlockNext(int32_t step) {
  const MapRow* r = FindStepRow(step);
  // With 12 stars required, 12 are enough and 11 are not. A requirement of 0 gives false however
  // many stars there are. CanUnlockNext returns this stored result, so call this again after
  // SetStarCount.
  canUnlockNext_ = r && r->starsToUnlock != 0 && starCount_ >= r->starsToUnlock;
  return canUnlockNext_;
}

}  // namespace GamePlay
