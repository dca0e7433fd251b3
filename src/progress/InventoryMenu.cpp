/*
 * Runs the wardrobe: it mirrors the owned items as list elements, turns scrolling into the worn
 * selection and plays the purchase reveal. BuildLists fills elements_ in id order, and MenuIndexOf
 * converts an id into a position by counting the owned items below it, so the two agree only while
 * the lists hold the owned items. SetupMenu places each list at its worn item; after that Update
 * watches the snap controllers and calls Select when another element comes nearest. While the
 * Purchase sequence runs, purchaseInProgress_ blocks closing, buying again and selecting by
 * scroll.
 */
#include "progress/InventoryMenu.h"

#include <algorithm>
#include <cctype>

#include "audio/SoundManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/Auto.h"
#include "frontend/SceneManager.h"
#include "frontend/ScrollRectSnap.h"
#include "progress/BodyListElement.h"
#include "progress/GearListElement.h"
#include "progress/HatListElement.h"
#include "progress/InventoryManager.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "skier/MenuPlayer.h"
#include "skier/Player.h"

namespace fl {

namespace {

std::string Upper(std::string s) {
  // std::toupper is undefined for negative values other than EOF, so each char passes through
  // unsigned char first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void SetText(Text* t, const std::string& s) {
  if (t != nullptr) t->text = s;
}

void SetOn(SceneObject* o, bool on) {
  if (o != nullptr) o->SetActive(on);
}

const std::vector<bool>* Owned(int kind) {
  const ProgressManager* progress = ProgressManager::Instance();
  if (progress == nullptr) return nullptr;
  switch (kind) {
    case InventoryManager::HAT:
      return &progress->hatsUnlockedArray;
    case InventoryManager::BODY:
      return &progress->bodiesUnlockedArray;
    case InventoryManager::GEAR:
      return &progress->gearUnlockedArray;
    default:
      return nullptr;
  }
}

// Stricter than the test in InventoryManager: without saved progress nothing counts as owned here,
// so the lists stay empty.
bool IsOwned(int kind, int id) {
  const std::vector<bool>* owned = Owned(kind);
  return owned != nullptr && id >= 0 && static_cast<std::size_t>(id) < owned->size() &&
         (*owned)[static_cast<std::size_t>(id)];
}

int* WornId(InventoryManager& inventory, int kind) {
  switch (kind) {
    case InventoryManager::HAT:
      return &inventory.currHat;
    case InventoryManager::BODY:
      return &inventory.currBody;
    case InventoryManager::GEAR:
      return &inventory.currGear;
    default:
      return nullptr;
  }
}

// The race is on screen behind the wardrobe.
bool RaceOnScreen() {
  const SceneManager* flow = SceneManager::Instance();
  return flow != nullptr && flow->gameRoot != nullptr && flow->gameRoot->activeInHierarchy();
}

}  // namespace

void InventoryMenu::Awake() {
  // The inventory manager and the saved progress must be ready by now: without the first
  // BuildLists returns at once, and without the second it finds no owned item.
  BuildLists();
}

int InventoryMenu::MenuIndexOf(int kind, int id) {
  const std::vector<bool>* owned = Owned(kind);
  if (owned == nullptr) return 0;
  // An id past the array counts every owned item, and a negative one gives 0. With items 0, 2 and
  // 3 owned, id 3 gives position 2, because 0 and 2 come before it.
  const int end = std::min(id, static_cast<int>(owned->size()));
  int index = 0;
  for (int i = 0; i < end; ++i) index += (*owned)[static_cast<std::size_t>(i)] ? 1 : 0;
  return index;
}

ScrollRectSnap* InventoryMenu::Snap(int kind) const {
  // Any kind other than 0 and 1 falls through to the gear, here and in the two lookups below, so
  // callers must pass a kind in range.
  return kind == 0 ? hatSnapController : kind == 1 ? bodySnapController : gearSnapController;
}
RectTransform* InventoryMenu::List(int kind) const {
  return kind == 0 ? hatList : kind == 1 ? bodyList : gearList;
}
Text* InventoryMenu::NameLabel(int kind) const {
  return kind == 0 ? hatName : kind == 1 ? bodyName : gearName;
}

int InventoryMenu::MenuIndex(int kind) const {
  return kind >= 0 && kind < KINDS ? menuIndex_[kind] : 0;
}

int InventoryMenu::ElementCount(int kind) const {
  return kind >= 0 && kind < KINDS ? static_cast<int>(elements_[kind].size()) : 0;
}

ItemListElement* InventoryMenu::ElementAt(int kind, int index) const {
  if (kind < 0 || kind >= KINDS || index < 0 || index >= ElementCount(kind)) return nullptr;
  return elements_[kind][static_cast<std::size_t>(index)];
}

std::string InventoryMenu::ItemName(int kind, int id) const {
  const InventoryManager* inventory = InventoryManager::Instance();
  // CountOf gives 0 for an unknown kind, so this test rejects bad kinds as well as bad ids, and
  // the last branch below can only mean gear.
  if (inventory == nullptr || id < 0 || id >= inventory->CountOf(kind)) return {};
  const auto i = static_cast<std::size_t>(id);
  return kind == 0   ? inventory->hats[i].itemName
         : kind == 1 ? inventory->bodies[i].itemName
                     : inventory->gear[i].itemName;
}

glm::vec4 InventoryMenu::ShopColour(int kind, int id) const {
  const InventoryManager* inventory = InventoryManager::Instance();
  if (inventory == nullptr || id < 0 || id >= inventory->CountOf(kind)) return glm::vec4(1.0f);
  const auto i = static_cast<std::size_t>(id);
  return kind == 0   ? inventory->hats[i].shopColour
         : kind == 1 ? inventory->bodies[i].shopColour
                     : inventory->gear[i].shopColour;
}

ItemListElement* InventoryMenu::CreateElement(int kind, int id) {
  const InventoryManager* inventory = InventoryManager::Instance();
  const SceneObject* original = kind == 0 ? hatTemplate : kind == 1 ? bodyTemplate : gearTemplate;
  RectTransform* list = List(kind);
  if (inventory == nullptr || original == nullptr || list == nullptr || id < 0 ||
      id >= inventory->CountOf(kind))
    return nullptr;
  SceneObject& copy = gameObject().scene().Instantiate(*original, &list->transform());
  // The copy is switched on explicitly, so the template itself can stay inactive in the scene.
  copy.SetActive(true);
  const auto i = static_cast<std::size_t>(id);
  ItemListElement* element = nullptr;
  if (kind == 0) {
    if (auto* e = copy.GetComponent<HatListElement>()) {
      // The element keeps this pointer into the catalogue vector, as the body and gear elements do
      // with theirs. Adding or removing catalogue items while elements exist could leave them
      // pointing at freed memory.
      e->SetHat(&inventory->hats[i]);
      element = e;
    }
  } else if (kind == 1) {
    if (auto* e = copy.GetComponent<BodyListElement>()) {
      e->SetBody(&inventory->bodies[i]);
      element = e;
    }
  } else if (auto* e = copy.GetComponent<GearListElement>()) {
    e->SetGear(&inventory->gear[i]);
    element = e;
  }
  if (element == nullptr) {
    Log::ErrorF("The wardrobe's list element of kind {} has no element component", kind);
    // The copy is already a child of the list, so it has to be destroyed or it would stay there as
    // an entry that elements_ does not know.
    gameObject().scene().Destroy(copy);
    return nullptr;
  }
  element->id = id;
  element->RemoveFocus();
  return element;
}

void InventoryMenu::InsertElement(int kind, ItemListElement* element, int index) {
  std::vector<ItemListElement*>& list = elements_[kind];
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, element);
  // The order of the children is kept equal to the order in elements_, since both stand for the
  // same list positions.
  element->transform().SetSiblingIndex(index);
  LayoutList(kind);
}

