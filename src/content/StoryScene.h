#pragma once
// The story as its authors set it up in the scene: the dialogue box over the race (a tap anywhere on the
// screen while it is up goes on, the speaker's portrait and name, the typed line, the continue button and
// the two questions' buttons), the advice character's phone, the roadside billboard, the clue template,
// and the story itself, read from assets/story: the event lists, the speakers with their portraits and
// outfits from the wardrobe's catalogue, and the clue list with its pictures.
//
// Positions on a 540 x 960 screen (scripts): the rating question's buttons, first to last, at (100, 650),
// (270, 650) and (440, 650); the endless question's at (170, 650) and (370, 650); the continue button at
// (465, 880); anywhere else on the screen is the tap target while the box is up.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace fl {

class ArtLibrary;
class CharacterEventManager;
class EndingManager;
class InventoryManager;
class QuillmoorEventManager;
class Scene;
class SceneObject;
class Transform;

class StoryScene {
 public:
  // The dialogue box on the 1080 x 1920 canvas.
  static constexpr glm::vec2 BOX_SIZE{1020.0f, 430.0f};
  static constexpr float BOX_BOTTOM = 50.0f;
  static constexpr glm::vec2 TEXT_SIZE{660.0f, 270.0f};
  static constexpr int TEXT_FONT_SIZE = 40;
  // The most lines a line of dialogue may take in the box.
  static constexpr int MAX_BOX_LINES = 3;
  // Where the questions' buttons stand above the box (their centres' height).
  static constexpr float QUESTION_Y = 620.0f;

  // The story's pictures (portraits, clues, the billboard's faces): every SVG of assets/art/story.
  static void AddArt(ArtLibrary& art);
  // Builds the box on the race canvas, the props and the clue template, and reads the story into the
  // managers. A story file that cannot be read is logged with its line, and its list stays empty.
  static void Build(Scene& scene, const ArtLibrary& art, Transform& canvas, Transform& gameRoot,
                    CharacterEventManager& events, QuillmoorEventManager& clues,
                    const InventoryManager& inventory);
  // Reads assets/story into the managers (the part of Build that needs no widgets); the problems found.
  // The endings' conversations (one at the grave per ending, and the helicopter's); the problems found.
  static std::vector<std::string> LoadEndings(EndingManager& endings);
  // The skier's headstone, parked on the slope until the grave's conversation.
  static void BuildGrave(Scene& scene, const ArtLibrary& art, Transform& gameRoot, EndingManager& endings);
  static std::vector<std::string> LoadStory(const ArtLibrary& art, CharacterEventManager& events,
                                            QuillmoorEventManager& clues, const InventoryManager& inventory);
};

}  // namespace fl
