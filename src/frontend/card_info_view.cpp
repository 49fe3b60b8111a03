/*
 * Fills one panel from a row of the "carddata" table and decides by the active scene's name
 * whether it serves as an almanac page or a stage reward. Awake resolves the child widgets, reads
 * the table, publishes the instance and hides the object; OpenScreen then reaches it through
 * Instance() and OnShow. In a stage OnShow also starts a sequence for the reward tune. Child
 * lookups that fail leave null references, and the code that writes to them skips those.
 */
#include "frontend/card_info_view.h"

#include <string>

#include "audio/audio_manager.h"
#include "frontend/card_info_canvas.h"
#include "platform/core/log.h"
#include "platform/drawing/render.h"
#include "platform/loading/resources.h"

namespace game {

LG_REGISTER_COMPONENT(CardInfoView);
LG_REGISTER_COMPONENT(OpenScreen);

void CardInfoView::Describe(TypeBuilder& t) {
  t.field("rewardMusic", &CardInfoView::rewardMusic);
  t.method("OnShow", &CardInfoView::OnShow);
  t.method("CloseClick", &CardInfoView::CloseClick);
}

namespace {

template <class T>
T* Part(GameObject* root, const char* path) {
  GameObject* go = root ? root->transform().Find(path) : nullptr;
  return go ? go->GetComponent<T>() : nullptr;
}

bool OnMap() { return SceneManager::ActiveSceneName() == "Map"; }

}  // namespace

void CardInfoView::Awake() {
  bg = transform().Find("bg");
  numParent = bg ? bg->transform().Find("numParent") : nullptr;
  txt_cost = Part<Text>(numParent.get(), "txt_cost");
  txt_hp = Part<Text>(numParent.get(), "txt_hp");
  txt_time = Part<Text>(numParent.get(), "txt_time");
  txt_info = Part<Text>(bg.get(), "Barr/txt_info");
  close = Part<Button>(bg.get(), "close");
  card = Part<Image>(bg.get(), "card");
  cardPrice = Part<Text>(bg.get(), "card/price");
  txt_name = Part<Text>(bg.get(), "txt_name");
  title = Part<Text>(bg.get(), "title");
  if (cardInfos.empty()) {
    CardInfoArray table;
    if (Resources::Load("carddata", table)) cardInfos = std::move(table.cardInfos);
  }
  // The first view to wake is the one Instance() hands out; a later one does not replace it while
  // that reference holds.
  if (!_instance) _instance = this;
  gameObject().SetActive(false);
}

void CardInfoView::OnEnable() {
  if (Button* b = close.get()) b->onClick.AddListener([this] { CloseClick(); });
}

// Pairs with OnEnable: the listener is added at each showing and dropped at each hiding, so one
// click never runs CloseClick several times after reopening.
void CardInfoView::OnDisable() {
  if (Button* b = close.get()) b->onClick.RemoveAllListeners();
}

void CardInfoView::OnShow(int index) {
  CardInfoCanvas* canvas = CardInfoCanvas::Instance();
  if (!OnMap()) {
    if (Text* t = title.get()) t->text = "新的植物";
    if (canvas) canvas->stopVideoCoroutine();
  } else if (Text* t = title.get()) {
    t->text = "植物说明";
  }
  gameObject().SetActive(true);
  if (!OnMap() && rewardMusic) {
    // An earlier wait for the jingle is ended first, so showing the card twice does not leave two
    // sequences that both start the tune.
    StopSequence("RewardMusic");
    StartSequence("RewardMusic", RewardMusic());
  }
  // The panel is already open here, so a bad index leaves it showing the texts it had. With 10
  // rows, 9 is the last index accepted and 10 is logged.
  if (index < 0 || static_cast<size_t>(index) >= cardInfos.size()) {
    Log::Write("CardInfoView: no carddata row " + std::to_string(index));
    return;
  }
  const CardInfo& row = cardInfos[static_cast<size_t>(index)];
  if (Text* t = txt_cost.get()) t->text = row.COST;
  if (Text* t = cardPrice.get()) t->text = row.COST;
  if (Text* t = txt_hp.get()) t->text = row.HP;
  if (Text* t = txt_time.get()) t->text = row.TIME + "秒";
  if (Text* t = txt_info.get()) t->text = row.DESC;
  if (Text* t = txt_name.get()) t->text = row.NAME;
  if (Image* image = card.get()) {
    image->sprite = Sprite::Load(std::to_string(index));
    // The box takes the sprite's own width and height, so a picture of another shape is not
    // stretched into the former one's box.
    if (auto* rect = image->GetComponent<RectTransform>(); rect && image->sprite) {
      rect->size = {static_cast<float>(image->sprite->width),
                    static_cast<float>(image->sprite->height)};
    }
  }
}

// The win jingle plays out first; a looping tune (the stage's own) gives way at once.
Sequence CardInfoView::RewardMusic() {
  AudioManager& am = AudioManager::GetInstance();
  // mainMusic is read again after each frame because the source may change during the wait; no
  // source, a stopped one or a looping one ends it.
  for (const AudioSource* m = am.mainMusic.get(); m && m->isPlaying() && !m->loop;
       m = am.mainMusic.get()) {
    co_await NextFrame();
  }
  am.PlayMusic(rewardMusic, true);
}

void CardInfoView::CloseClick() {
  gameObject().SetActive(false);
  if (!OnMap()) {
    SceneManager::LoadScene("Map");
    if (CardInfoCanvas* canvas = CardInfoCanvas::Instance()) canvas->changeViewVideoBtn(false);
  }
}

void OpenScreen::Describe(TypeBuilder& t) {
  t.field("cardId", &OpenScreen::cardId);
  t.method("GoToNextScreen", &OpenScreen::GoToNextScreen);
}

void OpenScreen::GoToNextScreen() {
  if (CardInfoView* view = CardInfoView::Instance()) view->OnShow(cardId);
}

}  // namespace game