void InventoryMenu::LayoutList(int kind) {
  RectTransform* content = List(kind);
  if (content == nullptr) return;
  const ScrollRectSnap* snap = Snap(kind);
  const ScrollRect* scroll = snap != nullptr ? snap->scroll() : nullptr;
  const RectTransform* view =
      scroll != nullptr ? scroll->gameObject().GetComponent<RectTransform>() : nullptr;
  // Without a scroll view to measure, one element spacing stands in for the window's width.
  const float viewWidth = view != nullptr ? view->size().x : elementSpacing;
  const std::vector<ItemListElement*>& list = elements_[kind];
  // Page i centres element i: the content is one window wide plus a spacing per further element.
  const int count = static_cast<int>(list.size());
  // With a window of 900, a spacing of 300 and four elements, the content is 1800 wide and the
  // elements sit at 450, 750, 1050 and 1350. The 900 left to scroll then divides into three steps
  // of 300, one per element, which is the division SetScroll uses.
  content->sizeDelta.x = viewWidth + elementSpacing * static_cast<float>(std::max(count - 1, 0));
  for (int i = 0; i < count; ++i) {
    if (auto* r = list[static_cast<std::size_t>(i)]->gameObject().GetComponent<RectTransform>()) {
      r->anchoredPosition = {viewWidth * 0.5f + elementSpacing * static_cast<float>(i), 0.0f};
    }
  }
  content->UpdateLayoutRecursive();
}

