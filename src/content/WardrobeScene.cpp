/*
 * Builds the wardrobe, the rank-up screen, the progress screen and the endless goals in one pass,
 * then hands pointers to the components that run them. The helpers make the pieces: list elements
 * serve as list templates and again as views in both reveals, and BuildFigure makes the skier for
 * the preview camera. Build needs the game and front-end scenes to exist already, and it skips the
 * parts whose host is null. Button handlers look their manager up when pressed, so they hold no
 * pointer and do nothing if it is gone. The screens start hidden.
 */
#include "content/WardrobeScene.h"

#include <string>

#include "audio/SoundManager.h"
#include "content/FrontEndScene.h"
#include "content/GameArt.h"
#include "content/GameScene.h"
#include "content/InterfaceClips.h"
#include "content/MapScene.h"
#include "content/SkierBuilder.h"
#include "content/Widgets.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/Auto.h"
#include "frontend/MapUI.h"
#include "frontend/SceneManager.h"
#include "frontend/ScrollRectSnap.h"
#include "progress/BodyListElement.h"
#include "progress/EndlessRewardPanel.h"
#include "progress/GearListElement.h"
#include "progress/HatListElement.h"
#include "progress/InventoryMenu.h"
#include "progress/ProgressScreen.h"
#include "progress/RankRewardController.h"
#include "race/GM.h"
#include "skier/HatRenderer.h"
#include "skier/MenuPlayer.h"

