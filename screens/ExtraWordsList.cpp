/*
 * Rebuilds a centred grid of word rows from a prefab, with a text for the number of words left
 * out. Show destroys the previous rows, instantiates new ones under this node and places each by
 * its index. Rows and More look up what is there at the time of the call, so a caller holds no
 * stale list after the next Show.
 */
#include "screens/ExtraWordsList.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/UI.h"
#include "screens/ExtraWordsRow.h"

eng::Text* ExtraWordsList::More() const {
  eng::Transform* more = GetTransform().Find("More");
  return more ? more->GetObject().GetComponent<eng::Text>() : nullptr;
}

std::vector<ExtraWordsRow*> ExtraWordsList::Rows() const {
  std::vector<ExtraWordsRow*> out;
  // A ref can still resolve to an object that is already on its way out, so both conditions are
  // checked.
  for (const auto& r : _rows)
    if (eng::Object* o = r.Get(); o && !o->IsDestroying())
      if (auto* row = o->GetComponent<ExtraWordsRow>()) out.push_back(row);
  return out;
}

void ExtraWordsList::Show(const std::vector<std::string>& words, int shown) {
  eng::Scene& scene = GetScene();
  for (auto& r : _rows)
    if (eng::Object* o = r.Get()) scene.Destroy(o);
  _rows.clear();

  // The inner max keeps the upper bound at 0 or more, which std::clamp needs when shown is
  // negative.
  const int n = std::clamp(static_cast<int>(words.size()), 0, std::max(0, shown));
  const int perColumn = std::max(1, rowsPerColumn);
  // Rounds up: 7 words at 5 per column give (7 + 4) / 5 = 2 columns.
  const int columns = (n + perColumn - 1) / perColumn;
  auto* self = GetComponent<eng::RectTransform>();
  const eng::Rect area = self ? self->GetRect() : eng::Rect{};
  const eng::Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
  for (int i = 0; i < n; ++i) {
    eng::Object* o = scene.Instantiate(rowPrefab, {}, {}, &GetTransform(), false);
    if (!o) break;  // logged by the scene
    _rows.emplace_back(o);
    if (auto* row = o->GetComponent<ExtraWordsRow>()) row->SetWord(words[static_cast<std::size_t>(i)]);
    auto* rt = o->GetComponent<eng::RectTransform>();
    if (!rt) continue;
    const eng::Vec2 size = rt->SizeDelta();
    const int column = i / perColumn, line = i % perColumn;
    const float width = static_cast<float>(columns) * size.x + static_cast<float>(columns - 1) * columnGap;
    // Two columns of rows 100 wide with a gap of 24 are 224 wide together, so their centres fall
    // at -62 and 62.
    const float x = -width / 2 + size.x / 2 + static_cast<float>(column) * (size.x + columnGap);
    const float y = area.height / 2 - size.y / 2 - static_cast<float>(line) * (size.y + rowGap);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    o->GetTransform().SetLocalScale({1, 1, 1});
    o->GetTransform().SetLocalPosition({centre.x + x, centre.y + y, 0});
  }

  if (eng::Text* more = More()) {
    const int rest = static_cast<int>(words.size()) - n;
    more->GetObject().SetActive(rest > 0);
    // Appended: GCC 12 at -O3 sees a false overlap in "+" + string.
    std::string text = "+";
    text += std::to_string(rest);
    if (rest > 0) more->SetText(text);
  }
}