void InventoryMenu::BuildLists() {
  const InventoryManager* inventory = InventoryManager::Instance();
  if (inventory == nullptr) return;
  for (int kind = 0; kind < KINDS; ++kind) {
    const int count = inventory->CountOf(kind);
    // Ids are visited in rising order, so appending leaves the list sorted by id, as MenuIndexOf
    // requires.
    for (int id = 0; id < count; ++id) {
      if (!IsOwned(kind, id)) continue;
      if (ItemListElement* e = CreateElement(kind, id)) elements_[kind].push_back(e);
    }
    LayoutList(kind);
  }
  built_ = true;
}

void InventoryMenu::RebuildLists() {
  for (auto& list : elements_) {
    for (ItemListElement* e : list) gameObject().scene().Destroy(e->gameObject());
    // The pointers are dropped at once, because BuildLists appends to these vectors and nothing
    // may reach an element that is about to be destroyed.
    list.clear();
  }
  // The old elements go at the end of the frame; the new ones take their places at once.
  BuildLists();
  // Until the frame ends the old elements may still be children of the lists, so each new one is
  // moved to its position explicitly.
  for (int kind = 0; kind < KINDS; ++kind) {
    for (int i = 0; i < ElementCount(kind); ++i)
      elements_[kind][static_cast<std::size_t>(i)]->transform().SetSiblingIndex(i);
  }
  // An open wardrobe needs its selection, scroll position and labels set again for the new
  // elements; a closed one gets this when it is next set up.
  if (menuRoot != nullptr && menuRoot->activeInHierarchy()) SetupMenu();
}

void InventoryMenu::AddItemToMenu(int category, int id) {
  if (category < 0 || category >= KINDS) return;
  for (const ItemListElement* e : elements_[category]) {
    if (e->id == id) return;  // already listed
  }
  ItemListElement* element = CreateElement(category, id);
  if (element == nullptr) return;
  InsertElement(category, element, MenuIndexOf(category, id));
  // The selection keeps its item: an element put in before it moves it one place on.
  const int worn = menuIndex_[category];
  // With position 2 selected, an item put in at 1 or 2 moves the selection to 3, while one put in
  // at 4 leaves it. The count test keeps the selection in place when the new element is the only
  // one.
  if (MenuIndexOf(category, id) <= worn && ElementCount(category) > 1) menuIndex_[category] = worn + 1;
}

void InventoryMenu::SetScroll(int kind, int index) {
  ScrollRectSnap* snap = Snap(kind);
  if (snap == nullptr) return;
  const int count = ElementCount(kind);
  snap->SetScreens(std::max(count, 1));
  if (ScrollRect* scroll = snap->scroll()) {
    // Remaining scroll motion is stopped first, so that it cannot carry the list away from the
    // position set next.
    scroll->StopMovement();
    // Position 1 of four elements gives 1/3. With one element or none the divisor is still 1,
    // which avoids a division by zero and leaves position 0 at 0.
    scroll->SetHorizontalNormalizedPosition(static_cast<float>(index) /
                                            static_cast<float>(std::max(count, 2) - 1));
  }
}

void InventoryMenu::DressPreview(int kind, int id) {
  const InventoryManager* inventory = InventoryManager::Instance();
  if (player == nullptr || inventory == nullptr || id < 0 || id >= inventory->CountOf(kind)) return;
  const auto i = static_cast<std::size_t>(id);
  if (kind == 0) player->SetHat(inventory->hats[i]);
  if (kind == 1) player->SetBody(inventory->bodies[i]);
  if (kind == 2) player->SetGear(inventory->gear[i]);
}