namespace fl {

using namespace widgets;

namespace {

constexpr glm::vec4 BAR{0.11f, 0.13f, 0.19f, 0.95f};
constexpr glm::vec4 PANEL{0.13f, 0.16f, 0.24f, 0.97f};
constexpr glm::vec4 ROW{0.19f, 0.23f, 0.33f, 1.0f};
constexpr glm::vec4 BUY{0.15f, 0.62f, 0.32f, 1.0f};
constexpr glm::vec4 GARY{1.0f, 0.62f, 0.2f, 1.0f};
constexpr glm::vec4 CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
// The wardrobe's camera: it shows this many world units above and below its centre, and sits below the
// figure so the figure stands in the window between the top bar and the lists.
constexpr float FIGURE_ZOOM = 2.5f;
// The camera sits this far below the figure. With 2.5 units seen above and below its centre, the
// figure appears (2.5 + 1.05) / 5 = 71% of the way up, about 1363 on a 1920 high screen, between
// the lists' top at 1060 and the top bar's foot at 1750.
constexpr float FIGURE_LIFT = 1.05f;
constexpr float FIGURE_CAMERA_Z = -10.0f;
// The step from one list element to the next: elements 280 wide leave 20 between neighbours.
constexpr float ELEMENT_SPACING = 300.0f;
constexpr glm::vec2 ELEMENT_SIZE{280.0f, 260.0f};
// The rows of lists, their centres above the foot of the screen.
constexpr float ROW_HEIGHT = 250.0f;
// The centres are 270 apart and the rows 250 high, which leaves 20 between them. The lowest row
// ends at 330 - 125 = 205, above the buy button, whose top is at 100 + 75 = 175.
constexpr float HAT_ROW_Y = 870.0f;
constexpr float BODY_ROW_Y = 600.0f;
constexpr float GEAR_ROW_Y = 330.0f;

// This lookup and the two below it can give null when the manager does not exist, so callers test
// the result before using it.
SceneManager* Flow() {
  return SceneManager::Instance();
}
InventoryMenu* Menu() {
  return InventoryMenu::Instance();
}
RankRewardController* Rewards() {
  return RankRewardController::Instance();
}

// The root hangs from the left middle of whatever list it is put under, so a position along the
// list is a plain x from the list's left edge.
RectTransform& TemplateRoot(Scene& scene, const char* name) {
  SceneObject& root = scene.CreateTemplate(name);
  auto& r = root.AddComponent<RectTransform>();
  r.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  r.sizeDelta = ELEMENT_SIZE;
  return r;
}

// --- The list elements, as templates for the lists and as the reveals' views
// --------------------------------

HatListElement& HatElement(Scene& scene, RectTransform& root) {
  // No picture yet: it is filled through e.image when an item is shown. The element sits on the
  // root it is given, so the caller decides size, place and scale.
  ui::Image& image =
      Picture(Centred(scene, "Image", root.transform(), {0.0f, 0.0f}, {300.0f, 300.0f}), nullptr);
  HatListElement& e = root.gameObject().AddComponent<HatListElement>();
  e.image = &image;
  return e;
}

BodyListElement& BodyElement(Scene& scene, const ArtLibrary& art, RectTransform& root) {
  // The parts go under one container so that they can be moved or scaled together. Later children
  // draw over earlier ones: feet, torso, suit, then hands, so the order of these calls is the
  // layering and must be kept.
  RectTransform& c = Centred(scene, "Container", root.transform(), {0.0f, 0.0f}, {300.0f, 300.0f});
  BodyListElement& e = root.gameObject().AddComponent<BodyListElement>();
  e.container = &c.transform();
  e.leftFoot = &Picture(Centred(scene, "Left Foot", c.transform(), {-50.0f, -115.0f}, {60.0f, 80.0f}),
                        art.Get(SkierBuilder::TINTED_BOOT));
  e.rightFoot = &Picture(Centred(scene, "Right Foot", c.transform(), {50.0f, -115.0f}, {60.0f, 80.0f}),
                         art.Get(SkierBuilder::TINTED_BOOT));
  // The jacket's shoulders under the suit's pose, as on the skier.
  Picture(Centred(scene, "Torso", c.transform(), {0.0f, 10.0f}, {324.0f, 220.0f}), art.Get(GameArt::TORSO));
  e.bodyImage = &Picture(Centred(scene, "Body", c.transform(), {0.0f, 10.0f}, {230.0f, 220.0f}), nullptr);
  e.leftHand = &Picture(Centred(scene, "Left Hand", c.transform(), {-170.0f, -40.0f}, {60.0f, 60.0f}),
                        art.Get(SkierBuilder::TINTED_GLOVE));
  e.rightHand = &Picture(Centred(scene, "Right Hand", c.transform(), {170.0f, -40.0f}, {60.0f, 60.0f}),
                         art.Get(SkierBuilder::TINTED_GLOVE));
  return e;
}

GearListElement& GearElement(Scene& scene, const ArtLibrary& art, RectTransform& root) {
  RectTransform& c = Centred(scene, "Container", root.transform(), {0.0f, 0.0f}, {300.0f, 320.0f});
  GearListElement& e = root.gameObject().AddComponent<GearListElement>();
  e.container = &c.transform();
  // The element keeps each pole and ski separately, so their looks can be changed one by one. The
  // poles at 105 to each side clear the skis, whose outer edges are at 32 + 15 = 47.
  e.leftPole = &Picture(Centred(scene, "Left Pole", c.transform(), {-105.0f, 0.0f}, {22.0f, 260.0f}),
                        art.Get(GameArt::SKI_POLE));
  e.rightPole = &Picture(Centred(scene, "Right Pole", c.transform(), {105.0f, 0.0f}, {22.0f, 260.0f}),
                         art.Get(GameArt::SKI_POLE));
  e.leftSki = &Picture(Centred(scene, "Left Ski", c.transform(), {-32.0f, 0.0f}, {30.0f, 320.0f}),
                       art.Get(GameArt::SKI));
  e.rightSki = &Picture(Centred(scene, "Right Ski", c.transform(), {32.0f, 0.0f}, {30.0f, 320.0f}),
                        art.Get(GameArt::SKI));
  return e;
}

// --- The preview skier ------------------------------------------------------------------------------------

SpriteRenderer& Part(Scene& scene, const ArtLibrary& art, const char* name, Transform& parent, glm::vec3 at,
                     std::string_view sprite) {
  SceneObject& o = scene.CreateObject(name, &parent);
  // `at` is local to the parent, so offsets add up down the tree; BuildFigure relies on this for
  // depth.
  o.transform().SetLocalPosition(at);
  return o.AddComponent<SpriteRenderer>(art.Get(sprite));
}

MenuPlayer& BuildFigure(Scene& scene, const ArtLibrary& art) {
  SceneObject& root = scene.CreateObject("Menu Player");
  // Switched off before a component is added and on again when the references are set, so the
  // figure is never active half built.
  root.SetActive(false);
  root.transform().SetPosition(WardrobeScene::FIGURE_AT);
  Transform& r = root.transform();
  MenuPlayer& figure = root.AddComponent<MenuPlayer>();
  // Depth decides the layering, with smaller z nearer the camera. Summed through the parents,
  // relative to the figure: shadow 0.2, skis 0.15, boots 0.14, right arm 0.1, suit 0.05, left arm
  // 0.025, head 0, hat -0.01. Fit a new part into these gaps.
  Part(scene, art, "Shadow", r, {0.0f, 0.0f, 0.2f}, GameArt::SHADOW);
  // Face down the slope, as the skier stands at the top of a run seen from above: the skis point down the
  // screen, a boot on each, the arms beside the body with the poles in the hands.
  figure.leftSkiSprite = &Part(scene, art, "Left Ski", r, {-0.1f, 0.0f, 0.15f}, GameArt::SKI);
  figure.rightSkiSprite = &Part(scene, art, "Right Ski", r, {0.1f, 0.0f, 0.15f}, GameArt::SKI);
  figure.leftFoot = &Part(scene, art, "Left Foot", figure.leftSkiSprite->transform(), {0.0f, -0.04f, -0.01f},
                          SkierBuilder::TINTED_BOOT);
  figure.rightFoot = &Part(scene, art, "Right Foot", figure.rightSkiSprite->transform(),
                           {0.0f, -0.04f, -0.01f}, SkierBuilder::TINTED_BOOT);
  // `hand` and `pole` are references to the figure's own pointers, so one call both builds a side
  // and fills its fields. The hand hangs from the arm and the pole from the hand; the pole's 0.003
  // puts it just behind both: 0.025 - 0.002 + 0.003 = 0.026 on the left.
  auto arm = [&](const char* side, float x, float z, SpriteRenderer*& hand, SpriteRenderer*& pole) {
    const std::string name(side);
    SpriteRenderer& a = Part(scene, art, (name + " Arm").c_str(), r, {x, 0.03f, z}, GameArt::ARM);
    hand = &Part(scene, art, (name + " Hand").c_str(), a.transform(), {0.0f, -0.37f, -0.002f},
                 SkierBuilder::TINTED_GLOVE);
    hand->color = SkierBuilder::GLOVE_COLOUR;
    pole = &Part(scene, art, (name + " Pole").c_str(), hand->transform(), {0.0f, 0.0f, 0.003f},
                 GameArt::SKI_POLE);
  };
  arm("Left", -0.28f, 0.025f, figure.leftArmHand, figure.leftArmPole);
  arm("Right", 0.28f, 0.1f, figure.rightArmHand, figure.rightArmPole);
  figure.leftFoot->color = SkierBuilder::BOOT_COLOUR;
  figure.rightFoot->color = SkierBuilder::BOOT_COLOUR;
  SceneObject& body = scene.CreateObject("Body", &r);
  body.transform().SetLocalPosition({0.0f, 0.12f, 0.05f});
  SpriteRenderer& strip = body.AddComponent<SpriteRenderer>(
      GameArt::StripCell(art, GameArt::BODY_STRIP, GameArt::BODY_STRIP_CELLS));
  strip.SetTexture(Material::MAIN_TEX, art.Get(GameArt::BODY_STRIP));
  // The strip holds its poses side by side, so the texture scale narrows the view to one cell and
  // the offset picks which. With 8 cells, say, cell 2 would use a scale of 0.125 and an offset of
  // 0.25.
  strip.material()->SetTextureScale(Material::MAIN_TEX, {1.0f / GameArt::BODY_STRIP_CELLS, 1.0f});
  // The strip's pose facing straight down.
  strip.SetTextureOffset(
      Material::MAIN_TEX,
      {static_cast<float>(BodyListElement::FACING_DOWN_CELL) / GameArt::BODY_STRIP_CELLS, 0.0f});
  figure.bodyRenderer = &strip;
  Part(scene, art, "Torso", body.transform(), {0.0f, 0.0f, 0.004f}, GameArt::TORSO);
  SpriteRenderer& head = Part(scene, art, "Head", body.transform(), {0.0f, 0.02f, -0.05f}, GameArt::HEAD);
  SceneObject& hat = scene.CreateObject("Hat", &head.transform());
  hat.transform().SetLocalPosition({0.0f, 0.0f, -0.01f});
  HatRenderer& hatRenderer = hat.AddComponent<HatRenderer>();
  hatRenderer.hatRenderer = &hat.AddComponent<SpriteRenderer>(art.Get(GameArt::HAT));
  hatRenderer.hatRenderer->material()->SetShader(ShaderKind::Hat);
  hatRenderer.hatRenderer->SetTexture(Material::MAIN_TEX, art.Get(GameArt::HAT));
  figure.hatRenderer = &hatRenderer;
  root.SetActive(true);
  // Called last, when the hat's renderer, shader and texture are in place for it to work on.
  hatRenderer.SetDirection(180.0f, 1.0f);
  return figure;
}

// --- The lists
// ------------------------------------------------------------------------------------------------

struct ListRow {
  // Pointers to objects the scene holds; Build passes them to the menu, which reaches the list,
  // its snapping and its title through them.
  RectTransform* content;
  ScrollRectSnap* snap;
  Text* name;
};

ListRow Row(Scene& scene, Transform& panel, const char* name, float y) {
  RectTransform& row = Box(scene, name, panel, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, y}, {1080.0f, ROW_HEIGHT});
  Picture(row, nullptr, ROW);
  // The selected item stands in the middle, under a marker.
  Picture(Centred(scene, "Marker", row.transform(), {0.0f, 0.0f}, {270.0f, ROW_HEIGHT - 10.0f}), nullptr,
          glm::vec4(1.0f, 1.0f, 1.0f, 0.12f));
  RectTransform& view = Fill(scene, "View", row.transform());
  // The mask cuts off the elements that scroll out of the row. The image is invisible with its
  // zero alpha and gives the view a surface to drag on where no element lies.
  view.gameObject().AddComponent<RectMask2D>();
  view.gameObject().AddComponent<ui::Image>(nullptr, CLEAR);
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.vertical = false;
  scroll.decelerationRate = 0.05f;
  // Anchored and pivoted at the left, so the content would extend to the right when widened for
  // more elements; 1080 is the starting width.
  RectTransform& content = Box(scene, "Content", view.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f},
                               {1080.0f, ROW_HEIGHT});
  scroll.content = &content;
  ScrollRectSnap& snap = view.gameObject().AddComponent<ScrollRectSnap>();
  snap.snapSpeed = 12.0f;
  snap.inertiaCutoffMagnitude = 500.0f;
  Text& label = Label(Box(scene, "Name", panel, {0.5f, 0.0f}, {0.5f, 0.5f},
                          {0.0f, y + ROW_HEIGHT * 0.5f + 5.0f}, {1000.0f, 52.0f}),
                      "", 40, GOLD);
  return {&content, &snap, &label};
}

