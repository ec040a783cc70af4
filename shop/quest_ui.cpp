#include "shop/quest_ui.h"

#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/screen_kit.h"
#include "shop/quest_stage.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

const MYUI::ControlBinding<QuestUI> kBindings[] = {LB_BIND_CONTROL(QuestUI, Label1),
                                                  LB_BIND_CONTROL(QuestUI, ListBoxAdv1)};

void SetCardText(MYUI::Control* card, const char* name, std::string_view text) {
  if (auto* label = ScreenKit::Child<MYUI::Label>(card, name)) label->SetText(Utf8ToWString(text));
}

}  // namespace

void QuestUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  ScreenKit::SetText(Label1, TextId::kQuestTitle);
}

std::span<const MYUI::ControlBinding<QuestUI>> QuestUI::Bindings() { return kBindings; }

QuestUIImpl* QuestUI::Create() {
  return static_cast<QuestUIImpl*>(ScreenKit::CreateScreen<QuestUIImpl>("Quest"));
}

QuestUIImpl* QuestUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new QuestUIImpl();
}

QuestUIImpl::QuestUIImpl() = default;

void QuestUIImpl::Show() {
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  Refresh();
}

void QuestUIImpl::Hide() {
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

void QuestUIImpl::Refresh() {
  const GamePlay::QuestStage* stage = GamePlay::QuestStage::GetInstance();
  if (ListBoxAdv1 == nullptr || stage == nullptr) return;
  ListBoxAdv1->Refresh();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  for (const GamePlay::QuestEntry& q : stage->Quests()) {
    if (q.questId == 0) continue;
    MYUI::Control* card = ListBoxAdv1->AddItem();
    const GamePlay::QuestConfigRow* row = tables ? tables->Find<GamePlay::QuestConfigRow>(q.questId) : nullptr;
    if (card == nullptr || row == nullptr) continue;
    card->UserValue = q.questId;
    SetCardText(card, "lblQuestName", row->name);
    SetCardText(card, "lblDesc", row->description);
    SetCardText(card, "lblProgress", lb::FormatText("%d/%d", {q.progress, row->target}));
  }
  ListBoxAdv1->Layout();
}