// A position without an element changes nothing. The caller takes the focus from the old element
// beforehand, as this only gives it to the new one. The worn id changes in memory only and is
// written to the preferences by CloseMenu. `setup` is true when the menu places the selection
// itself and false when the player's scrolling led to it.
void InventoryMenu::Select(int kind, int index, bool setup) {
  ItemListElement* element = ElementAt(kind, index);
  if (element == nullptr) return;
  menuIndex_[kind] = index;
  DressPreview(kind, element->id);
  element->SetFocus(setup);
  if (InventoryManager* inventory = InventoryManager::Instance()) {
    if (int* worn = WornId(*inventory, kind)) *worn = element->id;
  }
  SetText(NameLabel(kind), Upper(ItemName(kind, element->id)));
}

void InventoryMenu::SetupKind(int kind) {
  // Every element loses its focus, not just the one at menuIndex_: a purchase inserts its element
  // without moving that index, so it may point at a neighbour of the focused one.
  for (ItemListElement* e : elements_[kind]) e->RemoveFocus();
  LayoutList(kind);
  const InventoryManager* inventory = InventoryManager::Instance();
  int wornId = 0;
  if (inventory != nullptr) {
    wornId = kind == 0 ? inventory->currHat : kind == 1 ? inventory->currBody : inventory->currGear;
  }
  int index = MenuIndexOf(kind, wornId);
  // A worn item the list does not hold (nothing owned at all) selects the first element.
  if (!IsOwned(kind, wornId)) index = 0;
  // For an empty list the upper bound is held at 0, so the index becomes 0 and Select finds no
  // element and returns.
  index = std::clamp(index, 0, std::max(ElementCount(kind) - 1, 0));
  menuIndex_[kind] = index;
  // The list is scrolled to the same position that is selected, so that Update does not find
  // another element nearest and change the worn item.
  SetScroll(kind, index);
  Select(kind, index, true);
}

void InventoryMenu::SetupMenu() {
  for (int kind = 0; kind < KINDS; ++kind) SetupKind(kind);
  ShowMoney();
  SetOn(coveredInterface, false);
}

void InventoryMenu::ShowMoney() {
  const ProgressManager* progress = ProgressManager::Instance();
  SetText(money, "$" + std::to_string(progress != nullptr ? progress->currency : 0));
  // Whether the player can buy depends on the balance, so the buy control is refreshed whenever
  // the money is shown.
  RefreshBuyControl();
}

bool InventoryMenu::CanBuy() const {
  const ProgressManager* progress = ProgressManager::Instance();
  return progress != nullptr && progress->CanAffordUnlock();
}

void InventoryMenu::RefreshBuyControl() {
  const ProgressManager* progress = ProgressManager::Instance();
  const bool can = CanBuy();
  if (buyButton != nullptr) buyButton->interactable = can;
  if (buyImage != nullptr) buyImage->color = can ? buyColour : dimmedColour;
  const bool soldOut = progress != nullptr && progress->IsAllGearUnlocked();
  // Too little money dims the control but leaves the price on it; the label changes only when
  // everything is unlocked.
  SetText(priceText, soldOut ? soldOutText : priceFormat + std::to_string(ProgressManager::UNLOCK_PRICE));
}

void InventoryMenu::CloseMenu() {
  // Closing during the reveal would be undone in part: the sequence ends with SetupMenu, which
  // switches the covered interface off again.
  if (purchaseInProgress_) return;
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->SaveSelection();
  if (SceneManager* flow = SceneManager::Instance()) flow->HideGearMenu();
  // When the wardrobe was opened over a race, the skier in that race is dressed again to match the
  // new selection.
  if (RaceOnScreen()) {
    if (Player* skier = gameObject().scene().Find<Player>()) skier->DressInEquipped();
  }
  SetOn(buyRoot, false);
  SetOn(menuRoot, false);
  SetOn(playerCamera, false);
  SetOn(coveredInterface, true);
}