// --- The rank-up's motion ---------------------------------------------------------------------------------

Sequence RankUpClip(RectTransform* bannerRect, RectTransform* oldRank, RectTransform* newRank,
                    Transform* reward, RectTransform* backing, ui::Image* darken) {
  RankRewardController* rewards = Rewards();
  // The starting pose is set in full before the first wait, or the card and prize would show in
  // their final place while the screen darkens. Each part may be null and is then skipped, so the
  // clip still runs to its end with what is there.
  if (darken != nullptr) darken->color = glm::vec4(0.0f);
  if (backing != nullptr) backing->anchoredPosition.x = 1400.0f;
  if (newRank != nullptr) newRank->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
  if (reward != nullptr) reward->SetLocalScale({0.0f, 0.0f, 1.0f});
  // Full width and no height: the banner unfolds vertically.
  if (bannerRect != nullptr) bannerRect->transform().SetLocalScale({1.0f, 0.0f, 1.0f});
  if (darken != nullptr) co_await Auto::ColorTo(*darken, DIM, 0.25f);
  if (bannerRect != nullptr)
    co_await Auto::ScaleTo(bannerRect->transform(), {1.0f, 1.0f, 1.0f}, 0.2f, EaseType::BackOut);
  co_await WaitForSeconds{0.2f};
  // The old rank slides up out of the banner and the new one pops in under it.
  if (rewards != nullptr) rewards->RewardChangeShoowsh();
  if (oldRank != nullptr) {
    const glm::vec2 from = oldRank->anchoredPosition;
    co_await InterfaceClips::Slide(*oldRank, from, from + glm::vec2(-220.0f, 0.0f), 0.25f,
                                   static_cast<int>(EaseType::BackIn));
  }
  if (newRank != nullptr)
    co_await Auto::ScaleTo(newRank->transform(), {1.0f, 1.0f, 1.0f}, 0.35f, EaseType::BackOut);
  if (rewards != nullptr) rewards->RewardDing1();
  // The reward's card sweeps in from the right and its prize pops.
  if (backing != nullptr) {
    // 1400 is off screen: a card 900 wide is fully out past 540 + 450 = 990. The prize is a child
    // of the card, so it travels along at zero scale and grows once the card has stopped.
    co_await InterfaceClips::Slide(*backing, {1400.0f, backing->anchoredPosition.y},
                                   {0.0f, backing->anchoredPosition.y}, 0.3f,
                                   static_cast<int>(EaseType::SineOut));
  }
  if (reward != nullptr) co_await Auto::ScaleTo(*reward, {1.0f, 1.0f, 1.0f}, 0.6f, EaseType::ElasticOut);
  if (rewards != nullptr) rewards->RewardDing2();
}

}  // namespace

