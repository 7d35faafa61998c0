// A template builds an object hierarchy: "create a copy of a template" runs its builder on a fresh root
// under a given parent. Whatever the game reads from a template (its scale, a component's settings)
// comes from the template's prototype: one copy built once per world (a template used from several
// worlds keeps one in each), kept inactive and outside every scene, never awoken or updated.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace sb {

class GameObject;
class World;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& Name() const { return name_; }
    void Build(GameObject& root) const {
        if (builder_) builder_(root);
    }
    // The prototype in `world`, built on first use.
    GameObject& Prototype(World& world) const;
    template <class T>
    T* PrototypeComponent(World& world) const;

private:
    std::string name_;
    Builder builder_;
    // One prototype per world; the handle of a world that is gone reads empty and is dropped.
    mutable std::vector<Ref<GameObject>> prototypes_;
};

template <class T>
T* Template::PrototypeComponent(World& world) const {
    return Prototype(world).template FindInChildren<T>(true);
}

// Templates are immutable once made and shared by everything that spawns them.
using TemplatePtr = std::shared_ptr<const Template>;

inline TemplatePtr MakeTemplate(std::string name, Template::Builder builder) {
    return std::make_shared<const Template>(std::move(name), std::move(builder));
}

}  // namespace sb
