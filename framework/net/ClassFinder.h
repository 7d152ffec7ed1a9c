// The list of the framework's classes that the typed message road looks message classes up in: each
// class with its namespace and whether it is abstract, a concrete message class also with its message
// type (ID) and its builder. The framework lists its own classes when the exports are registered
// (RegisterNetworkClasses, from RegisterAllExports); a message class is listed with AddMessageClass.
// Threads: every member may be called from any thread (the splitters look classes up on their own
// threads); the list has a lock of its own, a leaf, not held while a builder is made.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/SingleInstance.h"
#include "framework/net/MessageBase.h"

namespace ClassFinder {

struct ClassInfo {
  // The class's name within its namespace ("MessageBase.Builder" for a nested class).
  std::string name;
  std::string nameSpace;
  bool isAbstract = false;
  // A message class's type number; absent for every other class.
  std::optional<int> ID;
  // A message class's GetBuilder.
  std::function<std::shared_ptr<NetWorkMessage::MessageBase::Builder>()> GetBuilder;
};

// The listed classes, in the order they were first listed; one list per process, as the framework's
// types are (a test that lists classes of its own has them gone with the reset after it).
class ClassList : public SingleInstance<ClassList> {
 public:
  // Lists a class; one of the same namespace and name already listed is replaced in its place.
  void Add(ClassInfo info);
  // A copy of the list, taken under the lock.
  std::vector<ClassInfo> Classes() const;

 private:
  mutable std::mutex m_lock;
  std::vector<ClassInfo> m_classes;
};

class Finder {
 public:
  using Table = std::map<int, std::shared_ptr<NetWorkMessage::MessageBase::Builder>>;

  // Replaces `table` with the builders of the concrete classes of `spaceName` that have an ID, by ID, in
  // list order (a later class with the same ID replaces an earlier one). A class with an ID but no
  // builder, or whose builder gives nothing, is logged and left out.
  static void FindClassByID(std::string_view spaceName, Table& table);
  // The names of every listed class of `nameSpace`, in list order.
  static std::vector<std::string> GetClasses(std::string_view nameSpace);

  static void AddClass(ClassInfo info) { ClassList::Instance().Add(std::move(info)); }

  // Lists the concrete message class C under its name in "NetWorkMessage" (FullName without the
  // namespace), with C::ID and C::GetBuilder.
  template <class C>
  static void AddMessageClass() {
    constexpr std::string_view kSpace = "NetWorkMessage.";
    std::string_view name = C::FullName;
    if (name.substr(0, kSpace.size()) == kSpace) name.remove_prefix(kSpace.size());
    AddClass(ClassInfo{std::string(name), "NetWorkMessage", false, C::ID,
                       [] { return std::shared_ptr<NetWorkMessage::MessageBase::Builder>(C::GetBuilder()); }});
  }
};

}  // namespace ClassFinder

// Lists the network's own classes (the message bases of "NetWorkMessage", the connections and the
// splitter of "NetWork", the finder). None is a concrete message class.
void RegisterNetworkClasses();
