#include "modes/papa/select_song_info.h"

#include "data/table_reader.h"

namespace GamePlay::PaPaGaming {

SelectSongInfo* SelectSongInfo::GetInstance() {
  static SelectSongInfo* instance = new SelectSongInfo();
  return instance;
}

const PapaSongRow* SelectSongInfo::FindSongRow(int32_t id, int32_t difficultyOfRow) const {
  const TableReader* tables = TableReader::GetInstance();
  if (id < 1 || !tables) return nullptr;
  // A song's difficulties share its key: the rows are walked, not looked up.
  const int32_t rows = tables->Count<PapaSongRow>();
  for (int32_t i = 0; i < rows; ++i) {
    const PapaSongRow* row = tables->Row<PapaSongRow>(i);
    if (row && row->id == id && row->difficulty == difficultyOfRow) return row;
  }
  return nullptr;
}

void SelectSongInfo::AppendDifficultySuffix(std::string& text) const {
  switch (difficulty) {
    case 1: text += "_Papa_Easy"; break;
    case 2: text += "_Papa_Normal"; break;
    case 3: text += "_Papa_Hard"; break;
    default: break;
  }
}

}  // namespace GamePlay::PaPaGaming
