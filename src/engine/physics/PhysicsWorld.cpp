#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace fl {
namespace {

PhysicsWorld* currentWorld = nullptr;

// Where a collider lives in Box2D.
enum class BodyKind { None, Static, Mover };

// A pair of colliders by their registration ids, lower first.
using PairKey = std::pair<uint64_t, uint64_t>;

// A registered collider. It watches its object's transform: a still collider with no body of its own (a
// tree, a gate) is looked at again only when that transform moved, or when some collider's shape or some
// object's layer was set.
struct Record : TransformWatch {
  void TransformMoved() override {
    if (queued || movedList == nullptr) return;
    queued = true;
    movedList->push_back(this);
  }

  Collider2D* collider = nullptr;  // null once unregistered
  Transform* transform = nullptr;
  uint64_t id = 0;
  b2Body* body = nullptr;
  BodyKind kind = BodyKind::None;
  Handle<Rigidbody2D> rigidbody;
  bool resolved = false;  // rigidbody has been looked up
  const Transform* parentSeen = nullptr;
  bool built = false;
  glm::mat4 matrix{1.0f};
  uint64_t revision = 0;  // the transform's world revision when `matrix` was read
  glm::vec2 scale{1.0f, 1.0f};
  int layer = 0;
  int layerSet = 0;  // the object's layer as last read, before clamping
  bool hasChain = false;
  std::vector<Record*>* movedList = nullptr;  // where it goes when its transform moves
  bool queued = false;                        // it is there now
  bool settled = false;                       // looked at only when told (or on a look over them all)
};

struct Pair {
  Record* a = nullptr;  // the lower id
  Record* b = nullptr;
  int contacts = 0;       // Box2D contacts touching now (per edge, per piece)
  bool reported = false;  // enter raised, exit not yet
  bool dirty = false;
};

// The pairs in contact, kept sorted by key in one block of memory: a race has a few dozen at a time,
// and a contact beginning or ending in the middle of a run must not touch the heap.
class PairTable {
 public:
  using Entry = std::pair<PairKey, Pair>;
  using iterator = std::vector<Entry>::iterator;
  using const_iterator = std::vector<Entry>::const_iterator;

  PairTable() { entries_.reserve(RESERVED); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator end() const { return entries_.end(); }
  iterator find(const PairKey& key) {
    auto it = LowerBound(key);
    return it != entries_.end() && it->first == key ? it : entries_.end();
  }
  const_iterator find(const PairKey& key) const { return const_cast<PairTable*>(this)->find(key); }
  std::pair<iterator, bool> emplace(const PairKey& key, const Pair& pair) {
    auto it = LowerBound(key);
    if (it != entries_.end() && it->first == key) return {it, false};
    return {entries_.insert(it, Entry{key, pair}), true};
  }
  iterator erase(iterator it) { return entries_.erase(it); }

 private:
  static constexpr size_t RESERVED = 256;
  iterator LowerBound(const PairKey& key) {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const Entry& e, const PairKey& k) { return e.first < k; });
  }
  std::vector<Entry> entries_;
};

enum class EventKind { Exit = 0, Enter = 1 };

struct Event {
  EventKind kind;
  PairKey key;
};

Record* RecordOf(b2Fixture* fixture) {
  return reinterpret_cast<Record*>(fixture->GetUserData().pointer);
}

int ClampLayer(const SceneObject& object) {
  if (object.layer >= 0 && object.layer < Layers::kCount) return object.layer;
  return 0;
}

float AngleOf(const glm::quat& q) {
  // Everything in the game turns about z only.
  return 2.0f * std::atan2(q.z, q.w);
}

// A convex piece smaller than this (square units) touches nothing anyone could see.
constexpr double MIN_PIECE_AREA = 1.0e-5;

// Drops vertices that follow the previous one closer than minDistance
// (Box2D asserts on vertices it would weld together). Into `out`, which keeps its memory.
void Weld(const std::vector<glm::vec2>& points, float minDistance, bool closed, std::vector<b2Vec2>& out) {
  out.clear();
  out.reserve(points.size());
  const float min2 = minDistance * minDistance;
  for (const glm::vec2& p : points) {
    const b2Vec2 v(p.x, p.y);
    if (!out.empty() && b2DistanceSquared(out.back(), v) <= min2) continue;
    out.push_back(v);
  }
  if (closed) {
    while (out.size() > 1 && b2DistanceSquared(out.front(), out.back()) <= min2) out.pop_back();
  }
}

