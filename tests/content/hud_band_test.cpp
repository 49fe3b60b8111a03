// The HUD band above the lawn belongs to the HUD: no zombie of the top row reaches into it
// walking, eating or dying, so the HUD there never hides one; a vaulting pole-vaulter rises
// into it but no higher than its shelf, which covers it.
#include <algorithm>
#include <vector>

#include "cards/plant_grow.h"
#include "content_fixture.h"
#include "core/stage_map.h"
#include "platform/drawing/animator.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"

namespace game::testing {
namespace {

// The highest point any shown sprite under `root` reaches.
float Top(GameObject* root) {
  std::vector<SpriteRenderer*> renderers;
  root->GetComponentsInChildren(renderers, false);
  float top = -100;
  for (const SpriteRenderer* r : renderers) {
    if (!r->sprite || !r->enabled() || r->color.a <= 0) continue;
    for (const Vec3& c : r->Quad().corners) top = std::max(top, c.y);
  }
  return top;
}

TEST_F(Content, NoZombieOfTheTopRowReachesIntoTheHudBand) {
  for (const char* zombie :
       {"zombie_basic", "zombie_cone", "zombie_bucket", "zombie_paper", "zombie_pole"}) {
    SCOPED_TRACE(zombie);
    for (GameObject* go : engine.objects()) engine.Destroy(go);
    engine.Step();
    GameModel::GetInstance().Clear();
    // A wall to eat (or to vault), far enough ahead that the zombie walks a while first.
    GameObject* plant = Make("nutwall");
    ASSERT_TRUE(plant->GetComponent<PlantGrow>()->canGrowInMap(0, 4));
    plant->GetComponent<PlantGrow>()->grow(0, 4);
    const Vec3 at = StageMap::GetZombiePos(0);
    GameObject* z = Make(zombie, at);
    z->GetComponent<ZombieMove>()->row = 0;
    GameModel::GetInstance().zombieList[0].push_back(z);
    Animator* animator = z->transform().Find("zombie")->GetComponent<Animator>();
    float top = -100, vaultTop = -100;
    auto watch = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        engine.Step();
        const bool vaulting = animator->IsInState("vault") || animator->IsInState("hurt_vault");
        float& t = vaulting ? vaultTop : top;
        t = std::max(t, Top(z));
      }
    };
    watch(25 * 64);  // walks up, eats (or vaults and walks on)
    z->GetComponent<ZombieHealthy>()->Damage(100000);
    watch(64);  // falls
    EXPECT_LE(top, StageMap::HUD_BOTTOM + 1e-3f);
    EXPECT_LE(vaultTop, StageMap::HUD_TOP);
    if (std::string_view(zombie) == "zombie_pole") {
      EXPECT_GT(vaultTop, -100);  // it did vault
    }
  }
}

}  // namespace
}  // namespace game::testing