void InventoryMenu::StartPurchase() {
  if (purchaseInProgress_) return;
  // The button is already dimmed in this state, but the balance may have changed since it was last
  // refreshed, so the test is made again here.
  if (!CanBuy()) {
    const ProgressManager* progress = ProgressManager::Instance();
    Log::MessageF("The wardrobe's unlock costs {} and the balance is {}: nothing is bought",
                  ProgressManager::UNLOCK_PRICE, progress != nullptr ? progress->currency : 0);
    RefreshBuyControl();
    return;
  }
  StartSequence(Purchase(), "Purchase");
}

void InventoryMenu::SetRevealButtons(bool answer) {
  // With no item bought the kind is negative, so there is nothing to equip and only the OK control
  // answers.
  if (equipButton != nullptr) equipButton->interactable = answer && purchaseID_.x >= 0;
  if (okButton != nullptr) okButton->interactable = answer;
}

Sequence InventoryMenu::Purchase() {
  SetOn(buyRoot, true);
  for (int kind = 0; kind < KINDS; ++kind) {
    // Snapping stays paused until OkPurchase resumes it. EquipPurchase ends there too, so both of
    // the reveal's controls lead to it.
    if (ScrollRectSnap* snap = Snap(kind)) snap->snappingPaused = true;
  }
  purchaseInProgress_ = true;
  SetRevealButtons(false);
  ProgressManager* progress = ProgressManager::Instance();
  // The result holds the kind in x and the id in y. A kind of -1 skips the item's part below, but
  // the panel still pops in and the sequence runs to its end, so the OK control can close it.
  purchaseID_ = progress != nullptr ? progress->MakePurchase() : glm::ivec2(-1, 0);
  ShowMoney();
  if (RaceOnScreen()) {
    if (GM* gm = GM::Instance()) gm->UpdateMoney();
  }
  SoundManager* sound = SoundManager::Instance();
  const int kind = purchaseID_.x;
  const int id = purchaseID_.y;
  if (kind >= 0 && kind < KINDS) {
    Log::MessageF("Bought {} {}: {}",
                  kind == 0   ? "hat"
                  : kind == 1 ? "body"
                              : "gear",
                  id, ItemName(kind, id));
    // menuIndex_ is left alone here and may be one place off until SetupMenu works it out again
    // from the worn id at the end of the sequence.
    if (ItemListElement* element = CreateElement(kind, id))
      InsertElement(kind, element, MenuIndexOf(kind, id));
    if (buyBacking != nullptr) buyBacking->color = ShopColour(kind, id);
    SetText(itemNameText, ItemName(kind, id));
    const InventoryManager* inventory = InventoryManager::Instance();
    const auto i = static_cast<std::size_t>(id);
    if (inventory != nullptr) {
      // Only the view of the bought kind is switched on; OkPurchase hides all three again before
      // the next reveal.
      if (kind == 0 && purchaseHatView != nullptr) {
        purchaseHatView->SetHat(&inventory->hats[i]);
        purchaseHatView->gameObject().SetActive(true);
        purchaseHatView->SetFocus(true);
      } else if (kind == 1 && purchaseBodyView != nullptr) {
        purchaseBodyView->SetBody(&inventory->bodies[i]);
        purchaseBodyView->gameObject().SetActive(true);
        purchaseBodyView->SetFocus(true);
      } else if (kind == 2 && purchaseGearView != nullptr) {
        purchaseGearView->SetGear(&inventory->gear[i]);
        purchaseGearView->gameObject().SetActive(true);
        purchaseGearView->SetFocus(true);
      }
    }
  }
  if (sound != nullptr) sound->RankUpPop();
  if (itemViewRoot != nullptr) {
    // The small scale is set before the first wait, so that the item is not drawn at full size
    // before the animation starts.
    itemViewRoot->SetLocalScale({revealFromScale, revealFromScale, 1.0f});
    co_await Auto::ScaleTo(*itemViewRoot, {1.0f, 1.0f, 1.0f}, revealSeconds, EaseType::ElasticOut);
  }
  if (sound != nullptr && kind >= 0) sound->RankUpPrize();
  co_await WaitForSeconds{0.01f};
  // The lists are placed again while purchaseInProgress_ is still set. If Update were let in
  // first, it could compare the nearest element with an outdated index and change the worn item.
  SetupMenu();
  purchaseInProgress_ = false;
  // This comes after the flag is cleared, because EquipPurchase and OkPurchase ignore a press
  // while it is set.
  SetRevealButtons(true);
}

