#pragma once
// The wardrobe and its shop. Three snapping lists show the hats, suits and skis the player owns, in id
// order; scrolling a list dresses the preview skier and makes the item under the centre the one worn.
// The buy control unlocks one random item for UNLOCK_PRICE and reveals it in a panel that pops in, from
// which it can be worn at once. Items unlocked elsewhere (rank rewards, the start-up catch-up) are added
// with AddItemToMenu.
//
// The lists are built once, when the menu is created after the saved progress has loaded, and then
// only grow. The worn items change as the lists scroll and are saved when the wardrobe closes.
//
// Money never goes below zero: the buy control shows the price and is dimmed while the balance does not
// hold it (or nothing is left to unlock), and a purchase asked for then buys nothing.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Sequence.h"
#include "foundation/Singleton.h"

namespace fl {

class BodyListElement;
class Button;
class GearListElement;
class HatListElement;
class ItemListElement;
class MenuPlayer;
class RectTransform;
class SceneObject;
class ScrollRectSnap;
class Text;
class Transform;
namespace ui {
class Image;
}

class InventoryMenu : public Singleton<InventoryMenu> {
 public:
  static constexpr const char* TypeName = "InventoryMenu";
  static constexpr int KINDS = 3;

  // --- Authored ------------------------------------------------------------------------------------
  SceneObject* menuRoot = nullptr;
  SceneObject* playerCamera = nullptr;
  // The content of each list's scroll view: the elements are its children, spaced `elementSpacing` apart
  // so that page i of the snap list centres element i.
  RectTransform* hatList = nullptr;
  RectTransform* bodyList = nullptr;
  RectTransform* gearList = nullptr;
  const SceneObject* hatTemplate = nullptr;
  const SceneObject* bodyTemplate = nullptr;
  const SceneObject* gearTemplate = nullptr;
  ScrollRectSnap* hatSnapController = nullptr;
  ScrollRectSnap* bodySnapController = nullptr;
  ScrollRectSnap* gearSnapController = nullptr;
  Text* hatName = nullptr;
  Text* bodyName = nullptr;
  Text* gearName = nullptr;
  Text* money = nullptr;
  MenuPlayer* player = nullptr;
  HatListElement* purchaseHatView = nullptr;
  BodyListElement* purchaseBodyView = nullptr;
  GearListElement* purchaseGearView = nullptr;
  SceneObject* buyRoot = nullptr;
  Transform* itemViewRoot = nullptr;
  Button* buyButton = nullptr;
  ui::Image* buyBacking = nullptr;
  Text* itemNameText = nullptr;
  // The price on the buy control, and the control's picture, dimmed while the player cannot pay.
  Text* priceText = nullptr;
  ui::Image* buyImage = nullptr;
  // The reveal's two controls, which answer only once the item has popped in.
  Button* equipButton = nullptr;
  Button* okButton = nullptr;
  // Switched off while the wardrobe is open (the map's own interface, which would draw over it).
  SceneObject* coveredInterface = nullptr;
  float elementSpacing = 300.0f;
  glm::vec4 buyColour{1.0f};
  glm::vec4 dimmedColour{0.45f, 0.47f, 0.52f, 1.0f};
  std::string priceFormat = "$";
  std::string soldOutText = "SOLD OUT";
  // The reveal: the item pops in from this scale over this time, and the panel waits a moment more before
  // its controls answer.
  float revealFromScale = 0.25f;
  float revealSeconds = 1.0f;
  // The key C empties the wardrobe and the money: a developer's tool, off in a player's game.
  bool clearKeyEnabled = false;

  // --- Operations ------------------------------------------------------------------------------------
  // The screen flow opens the wardrobe: every list shows the worn item, the preview skier wears them.
  void SetupMenu();
  // The close control and the back key: saves the selection and hands back to the screen flow.
  void CloseMenu();
  // The buy control.
  void StartPurchase();
  // The reveal's controls: wear the new item, or just close the panel.
  void EquipPurchase();
  void OkPurchase();
  // An item unlocked elsewhere joins its list at its place. Category 0 hat, 1 body, 2 gear.
  void AddItemToMenu(int category, int id);
  // Builds every list again from the owned items (after the inventory was cleared).
  void RebuildLists();

  // Whether the buy control is offered: the balance holds the price and something is left to unlock.
  bool CanBuy() const;
  bool purchaseInProgress() const { return purchaseInProgress_; }
  glm::ivec2 purchaseID() const { return purchaseID_; }
  // List position of the selected element of a kind, and the number of elements.
  int MenuIndex(int kind) const;
  int ElementCount(int kind) const;
  // The element at a list position, or none.
  ItemListElement* ElementAt(int kind, int index) const;
  // The list position an item id takes: the number of owned items of the kind with a lower id.
  static int MenuIndexOf(int kind, int id);

  void Awake() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  Sequence Purchase();
  void BuildLists();
  // Creates the element of an item from its kind's template, under its list, showing the item.
  ItemListElement* CreateElement(int kind, int id);
  void InsertElement(int kind, ItemListElement* element, int index);
  void LayoutList(int kind);
  void SetupKind(int kind);
  // Selects list position `index` of a kind: dresses the preview, sets the worn id and the name label.
  void Select(int kind, int index, bool setup);
  void ShowMoney();
  void RefreshBuyControl();
  void SetScroll(int kind, int index);
  void SetRevealButtons(bool answer);
  void DressPreview(int kind, int id);
  std::string ItemName(int kind, int id) const;
  glm::vec4 ShopColour(int kind, int id) const;
  ScrollRectSnap* Snap(int kind) const;
  RectTransform* List(int kind) const;
  Text* NameLabel(int kind) const;

  std::vector<ItemListElement*> elements_[KINDS];
  int menuIndex_[KINDS] = {0, 0, 0};
  glm::ivec2 purchaseID_{-1, 0};
  bool purchaseInProgress_ = false;
  bool built_ = false;
};

}  // namespace fl
