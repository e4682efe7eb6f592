#pragma once

#include <memory>
#include <string>

#include "engine/content/Template.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "game/core/Pool.h"

namespace Vexmoor {

// A Pool<T> of copies of a content template: the template is built once, kept inactive as the model the
// copies are made from, and the copies are placed in the given scene (the active scene when it is not
// loaded). Owns the model and the copies: going destroys (at the end of the frame) those that still exist.
// Main thread only.
template <class T> class TemplatePool
{
public:
    // Throws engine::InvalidOperationException "<template> has no <kind>" when the template's root object
    // has no T; nothing is left behind then.
    TemplatePool(const engine::Template& source, int startSize, engine::Scene scene, std::string_view kind)
    {
        engine::GameObject* model = engine::Instantiate(source);
        model->SetActive(false);
        if (scene.isLoaded()) engine::SceneManager::MoveGameObjectToScene(model, scene);
        T* prefab = model->GetComponent<T>();
        if (prefab == nullptr) {
            engine::Destroy(model);
            throw engine::InvalidOperationException(source.name() + " has no " + std::string(kind));
        }
        m_model = prefab;
        m_pool = std::make_unique<Pool<T>>(*prefab, startSize, scene);
    }
    ~TemplatePool()
    {
        m_pool->Clear();
        if (T* model = m_model.get()) engine::Destroy(model->gameObject());
    }
    TemplatePool(const TemplatePool&) = delete;
    TemplatePool& operator=(const TemplatePool&) = delete;

    // The first free copy, activated; a new active one when every copy is busy.
    T* Get() { return m_pool->Get(); }
    Pool<T>& pool() { return *m_pool; }
    const Pool<T>& pool() const { return *m_pool; }

private:
    engine::Ref<T> m_model;
    std::unique_ptr<Pool<T>> m_pool;
};

} // namespace Vexmoor