void InventoryMenu::EquipPurchase() {
  if (purchaseInProgress_) return;
  const int kind = purchaseID_.x;
  if (kind >= 0 && kind < KINDS) {
    // The focus has to leave the old element before Select changes menuIndex_, which is the only
    // record of which element holds it.
    if (ItemListElement* current = ElementAt(kind, menuIndex_[kind])) current->RemoveFocus();
    if (InventoryManager* inventory = InventoryManager::Instance()) {
      if (int* worn = WornId(*inventory, kind)) *worn = purchaseID_.y;
    }
    const int index = MenuIndexOf(kind, purchaseID_.y);
    SetScroll(kind, index);
    Select(kind, index, true);
    if (SoundManager* sound = SoundManager::Instance()) sound->ButtonSwitch();
  }
  // This runs even when nothing was bought, so the panel closes in either case.
  OkPurchase();
}

void InventoryMenu::OkPurchase() {
  if (purchaseInProgress_) return;
  // The casts give the three pointers one common type, which the braced list needs; a view that is
  // not set stays null and is skipped.
  for (auto* view :
       {static_cast<ItemListElement*>(purchaseHatView), static_cast<ItemListElement*>(purchaseBodyView),
        static_cast<ItemListElement*>(purchaseGearView)}) {
    if (view != nullptr) view->gameObject().SetActive(false);
  }
  SetOn(buyRoot, false);
  for (int kind = 0; kind < KINDS; ++kind) {
    if (ScrollRectSnap* snap = Snap(kind)) {
      snap->snappingPaused = false;
      snap->SetPos(-1);
    }
  }
}

void InventoryMenu::Update() {
  // This comes before the test for an open menu, so the key also works while the wardrobe is
  // closed.
  if (clearKeyEnabled && Input::GetKeyDown(KeyCode::C)) {
    if (ProgressManager* progress = ProgressManager::Instance()) {
      Log::Message("The wardrobe is cleared: every item and the money are gone");
      progress->ClearInventory();
      RebuildLists();
    }
  }
  // Scrolling selects nothing during a purchase, when the lists gain an element and positions
  // shift under the current selection.
  if (menuRoot == nullptr || !menuRoot->activeInHierarchy() || purchaseInProgress_) return;
  for (int kind = 0; kind < KINDS; ++kind) {
    const ScrollRectSnap* snap = Snap(kind);
    if (snap == nullptr || ElementCount(kind) == 0) continue;
    const int nearest = snap->FindNearest();
    // Work is done only when the nearest element changes, so the preview, the label and the sound
    // follow each change once and not every frame. A position outside the list is ignored.
    if (nearest == menuIndex_[kind] || nearest < 0 || nearest >= ElementCount(kind)) continue;
    if (ItemListElement* old = ElementAt(kind, menuIndex_[kind])) old->RemoveFocus();
    Select(kind, nearest, false);
    if (SoundManager* sound = SoundManager::Instance()) sound->GearScroll();
  }
}

// A new pointer to an object inside the menu has to be added here, or a copied menu would go on
// using the original's object. The three templates do not pass through the map.
void InventoryMenu::RemapReferences(const CloneMap& map) {
  map.Remap(menuRoot);
  map.Remap(playerCamera);
  map.Remap(hatList);
  map.Remap(bodyList);
  map.Remap(gearList);
  map.Remap(hatSnapController);
  map.Remap(bodySnapController);
  map.Remap(gearSnapController);
  map.Remap(hatName);
  map.Remap(bodyName);
  map.Remap(gearName);
  map.Remap(money);
  map.Remap(player);
  map.Remap(purchaseHatView);
  map.Remap(purchaseBodyView);
  map.Remap(purchaseGearView);
  map.Remap(buyRoot);
  map.Remap(itemViewRoot);
  map.Remap(buyButton);
  map.Remap(buyBacking);
  map.Remap(itemNameText);
  map.Remap(priceText);
  map.Remap(buyImage);
  map.Remap(equipButton);
  map.Remap(okButton);
  map.Remap(coveredInterface);
}

}  // namespace fl