WardrobeScene WardrobeScene::Build(Scene& scene, const ArtLibrary& art, GameScene& game, MapScene& map,
                                   FrontEndScene& fe, Transform& canvas) {
  (void)map;
  WardrobeScene w;
  SceneObject* managers = game.managersRoot;

  // --- The wardrobe ---------------------------------------------------------------------------------------
  RectTransform& root = Fill(scene, "Wardrobe", canvas);
  // Hidden from the start; the children built under it stay out of sight until the root is
  // switched on.
  root.gameObject().SetActive(false);
  w.wardrobe = &root.gameObject();
  Transform& r = root.transform();

  // The preview skier and the camera that shows it over the snow.
  w.figure = &BuildFigure(scene, art);
  SceneObject& cameraObject = scene.CreateObject("Wardrobe Camera");
  // The camera is not a child of the wardrobe's root, so it needs its own switch; the menu and the
  // scene manager both receive it below.
  cameraObject.SetActive(false);
  cameraObject.transform().SetPosition(FIGURE_AT + glm::vec3(0.0f, -FIGURE_LIFT, FIGURE_CAMERA_Z));
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = FIGURE_ZOOM;
  camera.backgroundColor = BACKDROP;
  // Over the slope's and the map's cameras.
  camera.depth = 50.0f;
  w.camera = &cameraObject;

  // The bar along the top: the title, the money and the close button.
  RectTransform& bar = Box(scene, "Top Bar", r, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 170.0f});
  Picture(bar, nullptr, BAR);
  Text& title =
      Label(Box(scene, "Title", bar.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {460.0f, 100.0f}),
            "WARDROBE", 60, GARY);
  title.alignment = HorizontalAlign::Left;
  Picture(Box(scene, "Coin", bar.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {70.0f, 0.0f}, {70.0f, 70.0f}),
          art.Get(GameArt::UI_COIN));
  Text& money =
      Label(Box(scene, "Money", bar.transform(), {0.5f, 0.5f}, {0.0f, 0.5f}, {115.0f, 0.0f}, {260.0f, 90.0f}),
            "$0", 54, GOLD);
  money.alignment = HorizontalAlign::Left;
  w.closeButton = &IconButton(scene, "Close", bar.transform(), {1.0f, 0.5f}, {-100.0f, 0.0f}, 130.0f,
                              art.Get(GameArt::UI_ROUND), art.Get(GameArt::UI_CLOSE), SLATE, [] {
                                if (InventoryMenu* m = Menu()) m->CloseMenu();
                                if (SoundManager* s = SoundManager::Instance()) s->ButtonBack();
                              });

  // The lists and the buy control, over the lower part of the screen.
  RectTransform& panel = Box(scene, "Lists", r, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, 1060.0f});
  Picture(panel, nullptr, PANEL);
  const ListRow hats = Row(scene, panel.transform(), "Hats", HAT_ROW_Y);
  const ListRow bodies = Row(scene, panel.transform(), "Bodies", BODY_ROW_Y);
  const ListRow gear = Row(scene, panel.transform(), "Gear", GEAR_ROW_Y);
  // TextButton writes its label's address here. The button's own caption is empty, and that label
  // becomes the price, moved to the right below.
  Text* price = nullptr;
  w.buyButton = &TextButton(
      scene, "Buy", panel.transform(), {0.5f, 0.0f}, {0.0f, 100.0f}, {620.0f, 150.0f}, "", 52, BUY,
      [] {
        if (InventoryMenu* m = Menu()) m->StartPurchase();
        if (SoundManager* s = SoundManager::Instance()) s->ButtonForward();
      },
      &price);
  Text& buyCaption = Label(Box(scene, "Caption", w.buyButton->transform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                               {40.0f, 0.0f}, {330.0f, 120.0f}),
                           "RANDOM GEAR", 44, WHITE);
  buyCaption.alignment = HorizontalAlign::Left;
  Picture(Box(scene, "Coin", w.buyButton->transform(), {1.0f, 0.5f}, {0.5f, 0.5f}, {-190.0f, 0.0f},
              {64.0f, 64.0f}),
          art.Get(GameArt::UI_COIN));
  // Across the 620 wide button the caption takes 40 to 370, the coin is centred on 430 and the
  // price ends at 590. The right anchor and pivot place the price by its right edge.
  if (price != nullptr) {
    if (auto* pr = price->gameObject().GetComponent<RectTransform>()) {
      pr->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
      pr->pivot = {1.0f, 0.5f};
      pr->anchoredPosition = {-30.0f, 0.0f};
      pr->sizeDelta = {130.0f, 100.0f};
    }
    price->color = WHITE;
  }

  // The element templates.
  RectTransform& hatTemplate = TemplateRoot(scene, "Hat Element");
  HatElement(scene, hatTemplate);
  RectTransform& bodyTemplate = TemplateRoot(scene, "Body Element");
  BodyElement(scene, art, bodyTemplate);
  RectTransform& gearTemplate = TemplateRoot(scene, "Gear Element");
  GearElement(scene, art, gearTemplate);

  // The reveal: a card in the new item's colour, the item popping in, its name and the two controls.
  RectTransform& reveal = Fill(scene, "Reveal", r);
  // The dim layer has an empty handler so that it takes taps itself; without it they would reach
  // the lists under the reveal.
  Pressable(reveal, nullptr, DIM, [] {});
  RectTransform& card = Centred(scene, "Card", reveal.transform(), {0.0f, 60.0f}, {900.0f, 1080.0f});
  ui::Image& backing = Picture(card, nullptr, WHITE);
  Label(Box(scene, "Heading", card.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {860.0f, 110.0f}),
        "NEW GEAR!", 76, INK);
  RectTransform& itemView = Centred(scene, "Item View", card.transform(), {0.0f, 90.0f}, {560.0f, 560.0f});
  Picture(Centred(scene, "Glow", itemView.transform(), {0.0f, 0.0f}, {540.0f, 540.0f}),
          art.Get(GameArt::UI_ROUND), glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
  // The views share one spot, so they are hidden below until one is wanted. The scale enlarges the
  // 300 unit hat to 480 and the 320 unit skis to 512, inside the 540 unit glow.
  auto view = [&](const char* name) -> RectTransform& {
    RectTransform& v = Centred(scene, name, itemView.transform(), {0.0f, 0.0f}, {560.0f, 560.0f});
    v.transform().SetLocalScale({1.6f, 1.6f, 1.0f});
    return v;
  };
  HatListElement& hatView = HatElement(scene, view("Hat View"));
  BodyListElement& bodyView = BodyElement(scene, art, view("Body View"));
  GearListElement& gearView = GearElement(scene, art, view("Gear View"));
  Text& itemName =
      Label(Centred(scene, "Item Name", card.transform(), {0.0f, -270.0f}, {860.0f, 100.0f}), "", 52, INK);
  w.equipButton = &TextButton(scene, "Wear It", card.transform(), {0.5f, 0.0f}, {-210.0f, 110.0f},
                              {380.0f, 150.0f}, "WEAR IT", 52, BUY, [] {
                                if (InventoryMenu* m = Menu()) m->EquipPurchase();
                              });
  w.okButton = &TextButton(scene, "Ok", card.transform(), {0.5f, 0.0f}, {210.0f, 110.0f}, {380.0f, 150.0f},
                           "OK", 52, SLATE, [] {
                             if (InventoryMenu* m = Menu()) m->OkPurchase();
                             if (SoundManager* s = SoundManager::Instance()) s->ButtonBack();
                           });
  hatView.gameObject().SetActive(false);
  bodyView.gameObject().SetActive(false);
  gearView.gameObject().SetActive(false);
  reveal.gameObject().SetActive(false);

  // The menu itself, with the managers, so its lists are built as the game starts and it hears the clear key
  // whatever screen is up.
  InventoryMenu& menu = managers != nullptr
                            ? managers->AddComponent<InventoryMenu>()
                            : scene.CreateObject("Wardrobe Menu").AddComponent<InventoryMenu>();
  // It woke with nothing to build from; its lists are built once its references are set.
  w.menu = &menu;
  // The references below must be set before RebuildLists at the end of the block, which works from
  // the lists, templates and spacing; a new one belongs above that call.
  menu.menuRoot = &root.gameObject();
  menu.playerCamera = &cameraObject;
  menu.hatList = hats.content;
  menu.bodyList = bodies.content;
  menu.gearList = gear.content;
  menu.hatTemplate = &hatTemplate.gameObject();
  menu.bodyTemplate = &bodyTemplate.gameObject();
  menu.gearTemplate = &gearTemplate.gameObject();
  menu.hatSnapController = hats.snap;
  menu.bodySnapController = bodies.snap;
  menu.gearSnapController = gear.snap;
  menu.hatName = hats.name;
  menu.bodyName = bodies.name;
  menu.gearName = gear.name;
  menu.money = &money;
  menu.player = w.figure;
  menu.purchaseHatView = &hatView;
  menu.purchaseBodyView = &bodyView;
  menu.purchaseGearView = &gearView;
  menu.buyRoot = &reveal.gameObject();
  menu.itemViewRoot = &itemView.transform();
  menu.buyButton = w.buyButton;
  menu.buyImage = w.buyButton->gameObject().GetComponent<ui::Image>();
  menu.buyColour = BUY;
  menu.priceText = price;
  menu.buyBacking = &backing;
  menu.itemNameText = &itemName;
  menu.equipButton = w.equipButton;
  menu.okButton = w.okButton;
  menu.coveredInterface = fe.mapInterface;
  menu.elementSpacing = ELEMENT_SPACING;
  menu.RebuildLists();

  // Without a SceneManager the wardrobe is still built, but its root and camera are not linked to
  // the screen flow.
  if (SceneManager* flow = Flow()) {
    flow->inventoryRoot = &root.gameObject();
    flow->inventoryPlayerCamera = &cameraObject;
  }

  // --- The ways in: the map's foot row and the end of a run ------------------------------------------------
  if (fe.mapInterface != nullptr) {
    // The buttons go under the front end's map interface and not under the wardrobe, so they show
    // and hide with the map. Their x positions are 170 apart and they are 150 wide, which leaves
    // 20 between.
    Transform& c = fe.mapInterface->transform();
    w.mapGearButton = &IconButton(scene, "Gear Button", c, {0.0f, 0.0f}, {450.0f, 110.0f}, 150.0f,
                                  art.Get(GameArt::UI_ROUND), art.Get(GameArt::HAT), BAR, [] {
                                    if (SceneManager* flow = Flow()) flow->GearMenuButtonPressed();
                                  });
    w.mapProgressButton = &IconButton(scene, "Progress Button", c, {0.0f, 0.0f}, {620.0f, 110.0f}, 150.0f,
                                      art.Get(GameArt::UI_ROUND), art.Get(GameArt::UI_STAR), BAR, [] {
                                        if (SceneManager* flow = Flow()) flow->ShowProgress();
                                      });
  }
  if (game.gm != nullptr && game.gm->options != nullptr) {
    // This other way in sits on the race's options object and calls the same handler as the map's
    // gear button.
    w.raceGearButton =
        &IconButton(scene, "Gear Button", game.gm->options->transform(), {0.5f, 0.5f}, {330.0f, 0.0f}, 140.0f,
                    art.Get(GameArt::UI_ROUND), art.Get(GameArt::HAT), SLATE, [] {
                      if (SceneManager* flow = Flow()) flow->GearMenuButtonPressed();
                    });
  }

  // --- The rank-up screen, over the race's end-of-run card
  // ----------------------------------------------------
  if (game.ui.canvas != nullptr && game.gm != nullptr) {
    // May be null: the screen is then built and still given to gm, but has no controller to fill
    // it.
    RankRewardController* rewards = Rewards();
    RectTransform& rankUp = Fill(scene, "Rank Up Screen", game.ui.canvas->transform());
    ui::Image& darken = Picture(rankUp, nullptr, CLEAR);
    // A button with no action over the full screen takes stray taps, which would otherwise reach
    // the race card below.
    rankUp.gameObject().AddComponent<Button>();
    // What the screen shows waits until the rank-up itself, while the card's rank bar fills.
    RectTransform& content = Fill(scene, "Content", rankUp.transform());
    content.gameObject().SetActive(false);
    Transform& u = content.transform();
    RectTransform& bannerRect = Centred(scene, "Banner", u, {0.0f, 560.0f}, {1000.0f, 300.0f});
    ui::Image& banner = Picture(bannerRect, nullptr, GARY);
    Label(Box(scene, "Heading", bannerRect.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f},
              {960.0f, 90.0f}),
          "RANK UP!", 64, INK);
    RectTransform& oldRank =
        Centred(scene, "Old Rank", bannerRect.transform(), {0.0f, -85.0f}, {440.0f, 110.0f});
    Text& oldText = Label(oldRank, "", 64, INK);
    oldText.gameObject().SetActive(true);
    RectTransform& newRank =
        Centred(scene, "New Rank", bannerRect.transform(), {220.0f, -85.0f}, {440.0f, 110.0f});
    Text& newText = Label(newRank, "", 84, WHITE);
    RectTransform& backingRect = Centred(scene, "Reward", u, {0.0f, -90.0f}, {900.0f, 880.0f});
    ui::Image& rewardBacking = Picture(backingRect, nullptr, WHITE);
    Transform& b = backingRect.transform();
    RectTransform& prize = Centred(scene, "Prize", b, {0.0f, 110.0f}, {520.0f, 520.0f});
    Picture(Centred(scene, "Glow", prize.transform(), {0.0f, 0.0f}, {500.0f, 500.0f}),
            art.Get(GameArt::UI_ROUND), glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
    RectTransform& gearFrame = Fill(scene, "Gear Frame", prize.transform());
    // The same element builders as in the wardrobe's reveal, at a scale of 1.5: a 300 unit hat
    // shows at 450 in the 520 unit prize.
    auto rewardView = [&](const char* name) -> RectTransform& {
      RectTransform& v = Centred(scene, name, gearFrame.transform(), {0.0f, 0.0f}, {520.0f, 520.0f});
      v.transform().SetLocalScale({1.5f, 1.5f, 1.0f});
      return v;
    };
    HatListElement& rh = HatElement(scene, rewardView("Hat View"));
    BodyListElement& rb = BodyElement(scene, art, rewardView("Body View"));
    GearListElement& rg = GearElement(scene, art, rewardView("Gear View"));
    // The challenge reward takes the same place as the gear frame. Both are children of the prize,
    // so the clip's pop on the prize works for either.
    RectTransform& challenge = Fill(scene, "Challenge", prize.transform());
    Picture(Centred(scene, "Skull", challenge.transform(), {0.0f, 50.0f}, {260.0f, 260.0f}),
            art.Get(GameArt::UI_SKULL), INK);
    Text& challengeText =
        Label(Centred(scene, "Runs", challenge.transform(), {0.0f, -160.0f}, {860.0f, 110.0f}), "", 64, INK);
    Text& rewardText =
        Label(Centred(scene, "Reward Name", b, {0.0f, -230.0f}, {860.0f, 100.0f}), "", 50, INK);
    // Receives the label of the use button, so the controller can reach its wording later.
    Text* useText = nullptr;
    w.useButton = &TextButton(
        scene, "Use", b, {0.5f, 0.0f}, {-210.0f, 100.0f}, {380.0f, 150.0f}, "USE", 56, BUY,
        [] {
          if (RankRewardController* rr = Rewards()) rr->EquipUnlockItem();
        },
        &useText);
    w.rankUpClose =
        &TextButton(scene, "Close", b, {0.5f, 0.0f}, {210.0f, 100.0f}, {380.0f, 150.0f}, "OK", 56, SLATE, [] {
          if (RankRewardController* rr = Rewards()) rr->RankUpFinished();
          if (SoundManager* s = SoundManager::Instance()) s->ButtonForward();
        });
    rh.gameObject().SetActive(false);
    rb.gameObject().SetActive(false);
    rg.gameObject().SetActive(false);
    challenge.gameObject().SetActive(false);
    rankUp.gameObject().SetActive(false);
    Animator& animator = rankUp.gameObject().AddComponent<Animator>();
    // The trigger handlers run after this function has returned, so they copy plain pointers.
    // Capturing the reference variables with [=] would copy the objects themselves instead of
    // pointing at the ones in the scene.
    RectTransform* bannerPtr = &bannerRect;
    RectTransform* oldPtr = &oldRank;
    RectTransform* newPtr = &newRank;
    Transform* prizePtr = &prize.transform();
    RectTransform* backingPtr = &backingRect;
    ui::Image* darkenPtr = &darken;
    animator.OnTrigger("RankUp", [=](Animator&) {
      return RankUpClip(bannerPtr, oldPtr, newPtr, prizePtr, backingPtr, darkenPtr);
    });
    // Fades the darkening layer alone; this clip leaves the banner and the card as they are.
    animator.OnTrigger("RankUpFinished", [darkenPtr](Animator&) -> Sequence {
      return Auto::ColorTo(*darkenPtr, CLEAR, 0.25f);
    });
    game.gm->rankUpRoot = &rankUp.gameObject();
    w.rankUp = &rankUp.gameObject();
    if (rewards != nullptr) {
      w.rewards = rewards;
      rewards->rankUpAnimator = &animator;
      rewards->rankUpOldRankText = &oldText;
      rewards->rankUpNewRankText = &newText;
      rewards->rankUpRewardText = &rewardText;
      // The fill and the rank text come from gm and not from this screen. The fill may be absent
      // and is then passed on as null.
      rewards->rankFill = game.gm->rankFill != nullptr ? &game.gm->rankFill->transform() : nullptr;
      rewards->rankText = game.gm->rankText;
      rewards->backing = &rewardBacking;
      rewards->banner = &banner;
      rewards->hatView = &rh;
      rewards->bodyView = &rb;
      rewards->gearView = &rg;
      rewards->challengeRoot = &challenge.gameObject();
      rewards->challengeText = &challengeText;
      rewards->challengeColor = glm::vec4(0.93f, 0.45f, 0.4f, 1.0f);
      rewards->useButtonText = useText;
      // The frame round the three gear views, so one switch can hide them together.
      rewards->gearButton = &gearFrame.gameObject();
      rewards->darkenLayer = &darken;
      rewards->rankUpScreen = &rankUp.gameObject();
      rewards->rankUpContent = &content.gameObject();
      rewards->useButton = w.useButton;
      rewards->closeButton = w.rankUpClose;
    }
  }

  // --- The progress screen ------------------------------------------------------------------------------
  RectTransform& progress = Fill(scene, "Progress", canvas);
  Picture(progress, nullptr, glm::vec4(0.10f, 0.12f, 0.18f, 0.97f));
  Transform& p = progress.transform();
  Label(Box(scene, "Title", p, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {900.0f, 120.0f}), "PROGRESS", 72,
        GARY);
  IconButton(scene, "Close", p, {1.0f, 1.0f}, {-100.0f, -100.0f}, 130.0f, art.Get(GameArt::UI_ROUND),
             art.Get(GameArt::UI_CLOSE), SLATE, [] {
               if (SceneManager* flow = Flow()) flow->HideProgress();
               if (SoundManager* s = SoundManager::Instance()) s->ButtonBack();
             });
  ProgressScreen& screen = progress.gameObject().AddComponent<ProgressScreen>();
  // The rows share y, which each call to `line` lowers by 175. The first is at -260 and the eighth
  // at -260 - 7 * 175 = -1485; rows 150 high leave 25 between. The order of the calls below is
  // therefore the order on screen.
  float y = -260.0f;
  // Returns the value label and not the row: the caption is fixed here, while the value starts
  // empty for ProgressScreen to fill. An empty icon name leaves the icon out, and the caption
  // keeps its indent.
  auto line = [&](const char* caption, std::string_view icon, glm::vec4 tint) -> Text* {
    RectTransform& row = Box(scene, caption, p, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, y}, {940.0f, 150.0f});
    Picture(row, nullptr, ROW);
    if (!icon.empty())
      Picture(
          Box(scene, "Icon", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {30.0f, 0.0f}, {100.0f, 100.0f}),
          art.Get(icon), tint);
    Text& c = Label(
        Box(scene, "Caption", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {160.0f, 0.0f}, {480.0f, 100.0f}),
        caption, 42, PALE);
    c.alignment = HorizontalAlign::Left;
    Text& v = Label(
        Box(scene, "Value", row.transform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {320.0f, 100.0f}),
        "", 56, WHITE);
    v.alignment = HorizontalAlign::Right;
    y -= 175.0f;
    return &v;
  };
  screen.rank = line("RANK", GameArt::UI_STAR, GARY);
  screen.blueNormal = line("STORY RUNS DONE", GameArt::UI_MAP, MapScene::CHALLENGE_EASY);
  screen.goldNormal = line("STORY GOLD TIMES", GameArt::UI_MEDAL, GOLD);
  screen.goldChallenge = line("CHALLENGE RUNS DONE", GameArt::UI_SKULL, MapScene::CHALLENGE_EASY);
  screen.redChallenge = line("CHALLENGE GOLD TIMES", GameArt::UI_SKULL, MapScene::CHALLENGE_HARD);
  screen.gear = line("GEAR OWNED", GameArt::HAT, WHITE);
  screen.endless = line("ENDLESS BEST", GameArt::UI_STOPWATCH, WHITE);
  screen.hardcore = line("HARDCORE BEST", GameArt::UI_STOPWATCH, MapScene::CHALLENGE_HARD);
  progress.gameObject().SetActive(false);
  w.progress = &progress.gameObject();
  w.progressScreen = &screen;
  if (SceneManager* flow = Flow()) flow->progressRoot = &progress.gameObject();

  // The endless panel's distance goals, marked along its bar.
  if (fe.mapUI != nullptr && fe.mapUI->infiniteBarImage != nullptr) {
    Transform& bar = fe.mapUI->infiniteBarImage->transform();
    EndlessRewardPanel& goals = bar.gameObject().AddComponent<EndlessRewardPanel>();
    auto marker = [&](const char* name, float along, glm::vec4 tint) -> Transform* {
      // The anchor is a fraction of the bar's width, so a marker keeps its place if the bar is
      // resized: on a bar 900 wide, 1/3 falls at 300 and 2/3 at 600.
      RectTransform& m = Box(scene, name, bar, {along, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {14.0f, 48.0f});
      Picture(m, nullptr, tint);
      return &m.transform();
    };
    goals.goalBronze = marker("Goal Bronze", 1.0f / 3.0f, glm::vec4(0.80f, 0.50f, 0.25f, 1.0f));
    goals.goalSilver = marker("Goal Silver", 2.0f / 3.0f, glm::vec4(0.78f, 0.80f, 0.85f, 1.0f));
    // The gold goal is the bar's right end; with a centred pivot, 7 of the mark's 14 units stand
    // past the edge.
    goals.goalGold = marker("Goal Gold", 1.0f, GOLD);
  }
  // The result holds pointers to objects in the scene, so it is of use only as long as those
  // objects live.
  return w;
}

}  // namespace fl
