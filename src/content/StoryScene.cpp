/*
 * Builds the story's part of the race scene and fills the managers that play it. Build makes the
 * dialogue box, question buttons, phone and clue template, hands the managers pointers to what
 * they switch or fill, and ends with LoadStory, which moves the parsed lists into them and
 * resolves pictures and outfits. AddArt must come first, since LoadStory and BuildGrave look
 * pictures up by the names it registers. The endings have their own calls, BuildGrave and
 * LoadEndings, which Build does not make. Button handlers keep a reference to the event manager,
 * so it must outlive the widgets.
 */
#include "content/StoryScene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/GameArt.h"
#include "content/Widgets.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/InventoryManager.h"
#include "story/CharacterEventManager.h"
#include "story/EndingManager.h"
#include "story/QuillmoorClue.h"
#include "story/QuillmoorEventManager.h"
#include "story/StoryData.h"
#include "world/ZDepth.h"

namespace fl {

using namespace widgets;

namespace {

// Picture sizes, world units: a portrait is drawn into its frame; a clue lies on the snow; the billboard
// stands beside the track.
constexpr float PORTRAIT_UNITS = 3.0f;
constexpr float CLUE_UNITS = 2.2f;
// The skier's headstone at the grave, as tall as a standing skier.
constexpr const char* GRAVESTONE = "gravestone";
constexpr float GRAVESTONE_UNITS = 1.8f;
constexpr glm::vec3 PARKED{100.0f, 100.0f, 0.0f};
// The clues lie on the snow, under everything that stands on it.
constexpr float CLUE_DEPTH = 50.0f;
constexpr glm::vec4 BOX_COLOUR{0.08f, 0.1f, 0.16f, 0.93f};
constexpr glm::vec4 FRAME_COLOUR{0.86f, 0.9f, 0.97f, 1.0f};
constexpr glm::vec4 TEXT_COLOUR{0.96f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 ANSWER_COLOUR{0.16f, 0.42f, 0.74f, 1.0f};

std::filesystem::path StoryArtFolder() {
  return std::filesystem::path(ArtLibrary::DefaultArtDirectory()) / "story";
}

std::vector<std::string> StoryPictures() {
  // A missing folder sets ec and ends the loop at once, giving an empty list instead of an
  // exception. The names are sorted because directory order is unspecified, so the art is
  // registered in the same order on each machine.
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(StoryArtFolder(), ec)) {
    if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The name decides the size: one that begins with "clue_" gets 2.2, "gravestone" gets 1.8 and the
// rest fall back to the portrait size of 3. rfind with a start of 0 matches at the very front
// only.
float UnitsOf(const std::string& name) {
  if (name.rfind("clue_", 0) == 0) return CLUE_UNITS;
  if (name == GRAVESTONE) return GRAVESTONE_UNITS;
  return PORTRAIT_UNITS;
}

// Clamps an index to the list: with 5 items, 9 gives item 4 and -1 gives item 0. An empty list
// returns `none` by reference, so the caller must keep that object alive while it uses the result.
template <typename T>
const T& ItemAt(const std::vector<T>& items, int i, const T& none) {
  if (items.empty()) return none;
  return items[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(items.size()) - 1))];
}

// x is measured from the middle of the group and QUESTION_Y from its foot. On the 1080 wide canvas
// -340 is x 200, which is the 100 given for scripts at half scale, so moving a button changes
// those positions too.
Button& AnswerButton(Scene& scene, const std::string& name, Transform& group, float x,
                     const std::string& caption, std::function<void()> press) {
  return TextButton(scene, name, group, {0.5f, 0.0f}, {x, StoryScene::QUESTION_Y}, {310.0f, 130.0f}, caption,
                    40, ANSWER_COLOUR, std::move(press));
}

}  // namespace

void StoryScene::AddArt(ArtLibrary& art) {
  for (const std::string& name : StoryPictures()) {
    art.AddSvg(name, "story/" + name + ".svg", UnitsOf(name));
  }
}

namespace {

// One event list of the endings, read into `out`; a problem is added to `errors`.
void ReadEndingList(const std::string& file, const std::string& listName, std::vector<CharacterEvent>& out,
                    std::vector<std::string>& errors) {
  std::ifstream in(Assets::Path("story") / file, std::ios::binary);
  if (!in) {
    errors.push_back(file + ": the file cannot be read");
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  StoryData::ReadEvents(text.str(), file, listName, out, errors);
}

}  // namespace

void StoryScene::BuildGrave(Scene& scene, const ArtLibrary& art, Transform& gameRoot,
                            EndingManager& endings) {
  SceneObject& stone = scene.CreateObject("Gravestone", &gameRoot);
  stone.transform().SetPosition(PARKED);
  stone.AddComponent<SpriteRenderer>(art.Get(GRAVESTONE));
  // It stands on the slope: lower things draw in front of it.
  stone.AddComponent<ZDepth>();
  endings.gravestone = &stone;
}

std::vector<std::string> StoryScene::LoadEndings(EndingManager& endings) {
  std::vector<std::string> errors;
  ReadEndingList("endingEvents.txt", "endingEvents", endings.endingEvents, errors);
  // The helicopter's file is read as a list, but its first event alone is used; with no event,
  // heliEvent keeps the value it had.
  std::vector<CharacterEvent> heli;
  ReadEndingList("heliEvent.txt", "heliEvent", heli, errors);
  if (!heli.empty()) endings.heliEvent = heli.front();
  for (const std::string& problem : errors) Log::ErrorF("Story file problem: {}", problem);
  return errors;
}

std::vector<std::string> StoryScene::LoadStory(const ArtLibrary& art, CharacterEventManager& events,
                                               QuillmoorEventManager& clues,
                                               const InventoryManager& inventory) {
  StoryData story = StoryData::Load(Assets::Path("story"));
  for (const std::string& problem : story.errors) Log::ErrorF("Story file problem: {}", problem);

  // The targets stand in StoryData's list order, because list i is moved into pointer i. Swapping
  // two entries would still compile and give one character another's events.
  std::vector<CharacterEvent>* lists[] = {
      &events.pathMakerEvents, &events.garyPineEvents, &events.ChuckEvents,     &events.AngelaWolfeEvents,
      &events.SerenityEvents,  &events.BarbaraEvents,  &events.DeveloperEvents, &events.BrianChanEvents,
      &events.YetiEvents,      &events.AdEvents};
  for (size_t i = 0; i < StoryData::LIST_COUNT; ++i) *lists[i] = std::move(story.lists[i]);

  // Fallbacks for an empty catalogue; they live to the end of the function, which ItemAt needs as
  // it returns a reference.
  const HatDefinition noHat;
  const BodyDefinition noBody;
  const GearDefinition noGear;
  // The index is the CharacterEnum value, so every character gets a slot, even one the file does
  // not describe.
  events.characterDefs.assign(StoryData::CHARACTER_COUNT, Character{});
  for (size_t i = 0; i < StoryData::CHARACTER_COUNT; ++i) {
    const CharacterEntry& entry = story.characters[i];
    Character& c = events.characterDefs[i];
    c.name = entry.read ? entry.name : StoryData::NameOf(static_cast<CharacterEnum>(i));
    c.hat = ItemAt(inventory.hats, entry.hat, noHat);
    c.body = ItemAt(inventory.bodies, entry.body, noBody);
    c.gear = ItemAt(inventory.gear, entry.gear, noGear);
    if (!entry.portrait.empty()) {
      c.portrait = art.Get("portrait_" + entry.portrait);
      // A portrait that is named but not found is reported and left null; the character is still
      // kept.
      if (c.portrait == nullptr) {
        story.errors.push_back("characters.txt: there is no portrait \"" + entry.portrait +
                               "\" in art/story");
        Log::ErrorF("Story file problem: {}", story.errors.back());
      }
    }
  }
  events.portraitTints.assign(StoryData::CHARACTER_COUNT, glm::vec4(1.0f));
  for (size_t i = 0; i < StoryData::CHARACTER_COUNT; ++i) events.portraitTints[i] = story.characters[i].tint;

  clues.clues.clear();
  for (const ClueSpec& entry : story.clues) {
    ClueDef def;
    def.level = entry.level;
    def.offset = entry.offset;
    def.graphic = art.Get("clue_" + entry.graphic);
    // A clue without its picture is still added, so one bad name does not shift the places of the
    // clues after it.
    if (def.graphic == nullptr) {
      story.errors.push_back("clues.txt: there is no clue picture \"" + entry.graphic + "\" in art/story");
      Log::ErrorF("Story file problem: {}", story.errors.back());
    }
    clues.clues.push_back(std::move(def));
  }
  return story.errors;
}

void StoryScene::Build(Scene& scene, const ArtLibrary& art, Transform& canvas, Transform& gameRoot,
                       CharacterEventManager& events, QuillmoorEventManager& clues,
                       const InventoryManager& inventory) {
  // The box, over the whole race interface: a tap anywhere goes on.
  RectTransform& window = Fill(scene, "Dialogue", canvas);
  events.chatWindow = &window.gameObject();
  RectTransform& tapArea = Fill(scene, "Tap Target", window.transform());
  // The tap target is made before the box, so that the box and its button lie above it. Its colour
  // has no alpha: it takes touches without being seen.
  Pressable(tapArea, nullptr, glm::vec4(0.0f), [&events] { events.ScreenTapped(); });

  RectTransform& box =
      Box(scene, "Box", window.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, BOX_BOTTOM}, BOX_SIZE);
  Picture(box, art.Get(GameArt::UI_PANEL), BOX_COLOUR);
  Transform& b = box.transform();
  RectTransform& frame =
      Box(scene, "Portrait Frame", b, {0.0f, 0.5f}, {0.0f, 0.5f}, {30.0f, 0.0f}, {280.0f, 280.0f});
  Picture(frame, nullptr, FRAME_COLOUR);
  // The frame shows as an 8 unit border round the portrait, whose picture is null until a speaker
  // is set.
  events.charPortrait =
      &Picture(Fill(scene, "Portrait", frame.transform(), {8.0f, 8.0f, 8.0f, 8.0f}), nullptr);
  Text& name =
      Label(Box(scene, "Name", b, {0.0f, 1.0f}, {0.0f, 1.0f}, {330.0f, -24.0f}, {TEXT_SIZE.x, 70.0f}), "", 44,
            GOLD);
  name.alignment = HorizontalAlign::Left;
  events.charName = &name;
  // The size and font size come from the constants that StoryCheck::LinesInBox measures with.
  // Change the constants and not the values here, or the checker's line count stops matching the
  // box.
  Text& text = Label(Box(scene, "Line", b, {0.0f, 1.0f}, {0.0f, 1.0f}, {330.0f, -100.0f}, TEXT_SIZE), "",
                     TEXT_FONT_SIZE, TEXT_COLOUR, false);
  text.alignment = HorizontalAlign::Left;
  text.verticalAlignment = VerticalAlign::Top;
  events.chatText = &text;
  Button& next =
      IconButton(scene, "Continue", b, {1.0f, 0.0f}, {-70.0f, 70.0f}, 110.0f, art.Get(GameArt::UI_ROUND),
                 art.Get(GameArt::UI_NEXT), ORANGE, [&events] { events.ScreenTapped(); });
  events.continueButton = &next.gameObject();

