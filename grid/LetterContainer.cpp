/*
 * Switches a grid cell from its empty look to its letter, with sound and motion to match. Awake
 * caches the tile renderers and hides outline and fill; ShowEmpty then sets the fill for as long
 * as no letter is stored. SetLetter stores the letter, which from then on keeps ShowEmpty from
 * touching the tile.
 */
#include "grid/LetterContainer.h"

#include <algorithm>

#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Scene.h"
#include "grid/ParticleManager.h"
#include "services/Accessibility.h"
#include "services/SoundManager.h"

namespace {
eng::SpriteRenderer* RendererOf(eng::Object* o) { return o ? o->GetComponent<eng::SpriteRenderer>() : nullptr; }
}  // namespace

void LetterContainer::Awake() {
  _rLetterContainer = RendererOf(letterContainer.Get());
  _rLetterContainerOutline = RendererOf(letterContainerOutline.Get());
  _rLetterContainerFill = RendererOf(letterContainerFill.Get());
  if (_rLetterContainerOutline) _rLetterContainerOutline->SetEnabled(false);
  if (_rLetterContainerFill) _rLetterContainerFill->SetEnabled(false);
}

void LetterContainer::ShowEmpty() {
  // Screen changes run this again, so a cell that has its letter must keep its fill.
  if (_letter) return;
  if (eng::SpriteRenderer* fill = _rLetterContainerFill.Get()) fill->SetEnabled(accessibility::HighContrast(GetScene()));
}

void LetterContainer::SetLetter(const std::string& value, bool shake) {
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::LetterDisplay, false, 0, 1, 1);

  _letter = value;
  if (_rLetterContainerFill) _rLetterContainerFill->SetEnabled(true);
  if (_rLetterContainerOutline) _rLetterContainerOutline->SetEnabled(true);
  if (letterText) letterText->SetText(value);

  if (shake) {
    // Settle a running shake on the cell's place first, so this one starts and ends there.
    if (_shake.IsActive()) _shake.Complete();
    _shake = eng::tween::ShakePosition(GetTransform(), SHAKE_DURATION, eng::Vec3{0.8f, 0, 0}, 20, 30, false, true);
    // A shaken cell never bursts, even with _hasParticle set.
    return;
  }
  if (_hasParticle) {
    if (ParticleManager* particles = GetScene().FindService<ParticleManager>()) {
      eng::Vec3 p = GetTransform().Position();
      particles->CreateParticle(ParticleManager::Particles::LetterFound, {p.x, p.y});
    }
  }
}

// Each axis takes its own maximum: tiles of 2 x 1 and 1 x 3 give 2 x 3. Missing renderers are
// skipped, and hidden ones are not filtered out.
eng::Vec2 LetterContainer::GetSize() const {
  eng::Vec2 size{};
  for (const eng::SpriteRenderer* r :
       {_rLetterContainer.Get(), _rLetterContainerOutline.Get(), _rLetterContainerFill.Get()}) {
    if (!r) continue;
    eng::Vec3 s = r->GetBounds().size();
    size.x = std::max(size.x, s.x);
    size.y = std::max(size.y, s.y);
  }
  return size;
}