// The convex piece Box2D will be handed, as it would build it: points closer together than it tells
// apart are merged wherever they stand in the outline, and what remains is wrapped in its hull
// (counter-clockwise, collinear points left out). Box2D stops the game on a piece whose hull has fewer
// than three corners or no area, so such a piece is dropped before it gets there; a hull with more
// corners than Box2D takes is dropped too. False for a dropped piece; the hull goes into `hull`, and
// `unique` is working space (both keep their memory).
bool SafeConvexPiece(const std::vector<b2Vec2>& points, std::vector<b2Vec2>& unique,
                     std::vector<b2Vec2>& hull) {
  unique.clear();
  for (const b2Vec2& p : points) {
    bool near = false;
    for (const b2Vec2& q : unique) near = near || b2DistanceSquared(p, q) < b2_linearSlop * b2_linearSlop;
    if (!near) unique.push_back(p);
  }
  if (unique.size() < 3) return false;
  // Monotone chain, in doubles so near-collinear corners are judged the same way each time.
  std::sort(unique.begin(), unique.end(),
            [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
  };
  hull.resize(2 * unique.size());
  size_t k = 0;
  for (size_t i = 0; i < unique.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0) --k;
    hull[k++] = unique[i];
  }
  for (size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0) --k;
    hull[k++] = unique[i];
  }
  hull.resize(k - 1);
  if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  // Twice the area, measured from the first corner as Box2D measures it.
  double twice = 0.0;
  for (size_t i = 1; i + 1 < hull.size(); ++i) twice += cross(hull[0], hull[i], hull[i + 1]);
  return twice * 0.5 >= MIN_PIECE_AREA;
}

void DeliverTo(SceneObject& object, Collider2D& other, EventKind kind) {
  // The components as they are before the first hears it (a hook may add or destroy some); on the stack
  // for an object of ordinary size, so a contact does not touch the heap.
  constexpr size_t ON_STACK = 16;
  Handle<Component> onStack[ON_STACK];
  std::vector<Handle<Component>> more;
  const auto& components = object.components();
  const size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    if (i < ON_STACK)
      onStack[i] = Handle<Component>(components[i].get());
    else
      more.emplace_back(components[i].get());
  }
  for (size_t i = 0; i < count; ++i) {
    Component* c = (i < ON_STACK ? onStack[i] : more[i - ON_STACK]).Get();
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    if (kind == EventKind::Enter) {
      c->OnTriggerEnter(other);
    } else {
      c->OnTriggerExit(other);
    }
  }
}

// Raises one side of a contact: the collider's object, and its rigid body's
// object when that is another one.
void Deliver(const Handle<Component>& selfHandle, const Handle<Component>& otherHandle, EventKind kind) {
  auto* self = static_cast<Collider2D*>(selfHandle.Get());
  auto* other = static_cast<Collider2D*>(otherHandle.Get());
  if (self == nullptr || other == nullptr) return;
  SceneObject& own = self->gameObject();
  Rigidbody2D* body = self->attachedRigidbody();
  Handle<SceneObject> bodyObject = body != nullptr ? Handle<SceneObject>(&body->gameObject()) : nullptr;
  DeliverTo(own, *other, kind);
  if (SceneObject* bo = bodyObject.Get(); bo != nullptr && bo != &own && otherHandle.Get() != nullptr)
    DeliverTo(*bo, *other, kind);
}

}  // namespace

struct PhysicsWorld::Impl : public b2ContactListener, public b2ContactFilter, public b2RayCastCallback {
  b2World world{b2Vec2(0.0f, 0.0f)};
  // Colliders on a layer that meets no layer can never touch anything; they are there for rays (the
  // screen's edges, which follow the camera every step). They live in a world of their own, so moving
  // them never sends Box2D looking for pairs among the slope's hundreds of colliders.
  b2World aside{b2Vec2(0.0f, 0.0f)};
  // The records whose bodies are there, listed again when one comes or goes.
  std::vector<Record*> asideRecords;
  bool asideDirty = true;
  // A collider registered since the last whole sync (its record is not built yet).
  bool fresh = false;
  // The settled records whose transforms moved since the last sync, and the records that are looked at
  // every sync; made again on a look over them all.
  std::vector<Record*> moved;
  std::vector<Record*> unsettled;
  bool listsDirty = true;
  // The layer and shape changes counted at the last sync.
  uint64_t layerChangesSeen = 0, shapeChangesSeen = 0;
  std::vector<std::unique_ptr<Record>> records;
  // Records of colliders switched off, kept for the next ones switched on: a collider that comes and goes
  // during a race (the skier's on landing) does not touch the heap.
  std::vector<std::unique_ptr<Record>> spareRecords;
  bool recordsDirty = false;
  std::vector<Handle<Rigidbody2D>> bodies;
  // Objects whose rigid body was switched on or off since the last sync:
  // colliders at or below them look for their body again.
  std::vector<Handle<SceneObject>> bodyChanges;
  bool bodyChangeLost = false;  // a changed object is gone: every collider looks again
  PairTable pairs;
  std::vector<PairKey> dirtyPairs;
  std::vector<Event> events;
  std::vector<Event> dispatching;  // the events being raised now
  // The records with chains, for rays (rebuilt when a chain is made or goes).
  std::vector<Record*> chains;
  bool chainsDirty = true;
  // BuildFixtures' working space, kept from build to build.
  ShapeList shapeScratch;
  std::vector<b2Vec2> weldScratch, uniqueScratch, hullScratch;
  uint64_t nextId = 1;
  bool scanned = false;
  uint64_t matrixRevision = 0;

