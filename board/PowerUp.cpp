/*
 * Dresses a power-up button according to its kind. A fixed table holds what is constant for each
 * kind, while Refresh reads prices from Configuration and first-use flags from Persistency every
 * time it runs. Init has to set the kind before Refresh, or the button is dressed as Shuffle.
 */
#include "board/PowerUp.h"

#include <stdexcept>
#include <string>

#include "board/PowerUpPaths.h"
#include "board/ToolTip.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "services/LocaleManager.h"
#include "services/SceneLookups.h"
#include "services/StringIds.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

const std::array<PowerUp::Kind, 4>& PowerUp::Kinds() {
  // Built once and kept for the whole run, so the pointers KindOf gives out stay valid. Levels
  // count from 0: 9 means the tenth level.
  static const std::array<Kind, 4> kinds{{
      {PowerType::Shuffle, SHUFFLE, 9, ToolTip::TOOLTIP_POS_BOTTOMLEFT},
      {PowerType::AskFriend, ASKFRIEND, 10, ToolTip::TOOLTIP_POS_BOTTOMRIGHT},
      {PowerType::Hint, HINT, 11, ToolTip::TOOLTIP_POS_TOPRIGHT},
      {PowerType::Mega, MEGA, 12, ToolTip::TOOLTIP_POS_TOPLEFT},
  }};
  return kinds;
}

const PowerUp::Kind* PowerUp::KindOf(PowerType type) {
  for (const Kind& k : Kinds())
    if (k.type == type) return &k;
  return nullptr;
}

namespace {

using lookup::Str;

}  // namespace

// Empty for a kind outside the table.
std::string_view PowerUp::Name(PowerType type) {
  const Kind* k = KindOf(type);
  return k ? k->name : std::string_view();
}

void PowerUp::Refresh() {
  eng::SpriteRef face;
  int cost = 0;
  switch (_powerupType) {
    case PowerType::AskFriend: face = _btnAskFriend; break;
    case PowerType::Hint:
      face = _btnHint;
      cost = GetScene().Service<Configuration>().HintCost();
      break;
    case PowerType::Mega:
      face = _btnMega;
      cost = GetScene().Service<Configuration>().MegaHintCost();
      break;
    case PowerType::Shuffle: face = _btnShuffle; break;
    default: throw std::logic_error("Power up not supported");
  }
  const std::string_view id = Name(_powerupType);

  // A kind with no face set keeps the sprite the button already has.
  if (auto* r = GetComponent<eng::SpriteRenderer>(); r && face) r->SetSprite(face);

  // The first hint and the first mega cost nothing: until then the badge says so, smaller.
  bool freeUse = false;
  // Without a store nothing counts as free, and the price is shown.
  if (Persistency* store = GetScene().FindService<Persistency>()) {
    if (_powerupType == PowerType::Hint) freeUse = !store->HintPowerupUsed();
    if (_powerupType == PowerType::Mega) freeUse = !store->MegaPowerupUsed();
  }

  for (eng::TextRenderer* text : GetObject().GetComponentsInChildren<eng::TextRenderer>()) {
    const std::string& name = text->GetObject().Name();
    if (name == "Label") {
      // The kind's name doubles as the id of its label text.
      text->SetText(Str(GetScene(), id));
    } else if (name == "Coins") {
      text->SetEnableWordWrapping(false);
      text->SetText(cost > 0 ? std::to_string(cost) : "");
      if (_powerupType == PowerType::Hint || _powerupType == PowerType::Mega) {
        eng::Transform& t = text->GetTransform();
        if (freeUse) {
          text->SetText(Str(GetScene(), StringIds::kFree));
          t.SetLocalScale({0.6f, 0.6f, 1});
        } else {
          // Undoes the smaller size an earlier Refresh may have left, once the free use is gone.
          t.SetLocalScale({1, 1, 1});
        }
      }
    }
  }
  // Goes by the price and not by freeUse, so the tag stays up while its badge reads as free.
  if (eng::Transform* tag = GetTransform().Find(poweruppaths::PRICE_TAG)) tag->GetObject().SetActive(cost > 0);
}
