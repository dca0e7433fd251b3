#pragma once
// The wardrobe's catalogue as its authors set it up: every hat, body and gear item with its name, art and
// shop colour, and the preset outfits a new player's first unlocks are drawn from.

namespace fl {

class ArtLibrary;
class InventoryManager;

class Catalogue {
 public:
  // Adds the items' art to the library (before it is built).
  static void AddArt(ArtLibrary& art);
  // Fills the inventory's catalogue arrays and preset outfits.
  static void Fill(InventoryManager& inventory, const ArtLibrary& art);
};

}  // namespace fl