  // Ray cast state.
  uint32_t rayMask = 0;
  bool rayHitsTriggers = true;
  RaycastHit2D rayBest;
  uint64_t rayBestId = 0;
  float rayLength = 0.0f;

  Impl() {
    // Room for the contacts of a busy step, made up front.
    dirtyPairs.reserve(64);
    events.reserve(64);
    dispatching.reserve(64);
    spareRecords.reserve(64);
    bodies.reserve(64);
    chains.reserve(64);
    asideRecords.reserve(64);
    moved.reserve(512);
    unsettled.reserve(64);
    for (b2World* w : {&world, &aside}) {
      w->SetContactListener(this);
      w->SetContactFilter(this);
      w->SetAllowSleeping(false);
      // Nothing is simulated: a step only finds new pairs and tests them.
      w->SetContinuousPhysics(false);
      w->SetAutoClearForces(false);
    }
  }

  static bool MeetsNothing(int layer) { return Physics2D::GetLayerCollisionMask(layer) == 0; }
  // The layers that meet nothing, as the last whole sync left the bodies: a ray on those layers alone
  // need only look aside. Empty while the collision matrix has changed since.
  uint32_t AsideOnlyLayers() const {
    if (Physics2D::collisionMatrixRevision() != matrixRevision || fresh) return 0;
    uint32_t mask = 0;
    for (int layer = 0; layer < Layers::kCount; ++layer)
      if (MeetsNothing(layer)) mask |= Layers::Bit(layer);
    return mask;
  }
  // Brings the bodies aside up to date, as a query's sync of their layers would.
  void SyncAside() {
    const bool bodiesSettled = bodyChanges.empty() && !bodyChangeLost;
    // A sync that moves a body between the worlds lists them again: the look starts over, passing the
    // records it has brought up to date already.
    bool again = true;
    while (again) {
      again = false;
      if (asideDirty) {
        asideRecords.clear();
        for (const auto& rp : records)
          if (rp->collider != nullptr && rp->body != nullptr && rp->body->GetWorld() == &aside)
            asideRecords.push_back(rp.get());
        asideDirty = false;
      }
      for (Record* r : asideRecords) {
        if (r->collider == nullptr || Untouched(*r, bodiesSettled)) continue;
        Sync(*r, false);
        if (asideDirty) {
          again = true;
          break;
        }
      }
    }
  }

  b2World& HomeOf(const Record& r) { return MeetsNothing(r.layer) ? aside : world; }

