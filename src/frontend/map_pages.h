// The stage map in pages, one block of the campaign (or two short ones) a page. Every button
// stays a child of the map's canvas under its own name; a page is the list of objects shown
// while it is open (its buttons), and the others are hidden. Each page has its own picture
// (day or night) on the one backdrop renderer, so only the open page's is drawn. The map opens on
// the page of the newest stage released; the arrows, or a swipe across the picture away from
// the buttons, turn the pages and the dots tell which is open.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/drawing/render.h"
#include "platform/ui/ui.h"

namespace game {
using namespace lg;

struct MapPage {
  std::vector<Ref<GameObject>> objects;  // shown only while this page is open
  const Sprite* backdrop = nullptr;      // the picture; none: the scene's own
  const Sprite* edges = nullptr;         // above and below it on tall screens; none: the scene's

  static void Describe(RecordBuilder<MapPage>& r) {
    r.field("objects", &MapPage::objects);
    r.field("backdrop", &MapPage::backdrop);
    r.field("edges", &MapPage::edges);
  }
};

class MapPages : public Component {
  LG_COMPONENT(MapPages)
 public:
  static void Describe(TypeBuilder& t);
  std::vector<MapPage> pages;
  std::vector<Ref<GameObject>> dots;  // one a page; its child "on" shows while it is open
  Ref<GameObject> prev, next;         // hidden on the first and on the last page
  Ref<SpriteRenderer> background, edges;
  std::vector<Ref<GameObject>> overlays;  // panels over the map: no swipe while one is open
  float swipe = 0.15f;                    // the least swipe that turns a page, of the width
  int page = 0;                           // the page open

  void Update() override;
  void Show(int index);  // clamped to the pages there are
  void Next() { Show(page + 1); }
  void Prev() { Show(page - 1); }
  // The page holding the released stage button of the highest number: the one to play next,
  // or the endless lawn once the campaign is done.
  int NewestPage() const;

 private:
  void FollowSwipe();

  bool placed_ = false;
  bool swiping_ = false;  // a press began on the picture, off every button
  float swipeFrom_ = 0;   // screen x where it began
};

}  // namespace game
