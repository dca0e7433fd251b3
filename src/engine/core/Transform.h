#pragma once
// Position, rotation and scale of a scene object, relative to its parent,
// with ordered children. World values are cached and recomputed only when
// something above them moved.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fl {

class SceneObject;
class Transform;

// A transform's children in order. Taking one out costs the same wherever it stands: pools hand out
// their oldest idle objects first and courses are cleared oldest first, from parents holding thousands
// of children. A child taken out leaves a hole that is closed up, all holes at once, the next time the
// list is read or has grown by half again.
class ChildList {
 public:
  using const_iterator = Transform* const*;
  const_iterator begin() const {
    Compact();
    return items_.data();
  }
  const_iterator end() const {
    Compact();
    return items_.data() + items_.size();
  }
  size_t size() const { return items_.size() - holes_; }
  bool empty() const { return size() == 0; }
  Transform* operator[](size_t index) const {
    Compact();
    return items_[index];
  }

 private:
  friend class Transform;
  size_t IndexOf(const Transform& t) const;
  void PushBack(Transform& t);
  void Insert(size_t index, Transform& t);
  void Erase(Transform& t);
  void Compact() const;

  mutable std::vector<Transform*> items_;
  mutable size_t holes_ = 0;
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return *owner_; }

  // Local values, relative to the parent.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);

  // World values.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  // Euler angles in degrees, each in [0, 360). Rotations compose as z first,
  // then x, then y; the game only ever turns things about z.
  glm::vec3 eulerAngles() const;
  glm::vec3 localEulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  void SetLocalEulerAngles(const glm::vec3& degrees);
  float eulerZ() const { return eulerAngles().z; }
  float localEulerZ() const { return localEulerAngles().z; }

  // Directions of the local axes in world space.
  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::vec3 forward() const;

  const glm::mat4& localToWorldMatrix() const;
  // Counts the times the world values went out of date (this object or one above it moved, turned,
  // scaled or changed parent). Read after reading the world values: as long as it stays the same, so do
  // they, so a system that follows many objects (the physics world) need not read them again.
  uint64_t worldRevision() const { return worldRevision_; }
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
  // Turns the object so its forward axis points at a world position, up kept toward +y.
  void LookAt(const glm::vec3& worldTarget);

  // Hierarchy. With worldPositionStays the object keeps where it stands in the
  // world (a trail left on the snow); without it keeps its local values (the
  // pool sets the parent, then the local position).
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const ChildList& children() const { return children_; }
  // Room for this many children, for a parent that will hold many (the course), so adding one later does
  // not grow the list.
  void ReserveChildren(size_t count) { children_.items_.reserve(count); }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  Transform& root();

  // Counts changes to the shape of the interface's trees: a widget (an object the canvas lays out, or a
  // child of one) changing parent, moving among its siblings, or gaining or losing a component. A canvas
  // keeps the list of its widgets and makes it again only when this moves.
  static uint64_t layoutShapeRevision() { return layoutShapeRevision_; }
  static void NoteLayoutShapeChange() { ++layoutShapeRevision_; }
  // Marks this transform as one a canvas lays out: from now on its changes of shape count.
  void MarkLaidOut() { laidOut_ = true; }
  // A component of this object was added or destroyed.
  void NoteComponentsChanged() {
    if (laidOut_ || (parent_ != nullptr && parent_->laidOut_)) ++layoutShapeRevision_;
  }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class ChildList;
  void MarkDirty();
  void UpdateWorld() const;
  void DetachFromParent();

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  ChildList children_;
  size_t childSlot_ = 0;  // where it stands in its parent's list
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  mutable bool dirty_ = true;
  bool laidOut_ = false;
  uint64_t worldRevision_ = 0;
  inline static uint64_t layoutShapeRevision_ = 0;
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  // The inverse of world_ as of worldRevision_ `inverseRevision_`: placing a child in world space asks
  // for its parent's, and most parents stand still.
  mutable glm::mat4 inverse_{1.0f};
  mutable uint64_t inverseRevision_ = UINT64_MAX;
};

// Quaternion helpers for headings about z.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
inline glm::quat EulerZ(float degrees) {
  return EulerToQuat({0.0f, 0.0f, degrees});
}

}  // namespace fl