  // --- Box2D callbacks -----------------------------------------------------

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Record* a = RecordOf(fa);
    const Record* b = RecordOf(fb);
    if (a == nullptr || b == nullptr || a == b) return false;
    if (a->kind != BodyKind::Mover && b->kind != BodyKind::Mover) return false;
    if (a->rigidbody.Get() != nullptr && a->rigidbody == b->rigidbody) return false;
    return (Physics2D::GetLayerCollisionMask(a->layer) & Layers::Bit(b->layer)) != 0;
  }

  void BeginContact(b2Contact* contact) override { Touch(contact, +1); }
  void EndContact(b2Contact* contact) override { Touch(contact, -1); }

  void Touch(b2Contact* contact, int delta) {
    Record* a = RecordOf(contact->GetFixtureA());
    Record* b = RecordOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr || a->collider == nullptr || b->collider == nullptr) return;
    if (a->id > b->id) std::swap(a, b);
    const PairKey key{a->id, b->id};
    auto it = pairs.find(key);
    if (it == pairs.end()) {
      if (delta < 0) return;
      it = pairs.emplace(key, Pair{a, b, 0, false, false}).first;
    }
    Pair& pair = it->second;
    pair.contacts = std::max(0, pair.contacts + delta);
    if (!pair.dirty) {
      pair.dirty = true;
      dirtyPairs.push_back(key);
    }
  }

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    const Record* r = RecordOf(fixture);
    // Chains are tested separately, two-sided (a Box2D chain edge only
    // answers rays from its front).
    if (r == nullptr || r->collider == nullptr || fixture->GetType() == b2Shape::e_chain) return -1.0f;
    if (!Accepts(*r)) return -1.0f;
    Offer(*r, point, normal, fraction);
    return fraction;
  }

  bool Accepts(const Record& r) const {
    if ((rayMask & Layers::Bit(r.layer)) == 0) return false;
    return rayHitsTriggers || !r.collider->isTrigger;
  }

  void Offer(const Record& r, const b2Vec2& point, const b2Vec2& normal, float fraction) {
    if (rayBest.collider != nullptr &&
        (fraction > rayBest.fraction || (fraction == rayBest.fraction && r.id > rayBestId)))
      return;
    rayBest.collider = r.collider;
    rayBest.point = {point.x, point.y};
    rayBest.normal = {normal.x, normal.y};
    rayBest.fraction = fraction;
    rayBest.distance = fraction * rayLength;
    rayBestId = r.id;
  }

  // --- Pairs ---------------------------------------------------------------

  void ErasePair(PairTable::iterator it) { pairs.erase(it); }

  void CollectEvents() {
    for (const PairKey& key : dirtyPairs) {
      auto it = pairs.find(key);
      if (it == pairs.end()) continue;
      Pair& pair = it->second;
      pair.dirty = false;
      const bool touching = pair.contacts > 0;
      if (touching != pair.reported) {
        events.push_back({touching ? EventKind::Enter : EventKind::Exit, key});
      } else if (!touching) {
        ErasePair(it);
      }
    }
    dirtyPairs.clear();
  }

  // --- Bodies and fixtures -------------------------------------------------

  void DestroyBody(Record& r) {
    if (r.body == nullptr) return;
    if (r.body->GetWorld() == &aside) asideDirty = true;
    r.body->GetWorld()->DestroyBody(r.body);
    r.body = nullptr;
    r.hasChain = false;
    chainsDirty = true;
  }

  void CreateBody(Record& r, const glm::vec2& position, float angle) {
    b2BodyDef def;
    def.type = r.kind == BodyKind::Mover ? b2_dynamicBody : b2_staticBody;
    def.position.Set(position.x, position.y);
    def.angle = angle;
    // A sleeping body that is teleported gets no begin or end of contact.
    def.allowSleep = false;
    def.awake = true;
    def.gravityScale = 0.0f;
    def.fixedRotation = true;
    b2World& home = HomeOf(r);
    if (&home == &aside) asideDirty = true;
    r.body = home.CreateBody(&def);
  }

  void BuildFixtures(Record& r) {
    while (b2Fixture* f = r.body->GetFixtureList()) r.body->DestroyFixture(f);
    r.hasChain = false;
    chainsDirty = true;
    Collider2D& c = *r.collider;
    const bool flat = r.scale.x == 0.0f || r.scale.y == 0.0f;
    ShapeList& shapes = shapeScratch;
    c.BuildShapes(r.scale, shapes);
    int dropped = 0;
    for (const ColliderShape& shape : shapes) {
      b2FixtureDef def;
      def.isSensor = true;
      def.density = 0.0f;
      def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
      switch (shape.kind) {
        case ColliderShape::Kind::Circle: {
          if (!(shape.radius > 0.0f)) {
            ++dropped;
            break;
          }
          b2CircleShape circle;
          circle.m_p.Set(shape.center.x, shape.center.y);
          circle.m_radius = shape.radius;
          def.shape = &circle;
          r.body->CreateFixture(&def);
          break;
        }
        case ColliderShape::Kind::Polygon: {
          Weld(shape.points, b2_linearSlop, true, weldScratch);
          if (!SafeConvexPiece(weldScratch, uniqueScratch, hullScratch)) {
            ++dropped;
            break;
          }
          b2PolygonShape polygon;
          polygon.Set(hullScratch.data(), static_cast<int32>(hullScratch.size()));
          def.shape = &polygon;
          r.body->CreateFixture(&def);
          break;
        }
        case ColliderShape::Kind::Chain: {
          Weld(shape.points, 2.0f * b2_linearSlop, false, weldScratch);
          const std::vector<b2Vec2>& v = weldScratch;
          if (v.size() < 2) {
            ++dropped;
            break;
          }
          b2ChainShape chain;
          chain.CreateChain(v.data(), static_cast<int32>(v.size()), v.front(), v.back());
          def.shape = &chain;
          r.body->CreateFixture(&def);
          r.hasChain = true;
          break;
        }
      }
    }
    // Slivers left by splitting a long outline cannot matter and go quietly;
    // a collider left with nothing at all is worth a line. (Scaled flat, as a
    // shrinking effect may do, it is simply not there.)
    if (dropped > 0 && dropped == static_cast<int>(shapes.size()) && !flat) {
      Log::WarningF("PhysicsWorld: the collider on \"{}\" is too small to test; it touches nothing.",
                    c.gameObject().name());
    }
  }

  void Refilter(Record& r) {
    if (r.body == nullptr) return;
    for (b2Fixture* f = r.body->GetFixtureList(); f != nullptr; f = f->GetNext()) f->Refilter();
    // Refilter alone leaves newly allowed pairs to be found after the coming
    // step; a teleport in place makes Box2D look for them before it.
    r.body->SetTransform(r.body->GetPosition(), r.body->GetAngle());
  }

  bool BodyChangedAbove(const Record& r) const {
    if (bodyChangeLost) return true;
    for (const Transform* t = r.transform; t != nullptr; t = t->parent()) {
      const SceneObject* o = &t->gameObject();
      for (const Handle<SceneObject>& h : bodyChanges)
        if (h.Get() == o) return true;
    }
    return false;
  }

  void Sync(Record& r, bool matrixChanged) {
    Collider2D& c = *r.collider;
    Transform& t = *r.transform;
    if (!r.resolved || r.parentSeen != t.parent() || (!bodyChanges.empty() && BodyChangedAbove(r)) ||
        bodyChangeLost) {
      const Handle<Rigidbody2D> before = r.rigidbody;
      r.rigidbody = c.attachedRigidbody();
      r.parentSeen = t.parent();
      if (r.resolved && !(before == r.rigidbody)) matrixChanged = true;  // refilter below
      r.resolved = true;
    }
    BodyKind kind = BodyKind::Static;
    if (Rigidbody2D* rb = r.rigidbody.Get()) {
      if (!rb->simulated) {
        kind = BodyKind::None;
      } else if (rb->isMover()) {
        kind = BodyKind::Mover;
      }
    }
    r.layerSet = c.gameObject().layer;
    const int layer = ClampLayer(c.gameObject());
    const bool layerChanged = layer != r.layer;
    r.layer = layer;

    if (kind == BodyKind::None) {
      DestroyBody(r);
      r.kind = kind;
      r.built = false;
      return;
    }
    // The world matrix is read again only when the transform says it may have changed.
    bool moved = !r.built;
    if (moved || t.worldRevision() != r.revision) {
      const glm::mat4& now = t.localToWorldMatrix();
      moved = moved || std::memcmp(&now, &r.matrix, sizeof(glm::mat4)) != 0;
      if (moved) r.matrix = now;
      r.revision = t.worldRevision();
    }
    const glm::mat4& m = r.matrix;
    if (!r.built || kind != r.kind || r.body == nullptr ||
        ((layerChanged || matrixChanged) && r.body->GetWorld() != &HomeOf(r))) {
      DestroyBody(r);
      r.kind = kind;
      const glm::vec3 s = t.lossyScale();
      r.scale = {s.x, s.y};
      CreateBody(r, {m[3].x, m[3].y}, AngleOf(t.rotation()));
      c.RememberBuiltShape();
      BuildFixtures(r);
      r.built = true;
      return;
    }
    if (c.NeedsRebuild()) {
      c.RememberBuiltShape();
      const glm::vec3 s = t.lossyScale();
      r.scale = {s.x, s.y};
      BuildFixtures(r);
    }
    if (moved) {
      const glm::vec3 s = t.lossyScale();
      if (s.x != r.scale.x || s.y != r.scale.y) {
        r.scale = {s.x, s.y};
        BuildFixtures(r);
      }
      r.body->SetTransform(b2Vec2(m[3].x, m[3].y), AngleOf(t.rotation()));
    }
    if (layerChanged || matrixChanged) Refilter(r);
  }

  // A collider with no body of its own that nothing has touched since the last sync: its object has not
  // moved, turned, scaled, changed parent or layer, its shape and offset are as built, and no rigid body
  // came or went above it. Sync would find nothing to do, so it is passed over; of a race's few hundred
  // colliders only those that moved (the skier, the deer, the screen's edges) are synced each step.
  static bool Untouched(const Record& r, bool bodiesSettled) {
    return bodiesSettled && Settled(r) && r.transform->worldRevision() == r.revision &&
           r.collider->gameObject().layer == r.layerSet && !r.collider->NeedsRebuild();
  }
  // A collider with no body of its own, built where it stands: only its transform, its shape or its layer
  // can change what it is, and each of those is told or counted.
  static bool Settled(const Record& r) {
    return r.built && r.body != nullptr && r.kind == BodyKind::Static && r.resolved &&
           r.rigidbody == Handle<Rigidbody2D>() && r.parentSeen == r.transform->parent();
  }

  void RaycastChains(const b2Vec2& p1, const b2Vec2& p2) {
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.0f;
    // Only the few records with chains (the cliffs' edges), listed again when they change.
    if (chainsDirty) {
      chains.clear();
      for (const auto& rp : records)
        if (rp->hasChain) chains.push_back(rp.get());
      chainsDirty = false;
    }
    for (const Record* rp : chains) {
      const Record& r = *rp;
      if (r.collider == nullptr || !r.hasChain || r.body == nullptr || !Accepts(r)) continue;
      const b2Transform& xf = r.body->GetTransform();
      for (b2Fixture* f = r.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (f->GetType() != b2Shape::e_chain) continue;
        const auto* chain = static_cast<const b2ChainShape*>(f->GetShape());
        for (int32 i = 0; i < chain->GetChildCount(); ++i) {
          b2EdgeShape edge;
          chain->GetChildEdge(&edge, i);
          edge.SetTwoSided(edge.m_vertex1, edge.m_vertex2);
          b2RayCastOutput out;
          if (!edge.RayCast(&out, input, xf, 0)) continue;
          const b2Vec2 point = p1 + out.fraction * (p2 - p1);
          b2Vec2 normal = out.normal;
          // Face the normal back toward the ray's origin, as for other shapes.
          if (b2Dot(normal, p2 - p1) > 0.0f) normal = -normal;
          Offer(r, point, normal, out.fraction);
        }
      }
    }
  }
};

// ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(&scene), impl_(std::make_unique<Impl>()), previous_(currentWorld) {
  currentWorld = this;
  impl_->matrixRevision = Physics2D::collisionMatrixRevision();
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& r : impl_->records) {
    if (r->collider != nullptr) r->collider->link_.Reset();
    r->collider = nullptr;
  }
  impl_.reset();
  if (currentWorld == this) currentWorld = previous_;
}

PhysicsWorld* PhysicsWorld::Current() {
  return currentWorld;
}

void PhysicsWorld::Register(Collider2D& collider) {
  if (collider.link_.world == this) return;
  if (collider.link_.world != nullptr) collider.link_.world->Unregister(collider, false);
  std::unique_ptr<Record> record;
  if (!impl_->spareRecords.empty()) {
    record = std::move(impl_->spareRecords.back());
    impl_->spareRecords.pop_back();
  } else {
    record = std::make_unique<Record>();
  }
  record->collider = &collider;
  record->transform = &collider.transform();
  record->id = impl_->nextId++;
  collider.link_.world = this;
  collider.link_.record = record.get();
  record->movedList = &impl_->moved;
  record->queued = false;
  record->settled = false;
  collider.transform().AddWatch(*record);
  impl_->records.push_back(std::move(record));
  impl_->fresh = true;
  impl_->listsDirty = true;
  // Room for every collider to move in one step, so a move never touches the heap.
  if (impl_->moved.capacity() < impl_->records.size()) impl_->moved.reserve(2 * impl_->records.size());
}

