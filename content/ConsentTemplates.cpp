// The consent banner: over everything, across the lower part of the screen, asking once whether
// adverts may be personalised. The dimmed screen behind it takes every tap until it is answered.
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "platform/ConsentBanner.h"
#include "platform/ConsentBannerPaths.h"
#include "screens/LocalisedText.h"
#include "services/DefaultButton.h"
#include "services/StringIds.h"

namespace {

using build::Col;

// Registers a builder that fills a root object with the consent banner's tree. The dimming image
// is made first and stretched over the canvas, then the panel with its title, icon, body text and
// two buttons. The texts are created empty, and a LocalisedText component carries the string id
// for each. The objects are named from the shared path constants, and the ConsentBanner component
// goes on the root once the tree beneath it is complete.
QV_TEMPLATE("ConsentBanner", [](eng::Object& root) {
  build::Canvas(root, 60);
  eng::Object& dim =
      build::UiChild(root, consentbannerpaths::DIM, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiImage(dim, "Art/Popups/panel_plain", true, Col(palette::kShadow).WithAlpha(0.55f));

  // With anchor and pivot at the bottom centre, the position is that of the panel's lower edge, so
  // the panel covers 40 to 760 units above the bottom of the canvas.
  eng::Object& main = build::UiChild(
      root, consentbannerpaths::MAIN_CONTAINER,
      // Its own width, centred: a wide window leaves sky at its sides rather than stretching it.
      {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 40}, .size = {1020, 720}});
  build::UiImage(main, "Art/Popups/panel", true);

  eng::Object& title = build::UiChild(
      main, consentbannerpaths::TITLE_CONTAINER,
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -12}, .size = {-120, 150}});
  eng::Object& titleLabel =
      build::UiChild(title, consentbannerpaths::LABEL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiText(titleLabel, "", 66, Col(palette::kTextLight));
  titleLabel.AddComponent<LocalisedText>(std::string(StringIds::kGdprTitle));

  eng::Object& shield =
      build::UiChild(main, consentbannerpaths::ICON,
                     {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .position = {150, -290}, .size = {150, 150}});
  build::UiImage(shield, "Art/Icons/lock").SetRaycastTarget(false);
  // The width is the panel's 1020 less 380, so 640, shifted 90 to the right: the text covers 280
  // to 920 from the panel's left edge and clears the icon, which ends at 225.
  eng::Object& body = build::UiChild(
      main, consentbannerpaths::BODY_TEXT,
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {90, -190}, .size = {-380, 220}});
  auto& text = build::UiText(body, "", 50, Col(palette::kTextDark), eng::TextAlign::Center, false);
  text.SetEnableWordWrapping(true);
  body.AddComponent<LocalisedText>(std::string(StringIds::kGdprBody));

  eng::Object& agree = build::UiChild(
      main, consentbannerpaths::AGREE_BUTTON,
      {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .pivot = {1, 0}, .position = {-70, 60}, .size = {380, 150}});
  build::UiButton(agree, "Art/Buttons/pill_green", "", 58, Col(palette::kButtonText));
  agree.AddComponent<DefaultButton>();
  // The label is expected as a child made by UiButton; if no child has this name, the button
  // simply stays without a text.
  if (eng::Transform* l = agree.GetTransform().Find(consentbannerpaths::LABEL))
    l->GetObject().AddComponent<LocalisedText>(std::string(StringIds::kGdprAgree));
  eng::Object& deny = build::UiChild(
      main, consentbannerpaths::DENY_BUTTON,
      {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {70, 60}, .size = {380, 150}});
  build::UiButton(deny, "Art/Buttons/pill_red", "", 58, Col(palette::kButtonText));
  if (eng::Transform* l = deny.GetTransform().Find(consentbannerpaths::LABEL))
    l->GetObject().AddComponent<LocalisedText>(std::string(StringIds::kGdprDeny));

  root.AddComponent<platform::ConsentBanner>();
});

}  // namespace
