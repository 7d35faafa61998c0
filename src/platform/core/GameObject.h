// An object in the scene: a name, a Transform, a list of components it owns, and its activation.
// Objects are owned by their World; destroy them with World::Destroy (deferred to the end of the frame).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace sb {

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return *world_; }

    // Activation: ActiveSelf is this object's own flag; ActiveInHierarchy also needs every ancestor active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Adds a component; its Awake/OnEnable run now if the object is active (after the build, inside a
    // template or scene build).
    template <class T, class... A>
    T& Add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    // The first component of type T on this object, or nullptr.
    template <class T>
    T* Find() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void FindAll(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // The first T on this object or a descendant (depth first, in child order). Inactive descendants are
    // searched only when includeInactive is set; this object itself is always searched.
    template <class T>
    T* FindInChildren(bool includeInactive = false) const {
        if (auto* t = Find<T>()) return t;
        for (Transform* child : transform_.Children()) {
            GameObject& go = child->Owner();
            if (!includeInactive && !go.activeSelf_) continue;
            if (auto* t = go.FindInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        FindAll<T>(out);
        for (Transform* child : transform_.Children()) {
            GameObject& go = child->Owner();
            if (!includeInactive && !go.activeSelf_) continue;
            go.FindAllInChildren<T>(out, includeInactive);
        }
    }
    template <class T>
    T* FindInParents() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (auto* c = t->Owner().Find<T>()) return c;
        return nullptr;
    }

    size_t ComponentCount() const { return components_.size(); }
    bool IsDestroyPending() const { return destroyPending_; }
    bool KeptAcrossScenes() const;
    int SceneIndex() const { return sceneIndex_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Template;
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    World* world_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool freeing_ = false;  // collected by the destroy pass that frees it
    bool keepAcrossScenes_ = false;
    bool isPrototype_ = false;
    int sceneIndex_ = -1;
    size_t worldIndex_ = 0;  // position in the world's object list
};

}  // namespace sb