void PhysicsWorld::Unregister(Collider2D& collider, bool reportExits) {
  if (collider.link_.world != this) return;
  Impl& im = *impl_;
  Record& r = *static_cast<Record*>(collider.link_.record);
  collider.link_.Reset();

  // The exits this collider owes, in the order of the other side's id: the table is sorted by pair, so
  // its pairs with lower ids come first in that order, then those with higher ids.
  // On the stack for a collider of ordinary company, so switching one off does not touch the heap.
  constexpr size_t ON_STACK = 16;
  Handle<Component> owedOnStack[ON_STACK];
  size_t owedCount = 0;
  std::vector<Handle<Component>> owedMore;
  for (auto it = im.pairs.begin(); it != im.pairs.end();) {
    const PairKey key = it->first;
    if (key.first != r.id && key.second != r.id) {
      ++it;
      continue;
    }
    Record* o = it->second.a == &r ? it->second.b : it->second.a;
    if (it->second.reported && o->collider != nullptr) {
      if (owedCount < ON_STACK)
        owedOnStack[owedCount] = Handle<Component>(o->collider);
      else
        owedMore.emplace_back(o->collider);
      ++owedCount;
    }
    it = im.pairs.erase(it);
  }
  // With the pairs gone, Box2D's end-of-contact calls for this body find nothing.
  im.DestroyBody(r);
  Transform::RemoveWatch(r);
  r.collider = nullptr;
  im.recordsDirty = true;

  if (!reportExits) return;
  const Handle<Component> self(&collider);
  for (size_t i = 0; i < owedCount; ++i) {
    const Handle<Component>& other = i < ON_STACK ? owedOnStack[i] : owedMore[i - ON_STACK];
    Deliver(other, self, EventKind::Exit);
    Deliver(self, other, EventKind::Exit);
  }
}

