/*
 * Holds the parts of the singleton support that need no template: making a short class name for
 * warnings, and one program-wide list of the objects marked to survive a scene change. Marking and
 * asking share that list, and it holds handles, so it never keeps a destroyed object's raw
 * address.
 */
#include "foundation/Singleton.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace fl {

namespace detail {
std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so free must release it. When it fails, the
  // raw name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
  // Drop the namespaces but keep template arguments whole: "fl::Pool<fl::Tree>" reads "Pool<fl::Tree>".
  const size_t templateStart = name.find('<');
  // Searching backwards from the first '<' passes over any "::" inside template arguments. Without
  // a '<' the start is npos and the whole name is searched.
  const size_t scope = name.rfind("::", templateStart);
  if (scope != std::string::npos) name.erase(0, scope + 2);
  return name;
}
}  // namespace detail

namespace {
std::vector<Handle<SceneObject>>& SurvivingObjects() {
  static std::vector<Handle<SceneObject>> objects;
  return objects;
}
}  // namespace

void DontDestroyOnLoad(SceneObject& object) {
  auto& objects = SurvivingObjects();
  // Dead handles are dropped on each new mark, which keeps the list from growing with destroyed
  // objects.
  std::erase_if(objects, [](const Handle<SceneObject>& h) { return !h; });
  const Handle<SceneObject> handle(object);
  if (std::find(objects.begin(), objects.end(), handle) == objects.end()) objects.push_back(handle);
}

bool IsMarkedDontDestroyOnLoad(const SceneObject& object) {
  for (const auto& h : SurvivingObjects())
    if (h.Get() == &object) return true;
  return false;
}

}  // namespace fl
