/*
 * Keeps a tree of local poses and works out world poses only when they are read. A local setter
 * stores its value and marks the transform and everything below it dirty; a world getter climbs to
 * the first clean ancestor or the root and rebuilds the caches on the way back down. World setters
 * convert through the parent and end in the local setters, so change checks and watch notices stay
 * in one place. Child lists may hold null holes until the next ordered read, and each child's
 * stored slot must match its place in the list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/SceneObject.h"

namespace fl {
namespace {

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // In float, adding 360 to a tiny negative such as -1e-6 rounds to exactly 360, which would fall
  // outside [0, 360).
  if (d >= 360.0f) d -= 360.0f;
  // Tiny negative noise from the decomposition would otherwise read as 359.99999.
  if (360.0f - d < 1e-4f) d = 0.0f;
  return d;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // z first, then x, then y.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Undoes EulerToQuat, so the extraction uses the same y * x * z product. The quaternion is
// normalized first because a matrix cast from a non-unit one is no pure rotation and would skew
// the angles.
glm::vec3 QuatToEuler(const glm::quat& q) {
  const glm::mat4 m = glm::mat4_cast(glm::normalize(q));
  float y = 0.0f, x = 0.0f, z = 0.0f;
  glm::extractEulerAngleYXZ(m, y, x, z);
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

TransformWatch::~TransformWatch() {
  Transform::RemoveWatch(*this);
}

// Unhooks the remaining watches, leaving their watched_ null, so a watch that outlives the
// transform does nothing when it is destroyed.
Transform::~Transform() {
  while (watches_ != nullptr) RemoveWatch(*watches_);
}

// A watch has a single next link and so can follow one transform at a time: it leaves its old list
// before joining this one.
void Transform::AddWatch(TransformWatch& watch) {
  if (watch.watched_ == this) return;
  RemoveWatch(watch);
  watch.watched_ = this;
  watch.nextWatch_ = watches_;
  watches_ = &watch;
}

void Transform::RemoveWatch(TransformWatch& watch) {
  Transform* t = watch.watched_;
  if (t == nullptr) return;
  // Walking the links rather than the nodes lets the head of the list be removed like any other
  // entry.
  for (TransformWatch** link = &t->watches_; *link != nullptr; link = &(*link)->nextWatch_) {
    if (*link == &watch) {
      *link = watch.nextWatch_;
      break;
    }
  }
  watch.watched_ = nullptr;
  watch.nextWatch_ = nullptr;
}

void Transform::MarkDirty() {
  // Everything below a dirty transform is dirty already, and its watches were told when it became so: the
  // world values are read (and the transform is clean again) before anyone needs telling twice.
  if (dirty_) return;
  dirty_ = true;
  ++worldRevision_;
  // TransformMoved must not detach its own watch, as the next link is read after it returns.
  // Children are marked only afterwards, so their world values are still the old ones during the
  // call.
  for (TransformWatch* w = watches_; w != nullptr; w = w->nextWatch_) w->TransformMoved();
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_ != nullptr) {
    // The parent goes first, so a clean transform has only clean ancestors. MarkDirty's early
    // return relies on that.
    parent_->UpdateWorld();
    world_ = parent_->world_ * local;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    // Multiplied per axis, ignoring rotation. Under a parent scaled (2, 1, 1), a child of scale 1
    // turned 90 degrees about z reports (2, 1, 1), though its own x axis has length 1 and its y
    // axis length 2.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

// A value set again bit for bit moves nothing: nothing below it goes out of date and no watch is told
// (a depth set every step, say, that has not changed).
void Transform::SetLocalPosition(const glm::vec3& p) {
  // Comparing bits means 0.0 and -0.0 count as different, while a NaN with the same bits counts as
  // unchanged.
  if (std::memcmp(&p, &localPosition_, sizeof p) == 0) return;
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  if (std::memcmp(&q, &localRotation_, sizeof q) == 0) return;
  localRotation_ = q;
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  if (std::memcmp(&s, &localScale_, sizeof s) == 0) return;
  localScale_ = s;
  MarkDirty();
}

glm::vec3 Transform::position() const {
  UpdateWorld();
  return glm::vec3(world_[3]);
}
glm::quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}
glm::vec3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}
const glm::mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}
glm::mat4 Transform::worldToLocalMatrix() const {
  UpdateWorld();
  // The revision rises each time a clean transform turns dirty, so an equal number means world_ is
  // still the matrix that was inverted.
  if (inverseRevision_ != worldRevision_) {
    inverse_ = glm::inverse(world_);
    inverseRevision_ = worldRevision_;
  }
  return inverse_;
}

void Transform::SetPosition(const glm::vec3& p) {
  if (parent_ == nullptr) {
    SetLocalPosition(p);
  } else {
    // With an unrotated parent at (10, 0, 0) scaled by 2, world (14, 0, 0) becomes local (2, 0,
    // 0).
    SetLocalPosition(parent_->InverseTransformPoint(p));
  }
}

void Transform::SetRotation(const glm::quat& q) {
  if (parent_ == nullptr) {
    SetLocalRotation(q);
  } else {
    SetLocalRotation(glm::normalize(glm::inverse(parent_->rotation()) * q));
  }
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::eulerAngles() const {
  return QuatToEuler(rotation());
}
glm::vec3 Transform::localEulerAngles() const {
  return QuatToEuler(localRotation_);
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(EulerToQuat(degrees));
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::right() const {
  return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
  return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::forward() const {
  return rotation() * glm::vec3(0, 0, 1);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Directions are only rotated: unlike points, they ignore position and scale and keep their
// length.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
  return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::LookAt(const glm::vec3& worldTarget) {
  glm::vec3 dir = worldTarget - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation is left alone.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up(0, 1, 0);
  // Within about 0.8 degrees of vertical, +y is nearly parallel to the view direction and cannot
  // fix the roll, so -z stands in.
  if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0, 0, -1);
  // quatLookAt looks down -z; the object's forward axis is +z.
  SetRotation(glm::quatLookAtLH(dir, up));
}

// Closes holes in place, keeping order: [A, null, B] becomes [A, B] and B's slot changes from 2 to
// 1. The write position never passes the read position, so no unread entry is overwritten.
void ChildList::Compact() const {
  if (holes_ == 0) return;
  size_t to = 0;
  for (Transform* t : items_) {
    if (t == nullptr) continue;
    t->childSlot_ = to;
    items_[to++] = t;
  }
  items_.resize(to);
  holes_ = 0;
}

size_t ChildList::IndexOf(const Transform& t) const {
  Compact();
  return t.childSlot_;
}

void ChildList::PushBack(Transform& t) {
  // Compacting once holes fill at least half the list stops repeated adding and removing from
  // growing it when nobody reads it.
  if (holes_ > 0 && 2 * holes_ >= items_.size()) Compact();
  t.childSlot_ = items_.size();
  items_.push_back(&t);
}

void ChildList::Insert(size_t index, Transform& t) {
  Compact();
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), &t);
  for (size_t i = index; i < items_.size(); ++i) items_[i]->childSlot_ = i;
}

void ChildList::Erase(Transform& t) {
  // The slot is trusted only if this list really holds the child there.
  if (t.childSlot_ >= items_.size() || items_[t.childSlot_] != &t) return;
  if (t.childSlot_ + 1 == items_.size()) {
    items_.pop_back();
  } else {
    items_[t.childSlot_] = nullptr;
    ++holes_;
  }
  if (holes_ == items_.size()) {
    items_.clear();
    holes_ = 0;
  }
}

void Transform::DetachFromParent() {
  if (parent_ == nullptr) return;
  // Must come before parent_ is cleared, since it reads the parent's flag.
  if (laidOut_ || parent_->laidOut_) NoteLayoutShapeChange();
  parent_->children_.Erase(*this);
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Refuse cycles: an object cannot be put under its own descendant.
  for (Transform* t = newParent; t != nullptr; t = t->parent_)
    if (t == this) return;

  glm::vec3 worldPos{}, worldScale{};
  glm::quat worldRot{};
  // Read before detaching; afterwards the pose would be worked out from the new parent.
  if (worldPositionStays) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  DetachFromParent();
  if (newParent != nullptr) {
    parent_ = newParent;
    newParent->children_.PushBack(*this);
    if (laidOut_ || newParent->laidOut_) NoteLayoutShapeChange();
  }
  dirty_ = false;  // force the mark to reach the whole subtree (and count the change)
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 ps = parent_ != nullptr ? parent_->lossyScale() : glm::vec3(1.0f);
    // A zero parent scale cannot be divided out, so that axis takes the world scale as its local
    // one. Otherwise world 2 under parent 4 gives 0.5.
    for (int i = 0; i < 3; ++i) ps[i] = ps[i] == 0.0f ? 1.0f : ps[i];
    SetLocalScale(worldScale / ps);
  }
  owner_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  return static_cast<int>(parent_->children_.IndexOf(*this));
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  ChildList& s = parent_->children_;
  if (laidOut_ || parent_->laidOut_) NoteLayoutShapeChange();
  s.Erase(*this);
  // Clamped after the removal, so the size excludes this child: among four siblings, index 4
  // becomes 3, the last place.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.Insert(static_cast<size_t>(index), *this);
}

void Transform::SetAsLastSibling() {
  if (parent_ != nullptr) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Descends one level per name, and the first match in sibling order wins without backtracking. An
// empty path returns this transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->gameObject().name() == name) {
        next = c;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

}  // namespace fl
