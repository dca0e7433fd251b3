#include "content/Catalogue.h"

#include <string>

#include "content/GameArt.h"
#include "content/SkierBuilder.h"
#include "engine/render/ArtLibrary.h"
#include "progress/InventoryManager.h"
#include "progress/ProgressManager.h"

namespace fl {
namespace {

// Sizes in world units, matching the parts of the skier they dress.
constexpr float HAT_UNITS = 0.34f;
constexpr float BODY_UNITS = 0.48f;
constexpr float SKI_UNITS = 1.55f;
// The wardrobe's list pictures are drawn at interface size.
constexpr float SHOP_UNITS = GameArt::UI_ICON_UNITS;

constexpr glm::vec4 Rgb(unsigned hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// The masks every hat shows its details through: the front detail on the half toward the skier's feet,
// the back detail on the half toward its back.
constexpr const char* HAT_MASK_FRONT = "gear/hat_mask_front";
constexpr const char* HAT_MASK_BACK = "gear/hat_mask_back";

struct HatEntry {
  const char* name;
  const char* art;  // gear/hat_<art>, with _detail, _back and _shop beside it; none for the first hat
  unsigned shop;
};
// Hat 0 is the plain woolly hat every skier starts in.
const HatEntry HATS[] = {
    {"Old Faithful Beanie", nullptr, 0xa9c1ef},
    {"Pom-Pom Pilot", "bobble", 0xf3a6aa},
    {"Crash Course Helmet", "helmet", 0xb9c0cc},
    {"Powder Rustler", "stetson", 0xd9b48c},
    {"Fjord Focus", "viking", 0xc7cfdc},
    {"Road Closed Ahead", "cone", 0xffbf8f},
    {"Updraft Beanie", "propeller", 0xb8e0b0},
    {"Apres-Ski Chef", "toque", 0xf1f1ec},
    {"King of the Bunny Slope", "crown", 0xf4dc85},
    {"Piste Party", "party", 0xd4b8f7},
    {"Frostbite Insurance", "trapper", 0xc8d3a7},
    {"Black Tie Black Run", "tophat", 0xb5a2a8},
    {"Snowman's Understudy", "snowman", 0xdcecfb},
    {"Bucket List", "bucket", 0xc8d39a},
    {"Pirate of the Pistes", "tricorn", 0xb8b0c8},
    {"Halo Effect", "halo", 0xfff1b0},
    {"Siesta Slalom", "sombrero", 0xf2dc9a},
    {"Cat Burglar", "catears", 0xd0d3dc},
    {"Elementary, My Dear Slope", "deerstalker", 0xd9bf98},
    {"Gourd Speed", "pumpkin", 0xffc48a},
    {"Fez Tracks", "fez", 0xf2a1a1},
    {"Oh Deer", "antlers", 0xd8b896},
    {"Green Means Go", "traffic", 0xbfe8a8},
    {"Hole in One", "golfball", 0xe4f2d8},
    {"Court Jester", "jester", 0xd9c2f2},
};

struct BodyEntry {
  const char* name;
  const char* art;  // gear/body_<art>; none for the first body
  unsigned glove;
  unsigned boot;
  unsigned shop;
};
// Body 0 is the suit every skier starts in, with its dark gloves and boots.
const BodyEntry BODIES[] = {
    {"Standard Issue Parka", nullptr, 0x20242c, 0x23262e, 0xf7b98e},
    {"Twin Stripe Racer", "racer", 0xf4f4f4, 0xd7263d, 0xf2a1aa},
    {"Formal Descent", "tuxedo", 0xf7f7f7, 0x15161b, 0xc9c9d2},
    {"Wrong Holiday", "luau", 0xffd23f, 0x18a39a, 0xa6e3dc},
    {"Lumberjack Slalom", "flannel", 0x6e4420, 0x3b2a1a, 0xe0a3a0},
    {"Cape Not Included", "star", 0xd7263d, 0xd7263d, 0xa9b8f0},
    {"Banana Split", "banana", 0x5a4510, 0xffd93b, 0xfff0a3},
    {"Nan's Snowflake Jumper", "jumper", 0xd7263d, 0x1f5f3f, 0xa7d4bb},
    {"Totally Eighties", "rainbow", 0x2f8de0, 0xf28c28, 0xf7c9e4},
    {"Forest Camo (No Forest)", "camo", 0x3d4826, 0x5b4a2a, 0xc5cfa8},
    {"Fall Line Tiger", "tiger", 0x1b1e24, 0xf08a24, 0xffc894},
    {"One Small Turn", "astronaut", 0xe9edf2, 0xe9edf2, 0xd5dde8},
    {"Down Payment", "puffer", 0x5a2aa4, 0x2d2f38, 0xd2bdf3},
    {"Dotty About You", "polka", 0xffffff, 0x0f6b64, 0xa6e3dc},
    {"Zebra Crossing", "zebra", 0x15161b, 0x15161b, 0xe6e6e6},
    {"Sugar Rush", "candy", 0xe23c3c, 0xffffff, 0xf7b3b3},
    {"Midnight Run", "nightsky", 0xfff6c2, 0x1c2260, 0xb9bfea},
    {"Hot Rock", "lava", 0xff7a1a, 0x2b1d1a, 0xffb98a},
    {"Ski Patrol", "hivis", 0x3a3d46, 0x3a3d46, 0xf2f7a0},
    {"One in a Melon", "watermelon", 0x2f8f3a, 0x2f8f3a, 0xf5a9b4},
    {"Double Denim", "denim", 0xf2a23c, 0x5b3a1e, 0xb5c8e8},
    {"Checkmate", "chess", 0x22252c, 0xf1ede2, 0xdedad0},
    {"Spotted on the Slopes", "leopard", 0x3b2614, 0x3b2614, 0xf2d39a},
    {"Golden Hour", "sunset", 0x5a3f9c, 0xf0605d, 0xf7c3a8},
    {"Knight Skiing", "armour", 0x6f788a, 0x5a6272, 0xd3d8e2},
};

struct GearEntry {
  const char* name;
  const char* art;  // gear/ski_<art>_left and _right; none for the first pair
  unsigned pole;
  unsigned shop;
};
// Gear 0 is the pair every skier starts on.
const GearEntry GEAR[] = {
    {"Rental Planks", nullptr, 0xffffff, 0xb3c0dd},
    {"Hot Wax Flames", "flame", 0xf28c28, 0xffb27a},
    {"Candy Canes", "candy", 0xe23c3c, 0xf7b3b3},
    {"Grandad's Hickories", "wood", 0xb57a3e, 0xe2c29f},
    {"Thunder and Lightning", "bolt", 0xffd23f, 0xa9b8f0},
    {"Dotty Planks", "dots", 0xff5d8f, 0xffc0d3},
    {"Day and Night", "sunmoon", 0x6f7fb0, 0xf9e39a},
    {"Chequered Past", "checker", 0x1b1e24, 0xd9d9d9},
    {"Glacier Blues", "ice", 0x8fd3f0, 0xcdeefa},
    {"Lost Property", "camo", 0x6b7c45, 0xc5cfa8},
    {"Dusk Glow", "neon", 0x3bff8a, 0xc2f7d9},
    {"Golden Handcuffs", "gold", 0xe8b923, 0xf4dc85},
    {"Land Sharks", "shark", 0x6f8396, 0xbdc8d3},
    {"Zebra Planks", "zebra", 0x15161b, 0xe6e6e6},
    {"Slice of Summer", "melon", 0x2f8f3a, 0xf5a9b4},
    {"Far Far Away", "galaxy", 0x8a4fa8, 0xc9b8f2},
    {"Race Day Stripes", "racing", 0x2f6fe0, 0xbcd0f7},
    {"Flamingo Flamingo", "flamingo", 0xff5fa2, 0xffc6df},
    {"Overclocked", "circuit", 0xe8b923, 0xb5e0c0},
    {"Grand Piano", "piano", 0x15161b, 0xf0f0ea},
    {"Groovy", "lavalamp", 0xff8a2a, 0xd8b8f0},
    {"Short Back and Sides", "barber", 0xe23c3c, 0xf2c2c2},
    {"Snakes and Ladders", "snake", 0x2f5a18, 0xc2dca0},
    {"Over the Rainbow", "rainbow", 0xffd23f, 0xf7e7a0},
};

// Preset outfits (hat, body, gear) that belong together; a new player's first unlocks give one.
const glm::ivec3 OUTFITS[] = {
    {3, 4, 3},     // the cattle drive: stetson, check shirt, hickory planks
    {2, 1, 1},     // race day: helmet, twin stripes, flames
    {1, 7, 2},     // the holidays: bobble hat, snowflake jumper, candy canes
    {8, 2, 11},    // royalty: crown, dinner jacket, gold
    {6, 11, 8},    // lift-off: propeller, space suit, glacier blue
    {10, 9, 9},    // the trapper: fur hat, camouflage, more camouflage
    {11, 12, 12},  // after dark: top hat, puffer, sharks
    {14, 15, 21},  // the pirate: tricorn, zebra stripes, piano keys
    {19, 17, 14},  // halloween: pumpkin, midnight stars, galaxy
    {20, 13, 17},  // the fez and the polka dots, on flamingos
    {22, 14, 18},  // the wild side: antlers, zebra stripes, circuit board
    {23, 18, 16},  // on patrol: traffic light, high-vis, race stripes
    {24, 24, 22},  // the court: jester, armour, lava lamps
    {16, 23, 23},  // the siesta: sombrero, sunset, rainbow
};

std::string Art(const char* prefix, const char* art, const char* suffix = "") {
  return std::string("gear/") + prefix + art + suffix;
}

void Add(ArtLibrary& art, const std::string& name, float height) {
  art.AddSvg(name, name + ".svg", height);
}

// Item ids index the saved owned-item arrays, and every player owns item 0 of each kind.
template <class Entry, std::size_t N>
constexpr bool FitsTheOwnedArrays(const Entry (&)[N]) {
  return N >= 1 && N <= static_cast<std::size_t>(ProgressManager::ITEMS_PER_KIND);
}
static_assert(FitsTheOwnedArrays(HATS));
static_assert(FitsTheOwnedArrays(BODIES));
static_assert(FitsTheOwnedArrays(GEAR));

}  // namespace

void Catalogue::AddArt(ArtLibrary& art) {
  // The skier's boots and gloves, ready to take a suit's colours.
  art.AddSvg(std::string(SkierBuilder::TINTED_BOOT), std::string(SkierBuilder::TINTED_BOOT) + ".svg", 0.32f);
  art.AddSvg(std::string(SkierBuilder::TINTED_GLOVE), std::string(SkierBuilder::TINTED_GLOVE) + ".svg",
             0.18f);
  Add(art, HAT_MASK_FRONT, HAT_UNITS);
  Add(art, HAT_MASK_BACK, HAT_UNITS);
  Add(art, "gear/hat_beanie_shop", SHOP_UNITS);
  for (const HatEntry& h : HATS) {
    if (h.art == nullptr) continue;
    Add(art, Art("hat_", h.art), HAT_UNITS);
    Add(art, Art("hat_", h.art, "_detail"), HAT_UNITS);
    Add(art, Art("hat_", h.art, "_back"), HAT_UNITS);
    Add(art, Art("hat_", h.art, "_shop"), SHOP_UNITS);
  }
  for (const BodyEntry& b : BODIES) {
    if (b.art != nullptr) Add(art, Art("body_", b.art), BODY_UNITS);
  }
  for (const GearEntry& g : GEAR) {
    if (g.art == nullptr) continue;
    Add(art, Art("ski_", g.art, "_left"), SKI_UNITS);
    Add(art, Art("ski_", g.art, "_right"), SKI_UNITS);
  }
}

void Catalogue::Fill(InventoryManager& inventory, const ArtLibrary& art) {
  inventory.hats.clear();
  for (const HatEntry& h : HATS) {
    HatDefinition d;
    d.itemName = h.name;
    if (h.art == nullptr) {
      d.hatMain = art.Get(GameArt::HAT);
      d.shopSprite = art.Get("gear/hat_beanie_shop");
    } else {
      d.hatMain = art.Get(Art("hat_", h.art));
      d.hatDetail = art.Get(Art("hat_", h.art, "_detail"));
      d.hatDetailBack = art.Get(Art("hat_", h.art, "_back"));
      d.detailMask = art.Get(HAT_MASK_FRONT);
      d.detailBackMask = art.Get(HAT_MASK_BACK);
      d.shopSprite = art.Get(Art("hat_", h.art, "_shop"));
    }
    d.shopColour = Rgb(h.shop);
    inventory.hats.push_back(std::move(d));
  }
  inventory.bodies.clear();
  for (const BodyEntry& b : BODIES) {
    BodyDefinition d;
    d.itemName = b.name;
    d.tex = art.Get(b.art == nullptr ? std::string(GameArt::BODY_STRIP) : Art("body_", b.art));
    // The first suit keeps the near-black boots and gloves every skier starts in.
    d.gloveColour = b.art == nullptr ? SkierBuilder::GLOVE_COLOUR : Rgb(b.glove);
    d.bootColour = b.art == nullptr ? SkierBuilder::BOOT_COLOUR : Rgb(b.boot);
    d.shopColour = Rgb(b.shop);
    inventory.bodies.push_back(std::move(d));
  }
  inventory.gear.clear();
  for (const GearEntry& g : GEAR) {
    GearDefinition d;
    d.itemName = g.name;
    if (g.art == nullptr) {
      d.leftSki = art.Get(GameArt::SKI);
      d.rightSki = art.Get(GameArt::SKI);
    } else {
      d.leftSki = art.Get(Art("ski_", g.art, "_left"));
      d.rightSki = art.Get(Art("ski_", g.art, "_right"));
    }
    d.leftSkiColour = WHITE;
    d.rightSkiColour = WHITE;
    d.poleColour = Rgb(g.pole);
    d.shopColour = Rgb(g.shop);
    inventory.gear.push_back(std::move(d));
  }
  inventory.gearSetArray.assign(std::begin(OUTFITS), std::end(OUTFITS));
}

}  // namespace fl
