#pragma once
// The base of every single-instance manager (GM, Player, CameraRig, SoundManager, ...). A manager is an
// ordinary component placed in the scene by its authors; `Instance()` finds the first active one on first
// use and remembers it, so managers can reach each other freely from per-step code: only the first access
// after start, or after the remembered manager was destroyed, searches the scene.
//
// Nothing is ever created here, and a second manager of the same class is neither rejected nor destroyed:
// the first one found stays in use until it is destroyed.
//
// The warning names the manager class. A manager may say how it wants to be called by declaring
//   static constexpr const char* TypeName = "GM";
// otherwise the class name is read from the compiler's type information, without its namespace.

#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace fl {

namespace detail {
// The readable name of a type from its mangled name: "fl::GM" becomes "GM".
std::string ReadableTypeName(const std::type_info& type);
}  // namespace detail

// The game has a single scene whose roots are switched on and off instead of loading other scenes, so
// nothing is ever unloaded. A few managers (GameStats, LevelLoader, ProgressManager, SoundManager) still mark
// their objects as meant to outlive a scene change, so the rule is kept if the game ever loads another
// scene. The mark is recorded here and can be read back; nothing else acts on it yet.
void DontDestroyOnLoad(SceneObject& object);
bool IsMarkedDontDestroyOnLoad(const SceneObject& object);

template <class T>
class Singleton : public Component {
 public:
  // The remembered manager, or none (with a warning) when the scene has no active one.
  static T* Instance();
  // The same, without the warning: for callers to whom a manager put away (the race's, on the map) is
  // an ordinary state rather than a fault.
  static T* IfPresent();

  // The name used in the warning.
  static std::string TypeNameOf() {
    if constexpr (requires { T::TypeName; }) {
      return std::string(T::TypeName);
    } else {
      return detail::ReadableTypeName(typeid(T));
    }
  }

 private:
  // A handle, so a destroyed manager reads as none and is searched for again.
  inline static Handle<T> instance;
};

template <class T>
T* Singleton<T>::IfPresent() {
  T* found = instance.Get();
  if (found != nullptr && found->gameObject().destroyed()) found = nullptr;
  if (found == nullptr) {
    if (const Scene* scene = Scene::Current()) found = scene->Find<T>();
    instance = Handle<T>(found);
  }
  return found;
}

template <class T>
T* Singleton<T>::Instance() {
  T* found = IfPresent();
  if (found == nullptr) {
    Log::Warning("An instance of " + TypeNameOf() + " is needed in the scene, but there is none.");
  }
  return found;
}

}  // namespace fl