  // The two questions, above the box; the first answer is the one on the left.
  RectTransform& rate = Fill(scene, "Rate Buttons", window.transform());
  AnswerButton(scene, "Rate Game", rate.transform(), -340.0f, "RATE IT", [&events] { events.RateGame(); });
  AnswerButton(scene, "Rate Later", rate.transform(), 0.0f, "LATER", [&events] { events.RateLater(); });
  AnswerButton(scene, "Rate No Thanks", rate.transform(), 340.0f, "NO THANKS",
               [&events] { events.RateNoThanks(); });
  // The two groups start hidden, and the manager gets the group instead of its buttons, so one
  // switch shows a whole question.
  rate.gameObject().SetActive(false);
  events.rateButtons = &rate.gameObject();
  RectTransform& endless = Fill(scene, "Endless Buttons", window.transform());
  AnswerButton(scene, "Endless No", endless.transform(), -200.0f, "NOT YET",
               [&events] { events.EndlessNo(); });
  AnswerButton(scene, "Endless Yes", endless.transform(), 200.0f, "TAKE ME THERE",
               [&events] { events.EndlessYes(); });
  endless.gameObject().SetActive(false);
  events.endlessButtons = &endless.gameObject();
  window.gameObject().SetActive(false);

  // The advice character's phone, ringing at the top of the screen.
  RectTransform& phone =
      Box(scene, "Larry Phone", canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -260.0f}, {300.0f, 300.0f});
  Picture(phone, art.Get("portrait_phone"));
  phone.gameObject().SetActive(false);
  events.larryPhoneAnim = &phone.gameObject();

  // A clue: a picture on the snow.
  SceneObject& clue = scene.CreateTemplate("Clue");
  // The template has no picture of its own: LoadStory puts one in each ClueDef, and the renderer
  // pointer gives the clue the place to show it.
  SpriteRenderer& picture = clue.AddComponent<SpriteRenderer>(SpriteRef{});
  clue.AddComponent<QuillmoorClue>().spriteRenderer = &picture;
  clues.clueTemplate = &clue;
  clues.clueParent = &gameRoot;
  clues.clueDepth = CLUE_DEPTH;

  LoadStory(art, events, clues, inventory);
}

}  // namespace fl
