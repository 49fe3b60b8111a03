#include "frontend/zombie_almanac.h"

#include <algorithm>
#include <string>

#include "audio/audio_manager.h"
#include "platform/core/log.h"
#include "platform/drawing/render.h"
#include "platform/loading/resources.h"

namespace game {

LG_REGISTER_COMPONENT(ZombieAlmanac);

namespace {

// A zombie body's picture is wider than the zombie: the room on its right is for the reach of
// its death. A picture is centred on the band the figure stands in, this wide in world units
// from the picture's left edge.
constexpr float kFigureWidth = 1.1f;

template <class T>
T* Part(GameObject* root, const char* path) {
  GameObject* go = root ? root->transform().Find(path) : nullptr;
  return go ? go->GetComponent<T>() : nullptr;
}

// One sprite of a zombie's look, its pivot `at` world units from the body's.
struct Layer {
  const Sprite* sprite;
  Vec2 at;
};

const Json* ChildNamed(const Json& node, const char* name) {
  auto children = node.find("children");
  if (children == node.end() || !children->is_array()) return nullptr;
  for (const Json& c : *children) {
    if (c.value("name", std::string()) == name) return &c;
  }
  return nullptr;
}

const Sprite* SpriteOf(const Json& node) {
  auto comps = node.find("components");
  if (comps == node.end() || !comps->is_array()) return nullptr;
  for (const Json& c : *comps) {
    if (c.value("type", std::string()) == "SpriteRenderer" && c.contains("sprite") &&
        c["sprite"].is_string())
      return Sprite::Load(c["sprite"].get<std::string>());
  }
  return nullptr;
}

Vec2 PositionOf(const Json& node) {
  auto p = node.find("position");
  if (p == node.end() || !p->is_array() || p->size() < 2) return {};
  return {(*p)[0].get<float>(), (*p)[1].get<float>()};
}

// The template's child "zombie" and its shown children, as the template first draws them.
std::vector<Layer> LayersOf(const Prefab* prefab) {
  std::vector<Layer> layers;
  const Json* body = prefab ? ChildNamed(prefab->root, "zombie") : nullptr;
  if (!body) return layers;
  if (const Sprite* s = SpriteOf(*body)) layers.push_back({s, {}});
  if (auto children = body->find("children"); children != body->end() && children->is_array()) {
    for (const Json& c : *children) {
      if (!c.value("active", true)) continue;
      if (const Sprite* s = SpriteOf(c)) layers.push_back({s, PositionOf(c)});
    }
  }
  return layers;
}

// Fills `box` with the zombie's look, scaled to fit and centred on its figure. A layer that
// reaches out of the box at that scale (a vaulter's long pole) is drawn shortened to the box's
// edge, so it stays off the next tile and the figure keeps the size of the others.
void BuildPicture(GameObject& box, const Prefab* prefab) {
  for (GameObject* child : box.transform().children()) Destroy(child);
  const std::vector<Layer> layers = LayersOf(prefab);
  auto* rect = box.GetComponent<RectTransform>();
  if (layers.empty() || !rect) return;
  const Sprite& body = *layers[0].sprite;
  const float x0 = -body.pivot.x * body.worldWidth();
  const float x1 = x0 + std::min(kFigureWidth, body.worldWidth());
  float y0 = 1e9f, y1 = -1e9f;
  for (const Layer& l : layers) {
    const float bottom = l.at.y - l.sprite->pivot.y * l.sprite->worldHeight();
    y0 = std::min(y0, bottom);
    y1 = std::max(y1, bottom + l.sprite->worldHeight());
  }
  const float k = std::min(rect->size.x / (x1 - x0), rect->size.y / (y1 - y0));
  const Vec2 mid{(x0 + x1) / 2, (y0 + y1) / 2};
  const float edge = rect->size.x / 2;
  for (const Layer& l : layers) {
    const Sprite& s = *l.sprite;
    const float left = (l.at.x - s.pivot.x * s.worldWidth() - mid.x) * k;
    const float right = left + s.worldWidth() * k;
    // The body's picture keeps room on its right for its death: it and a layer the size of it
    // are drawn whole.
    const bool whole = s.width == body.width && s.height == body.height;
    const float l0 = whole ? left : std::max(left, -edge);
    const float l1 = whole ? right : std::min(right, edge);
    if (l1 <= l0) continue;
    GameObject* go = Engine::Current().CreateObject(s.name);
    go->transform().SetParent(&box, false);
    auto* r = go->AddComponent<RectTransform>();
    const float cy = l.at.y + (0.5f - s.pivot.y) * s.worldHeight();
    r->anchoredPosition = {(l0 + l1) / 2, (cy - mid.y) * k};
    r->size = {l1 - l0, s.worldHeight() * k};
    go->AddComponent<Image>()->sprite = &s;
  }
}

}  // namespace

void ZombieAlmanac::Describe(TypeBuilder& t) {
  t.field("slot", &ZombieAlmanac::slot);
  t.field("clickSound", &ZombieAlmanac::clickSound);
  t.field("slotStep", &ZombieAlmanac::slotStep);
  t.field("slotColor", &ZombieAlmanac::slotColor);
  t.field("chosenColor", &ZombieAlmanac::chosenColor);
  t.method("Open", &ZombieAlmanac::Open);
  t.method("Choose", &ZombieAlmanac::Choose);
  t.method("CloseClick", &ZombieAlmanac::CloseClick);
}

void ZombieAlmanac::Awake() {
  GameObject* bg = transform().Find("bg");
  list = bg ? bg->transform().Find("list") : nullptr;
  picture = bg ? bg->transform().Find("picture") : nullptr;
  txt_name = Part<Text>(bg, "txt_name");
  txt_hp = Part<Text>(bg, "txt_hp");
  txt_speed = Part<Text>(bg, "txt_speed");
  txt_info = Part<Text>(bg, "Barr/txt_info");
  close = Part<Button>(bg, "close");
  if (zombieInfos.empty()) {
    ZombieInfoArray table;
    if (Resources::Load("zombiedata", table)) zombieInfos = std::move(table.zombieInfos);
  }
  GameObject* container = list.get();
  const float first = -slotStep * static_cast<float>(zombieInfos.size() - 1) / 2;
  for (size_t i = 0; container && slot && i < zombieInfos.size(); ++i) {
    const ZombieInfo& row = zombieInfos[i];
    GameObject* tile = Instantiate(slot, {}, {}, container);
    tile->name = row.ID;
    if (auto* r = tile->GetComponent<RectTransform>())
      r->anchoredPosition = {first + slotStep * static_cast<float>(i), 0};
    if (Text* name = Part<Text>(tile, "name")) name->text = row.NAME;
    if (GameObject* pic = tile->transform().Find("pic")) BuildPicture(*pic, Prefab::Load(row.ID));
    if (auto* b = tile->GetComponent<Button>()) {
      const int index = static_cast<int>(i);
      b->onClick.AddListener([this, index] {
        PlayClick();
        Choose(index);
      });
    }
    slots.push_back(tile);
  }
  Choose(0);
  gameObject().SetActive(false);
}

void ZombieAlmanac::OnEnable() {
  if (Button* b = close.get()) {
    b->onClick.AddListener([this] {
      PlayClick();
      CloseClick();
    });
  }
}

void ZombieAlmanac::OnDisable() {
  if (Button* b = close.get()) b->onClick.RemoveAllListeners();
}

void ZombieAlmanac::Open() {
  Choose(0);
  gameObject().SetActive(true);
}

void ZombieAlmanac::Choose(int index) {
  if (index < 0 || static_cast<size_t>(index) >= zombieInfos.size()) {
    if (!zombieInfos.empty())
      Log::Write("ZombieAlmanac: no zombiedata row " + std::to_string(index));
    return;
  }
  const ZombieInfo& row = zombieInfos[static_cast<size_t>(index)];
  if (Text* t = txt_name.get()) t->text = row.NAME;
  if (Text* t = txt_hp.get()) t->text = row.HP;
  if (Text* t = txt_speed.get()) t->text = row.SPEED;
  if (Text* t = txt_info.get()) t->text = row.DESC;
  if (GameObject* p = picture.get(); p && index != _chosen) BuildPicture(*p, Prefab::Load(row.ID));
  for (size_t i = 0; i < slots.size(); ++i) {
    if (auto* image = slots[i].get() ? slots[i]->GetComponent<Image>() : nullptr)
      image->color = static_cast<int>(i) == index ? chosenColor : slotColor;
  }
  _chosen = index;
}

void ZombieAlmanac::CloseClick() { gameObject().SetActive(false); }

void ZombieAlmanac::PlayClick() const {
  if (clickSound) AudioManager::GetInstance().PlaySound(clickSound, false);
}

}  // namespace game