void PhysicsWorld::AddBody(Rigidbody2D& body) {
  Impl& im = *impl_;
  const Handle<Rigidbody2D> h(&body);
  if (std::find(im.bodies.begin(), im.bodies.end(), h) == im.bodies.end()) im.bodies.push_back(h);
  im.bodyChanges.emplace_back(&body.gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
  Impl& im = *impl_;
  std::erase(im.bodies, Handle<Rigidbody2D>(&body));
  im.bodyChanges.emplace_back(&body.gameObject());
}

void PhysicsWorld::SyncTransforms() {
  SyncTransforms(Layers::kAll, true);
}

void PhysicsWorld::SyncTransforms(uint32_t layerMask, bool complete) {
  Impl& im = *impl_;
  if (!im.scanned) {
    // Colliders and bodies switched on before this world existed.
    im.scanned = true;
    for (Component* c : scene_->components()) {
      if (c == nullptr || !c->isActiveAndEnabled()) continue;
      if (auto* collider = dynamic_cast<Collider2D*>(c)) {
        Register(*collider);
      } else if (auto* body = dynamic_cast<Rigidbody2D*>(c)) {
        AddBody(*body);
      }
    }
  }
  if (im.recordsDirty) {
    auto kept = im.records.begin();
    for (auto& r : im.records) {
      if (r->collider != nullptr) {
        if (&*kept != &r) *kept = std::move(r);
        ++kept;
      } else {
        *r = Record{};
        im.spareRecords.push_back(std::move(r));
      }
    }
    im.records.erase(kept, im.records.end());
    im.recordsDirty = false;
    im.listsDirty = true;
    im.chainsDirty = true;
  }
  for (const Handle<SceneObject>& h : im.bodyChanges)
    if (h.Get() == nullptr) im.bodyChangeLost = true;
  bool matrixChanged = false;
  if (complete) {
    const uint64_t revision = Physics2D::collisionMatrixRevision();
    matrixChanged = revision != im.matrixRevision;
    im.matrixRevision = revision;
  }
  const bool bodiesSettled = !matrixChanged && im.bodyChanges.empty() && !im.bodyChangeLost;
  // A step looks over every collider only when something it is not told of may have changed (a body
  // came or went, the collision matrix, some layer or some shape was set, colliders came or went);
  // otherwise only over those with bodies and those whose transforms moved.
  const bool lookOverAll = !complete || !bodiesSettled || im.listsDirty ||
                           LayerChanges::count != im.layerChangesSeen ||
                           ShapeChanges::count != im.shapeChangesSeen;
  if (lookOverAll) {
    for (auto& r : im.records) {
      if (r->collider == nullptr) continue;
      // A query skips colliders on layers it does not look at (by the layer
      // they had at the last step).
      if (!complete && r->built && (Layers::Bit(r->layer) & layerMask) == 0) continue;
      if (Impl::Untouched(*r, bodiesSettled)) continue;
      im.Sync(*r, matrixChanged);
    }
  } else {
    for (Record* r : im.unsettled) {
      if (r->collider != nullptr && !Impl::Untouched(*r, true)) im.Sync(*r, false);
    }
    for (Record* r : im.moved) {
      if (r->collider == nullptr || !r->settled || Impl::Untouched(*r, true)) continue;
      im.Sync(*r, false);
      if (!Impl::Settled(*r)) im.listsDirty = true;
    }
  }
  if (complete) {
    for (Record* r : im.moved) r->queued = false;
    im.moved.clear();
    if (lookOverAll) {
      im.unsettled.clear();
      for (auto& r : im.records) {
        if (r->collider == nullptr) continue;
        r->settled = Impl::Settled(*r);
        if (!r->settled) im.unsettled.push_back(r.get());
      }
      im.listsDirty = false;
    }
    im.layerChangesSeen = LayerChanges::count;
    im.shapeChangesSeen = ShapeChanges::count;
    im.bodyChanges.clear();
    im.bodyChangeLost = false;
    im.fresh = false;
  }
}

void PhysicsWorld::Step(float dt) {
  Impl& im = *impl_;
  if (!im.scanned) SyncTransforms();  // picks up bodies switched on before the world existed
  std::erase_if(im.bodies, [](const Handle<Rigidbody2D>& h) { return h.Get() == nullptr; });
  // In place: integrating only moves transforms, so nothing joins or leaves the list meanwhile.
  for (const Handle<Rigidbody2D>& h : im.bodies)
    if (Rigidbody2D* body = h.Get(); body != nullptr && body->isActiveAndEnabled()) body->Integrate(dt);
  SyncTransforms();
  // A step of no time: Box2D finds the pairs whose boxes meet and tests
  // them where everything now stands, and solves nothing (there is nothing
  // to solve between sensors; skipping it keeps 2,000 trees cheap).
  im.world.Step(0.0f, 1, 1);
  // Finds no pairs (nothing there meets anything), but lets Box2D forget the moves it noted.
  im.aside.Step(0.0f, 1, 1);
  im.CollectEvents();
}

void PhysicsWorld::DispatchContacts() {
  Impl& im = *impl_;
  if (im.events.empty()) return;
  // The step's events change places with the last step's spent list, so both keep their memory.
  std::vector<Event>& events = im.dispatching;
  events.clear();
  events.swap(im.events);
  // Exits first (leaving one patch and entering the next), then by pair; stable, by insertion, as a step
  // raises a handful.
  const auto before = [](const Event& x, const Event& y) {
    if (x.kind != y.kind) return x.kind < y.kind;
    return x.key < y.key;
  };
  for (size_t i = 1; i < events.size(); ++i) {
    const Event e = events[i];
    size_t j = i;
    for (; j > 0 && before(e, events[j - 1]); --j) events[j] = events[j - 1];
    events[j] = e;
  }
  for (const Event& e : events) {
    auto it = im.pairs.find(e.key);
    if (it == im.pairs.end()) continue;
    Pair& pair = it->second;
    const bool touching = pair.contacts > 0;
    const Handle<Component> a(pair.a->collider);
    const Handle<Component> b(pair.b->collider);
    if (e.kind == EventKind::Enter) {
      if (pair.reported || !touching) continue;
      pair.reported = true;
      Deliver(a, b, EventKind::Enter);
      // The first side may have switched the pair off already; then the
      // second side hears nothing rather than an enter after its exit.
      auto again = im.pairs.find(e.key);
      if (again == im.pairs.end() || !again->second.reported) continue;
      Deliver(b, a, EventKind::Enter);
    } else {
      if (!pair.reported || touching) continue;
      im.ErasePair(it);
      Deliver(a, b, EventKind::Exit);
      Deliver(b, a, EventKind::Exit);
    }
  }
}

RaycastHit2D PhysicsWorld::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                   uint32_t layerMask) {
  Impl& im = *impl_;
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!(length > 0.0f) || !(distance > 0.0f) || layerMask == 0) return {};
  // A ray for the screen's edges alone looks only aside.
  const uint32_t asideOnly = im.AsideOnlyLayers();
  const bool onlyAside = asideOnly != 0 && (layerMask & ~asideOnly) == 0;
  if (onlyAside) {
    im.SyncAside();
  } else {
    SyncTransforms(layerMask, false);
  }
  const float reach = std::min(distance, Physics2D::kMaxRayLength);
  const glm::vec2 end = origin + direction / length * reach;
  const b2Vec2 p1(origin.x, origin.y);
  const b2Vec2 p2(end.x, end.y);
  if (b2DistanceSquared(p1, p2) <= 0.0f) return {};
  im.rayMask = layerMask;
  im.rayHitsTriggers = Physics2D::queriesHitTriggers();
  im.rayBest = {};
  im.rayBestId = 0;
  im.rayLength = reach;
  // The nearest hit over both worlds (ties to the older collider), as one world would find it.
  if (!onlyAside) im.world.RayCast(&im, p1, p2);
  im.aside.RayCast(&im, p1, p2);
  im.RaycastChains(p1, p2);
  return im.rayBest;
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
  if (a.link_.world != this || b.link_.world != this) return false;
  uint64_t ia = static_cast<const Record*>(a.link_.record)->id;
  uint64_t ib = static_cast<const Record*>(b.link_.record)->id;
  if (ia > ib) std::swap(ia, ib);
  auto it = impl_->pairs.find({ia, ib});
  return it != impl_->pairs.end() && it->second.reported;
}

int PhysicsWorld::colliderCount() const {
  int n = 0;
  for (const auto& r : impl_->records) n += r->collider != nullptr ? 1 : 0;
  return n;
}

int PhysicsWorld::bodyCount() const {
  return impl_->world.GetBodyCount();
}

}  // namespace fl
