/*
 * Runs the loading and unloading of scenes and assets as queued jobs. Requests fill m_scenes,
 * m_assetLoads and m_unloads and hand back an operation; OnSceneLoading then carries out unloads,
 * moves scene loads on and advances asset loads. Advance builds a scene piece by piece in a
 * staging scene that is not yet loaded, and Integrate makes it live. OnFrameStart and OnEndOfFrame
 * set m_inFrame, which decides whether LoadScene integrates at once or waits for OnSceneLoading.
 */
#include "engine/content/ContentSystem.h"

#include <algorithm>
#include <climits>

#include "engine/content/ContentException.h"
#include "engine/content/ShaderVariantCollection.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/detail/ContentJson.h"
#include "engine/content/detail/HierarchyBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void RegisterContentTypes(TypeRegistry& registry)
{
    registry.RegisterAsset<ShaderVariantCollection>("ShaderVariantCollection");
    registry.RegisterMethod<GameObject>("SetActive", &GameObject::SetActive);
    registry.RegisterMethod<Component>("SetEnabled", &Component::SetEnabled);
}

// One scene load, taken through the stages in order; a scene without objects skips Build. objects
// points into document, so document has to stay unchanged once it is read. next is the index of
// the first object not yet added, and unitsDone out of units gives the progress.
struct ContentSystem::SceneJob
{
    enum class Stage
    {
        Read,
        Build,
        Fields,
        Built,
    };

    std::shared_ptr<SceneLoadOperation> operation;
    std::string name;
    std::string path;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    Stage stage = Stage::Read;
    Json document;
    const Json* objects = nullptr;
    std::size_t next = 0;
    std::size_t units = 1;
    std::size_t unitsDone = 0;
    std::unique_ptr<HierarchyBuilder> builder;
    Scene staging;
    bool now = false; // a LoadScene made during a frame: built, integrated at the scene-loading step
};

// One asset load. loaded says that the load has been tried; later steps then just count up
// prepared for a shader collection. A null accepts takes an asset of any type, and type serves the
// error message.
struct ContentSystem::AssetJob
{
    std::shared_ptr<AssetLoadOperation> operation;
    const std::type_info* type = nullptr;
    bool (*accepts)(ScriptableAsset*) = nullptr;
    bool loaded = false;
    ShaderVariantCollection* shaders = nullptr;
    int prepared = 0;
};

namespace {
// Keeps an exception from a callback from cutting short the step that runs it, which may have
// other jobs to handle. Exceptions not derived from std::exception pass through.
template <class F> void Guarded(const char* context, F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        Debug::LogException(error, context);
    }
}
} // namespace

ContentSystem::ContentSystem(Runtime& runtime)
    : m_runtime(runtime), m_world(runtime.world()), m_assets(runtime.Get<AssetDatabase>())
{
    ReloadProject();
    // Registered last: if ReloadProject throws, the world is not left pointing to an object that
    // was never made.
    m_world.SetSceneLoader(this);
}

ContentSystem::~ContentSystem()
{
    if (m_world.sceneLoader() == this) m_world.SetSceneLoader(nullptr);
}

ContentSystem& ContentSystem::Current()
{
    return Runtime::Current().Get<ContentSystem>();
}

void ContentSystem::SetContentRoot(std::filesystem::path root)
{
    m_assets.SetRoot(std::move(root));
    ReloadProject();
}

void ContentSystem::ReloadProject()
{
    if (m_assets.root().empty() || !std::filesystem::exists(m_assets.root() / ProjectSettings::FILE_NAME)) {
        m_project = ProjectSettings{};
        return;
    }
    Json document = ReadContentJson(m_assets, ProjectSettings::FILE_NAME);
    if (!document.is_object()) throw ContentException(ProjectSettings::FILE_NAME, "", "expected an object");
    // Filled and validated apart from m_project, so a broken file throws and the settings in use
    // stay.
    ProjectSettings loaded;
    auto navigation = document.find("navigation");
    if (navigation != document.end()) {
        if (!navigation->is_object())
            throw ContentException(ProjectSettings::FILE_NAME, "navigation", "expected an object");
        loaded.navigation = std::make_shared<const JsonDocument>(JsonDocument{std::move(*navigation)});
        // The section was moved out as raw JSON above, so its emptied key is removed before
        // ReadFields reads the rest.
        document.erase("navigation");
    }
    ReadFields(ProjectSettings::FILE_NAME, document, loaded);
    loaded.Validate();
    m_project = std::move(loaded);

    TimeState& time = m_runtime.time();
    time.fixedDeltaTime = m_project.time.fixedTimestep;
    time.maximumDeltaTime = m_project.time.maximumDeltaTime;
    QualityState& quality = m_runtime.quality();
    quality.targetFrameRate = m_project.quality.targetFrameRate;
    quality.vSyncCount = m_project.quality.vSyncCount;
    quality.shadows = m_project.quality.shadows;
    quality.masterTextureLimit = m_project.quality.masterTextureLimit;
}

const SceneListEntry& ContentSystem::FindListed(std::string_view name) const
{
    int index = m_project.SceneIndex(name);
    if (index < 0)
        throw ContentException(ProjectSettings::FILE_NAME, "scenes",
                               "no scene named '" + std::string(name) + "' in the scene list");
    return m_project.scenes[static_cast<std::size_t>(index)];
}

bool ContentSystem::IsStaging(int sceneHandle) const
{
    for (const std::unique_ptr<SceneJob>& job : m_scenes)
        if (job->staging.handle() == sceneHandle) return true;
    return false;
}

// ---- scene loads ---------------------------------------------------------------------------------

std::unique_ptr<ContentSystem::SceneJob> ContentSystem::MakeJob(std::string name, std::string path,
                                                                int buildIndex, LoadSceneMode mode,
                                                                std::shared_ptr<SceneLoadOperation> operation)
{
    auto job = std::make_unique<SceneJob>();
    job->operation = std::move(operation);
    job->name = std::move(name);
    // Throws for a bad path, so the mistake reaches the caller of the load rather than a later
    // step.
    job->path = AssetDatabase::NormalizePath(path);
    job->buildIndex = buildIndex;
    job->mode = mode;
    return job;
}

// Reaches 0.9 when the last unit is done; the rest is left for the integration. units starts at 1
// and is at least 2 after Read, so the division is never by zero.
void ContentSystem::UpdateProgress(SceneJob& job)
{
    job.operation->SetProgress(0.9f * static_cast<float>(job.unitsDone) / static_cast<float>(job.units));
}

// Does one piece of work and answers whether the scene is built. An exception leaves the job half
// done, and the caller has to drop it with DropStaging or FailJob. Calling it on a built job does
// nothing and answers true.
bool ContentSystem::Advance(SceneJob& job)
{
    switch (job.stage) {
    case SceneJob::Stage::Read: {
        job.document = ReadContentJson(m_assets, job.path);
        if (!job.document.is_object())
            throw ContentException(job.path, "", "a scene file is {\"objects\": [...]}");
        for (const auto& [key, value] : job.document.items())
            if (key != "objects")
                throw ContentException(job.path, key, "unknown key (a scene file has objects)");
        auto objects = job.document.find("objects");
        if (objects != job.document.end()) {
            if (!objects->is_array())
                throw ContentException(job.path, "objects", "expected an array of objects");
            job.objects = &*objects;
        }
        std::size_t count = job.objects != nullptr ? job.objects->size() : 0;
        std::size_t per = static_cast<std::size_t>(m_objectsPerStep);
        // One unit for Read, one for Fields and one per batch, rounded up. With 120 objects and 50
        // per step: 2 + (120 + 49) / 50 = 2 + 3 = 5 units, so progress goes 0.18, 0.36, 0.54,
        // 0.72, 0.9. No objects give 2 units. m_objectsPerStep has to be positive.
        job.units = 2 + (count + per - 1) / per;
        // The scene exists from now on, not loaded (its objects are invisible to look-ups) and
        // unnamed until now, so that it does not clash with a loaded scene of the same name.
        job.staging = m_world.CreateScene({}, job.path, job.buildIndex);
        World::SceneData* data = m_world.FindScene(job.staging.handle());
        data->name = job.name;
        data->loaded = false;
        job.operation->SetScene(job.staging);
        job.builder = std::make_unique<HierarchyBuilder>(m_world, m_assets, &m_project, job.staging.handle());
        job.stage = count > 0 ? SceneJob::Stage::Build : SceneJob::Stage::Fields;
        break;
    }
    case SceneJob::Stage::Build: {
        std::size_t end =
            std::min(job.objects->size(), job.next + static_cast<std::size_t>(m_objectsPerStep));
        for (; job.next < end; ++job.next)
            job.builder->AddObject(job.path, (*job.objects)[job.next],
                                   "objects[" + std::to_string(job.next) + "]", nullptr);
        if (job.next == job.objects->size()) job.stage = SceneJob::Stage::Fields;
        break;
    }
    case SceneJob::Stage::Fields:
        job.builder->ApplyFields();
        job.stage = SceneJob::Stage::Built;
        break;
    case SceneJob::Stage::Built:
        return true;
    }
    ++job.unitsDone;
    UpdateProgress(job);
    if (job.stage != SceneJob::Stage::Built) return false;
    if (job.operation->completesWhenBuilt()) {
        // The status comes first, so that what Complete runs sees Succeeded. The job stays queued
        // until activation is allowed.
        job.operation->Succeed();
        Guarded("SceneLoadOperation.OnCompleted", [&] { job.operation->Complete(); });
    }
    return true;
}

void ContentSystem::BuildAll(SceneJob& job)
{
    while (!Advance(job)) {
    }
}

void ContentSystem::DropStaging(SceneJob& job)
{
    // The builder goes before the scene it builds in. The scene may not exist yet, when reading
    // the file failed.
    job.builder.reset();
    if (job.staging.IsValid()) m_world.UnloadScene(job.staging);
    job.staging = Scene();
}

void ContentSystem::FailJob(SceneJob& job, const std::exception& error)
{
    Debug::LogException(error, "loading the scene '" + job.name + "'");
    DropStaging(job);
    job.operation->SetScene(Scene());
    job.operation->Fail(error.what());
    Guarded("SceneLoadOperation.OnCompleted", [&] { job.operation->Complete(); });
}

// Makes a built scene live. In Single mode the new scene becomes active first and the old ones are
// unloaded before Commit and Activate, so these run without the old scenes around. The sceneLoaded
// handlers and the completion come last, when the scene is in place.
void ContentSystem::Integrate(SceneJob& job)
{
    Scene scene = job.staging;
    World::SceneData* data = m_world.FindScene(scene.handle());
    data->loaded = true;
    if (job.mode == LoadSceneMode::Single) {
        m_world.SetActiveScene(scene);
        // Collected first, because unloading changes the list that GetSceneAt indexes. Scenes
        // still being built for other loads are spared.
        std::vector<Scene> old;
        for (int i = 0; i < m_world.sceneCount(); ++i) {
            Scene other = m_world.GetSceneAt(i);
            if (!(other == scene) && !IsStaging(other.handle())) old.push_back(other);
        }
        for (Scene other : old)
            m_world.UnloadScene(other);
    }
    job.builder->Commit();
    job.builder->Activate();
    job.builder.reset();
    job.operation->MarkIntegrated();
    Guarded("sceneLoaded", [&] { m_world.sceneLoaded.Invoke(scene, job.mode); });
    // A load that completes when built has done so in Advance and must not complete twice.
    if (!job.operation->completesWhenBuilt()) {
        job.operation->Succeed();
        Guarded("SceneLoadOperation.OnCompleted", [&] { job.operation->Complete(); });
    }
}

void ContentSystem::LoadScene(std::string_view name, LoadSceneMode mode)
{
    const SceneListEntry& entry = FindListed(name);
    auto operation = std::make_shared<SceneLoadOperation>(entry.name, mode, false);
    std::unique_ptr<SceneJob> job =
        MakeJob(entry.name, entry.path, m_project.SceneIndex(entry.name), mode, std::move(operation));
    try {
        BuildAll(*job);
    } catch (...) {
        DropStaging(*job);
        throw;
    }
    if (!m_inFrame) {
        Integrate(*job);
        return;
    }
    job->now = true;
    job->operation->SetPriority(INT_MAX);
    // Goes in front of a load that is partly built, which resumes after this scene; the top
    // priority also keeps it ahead when the queue is sorted.
    m_scenes.push_front(std::move(job));
}

std::shared_ptr<AsyncOperation> ContentSystem::LoadSceneAsync(std::string_view name, LoadSceneMode mode)
{
    const SceneListEntry& entry = FindListed(name);
    auto operation = std::make_shared<SceneLoadOperation>(entry.name, mode, false);
    m_scenes.push_back(MakeJob(entry.name, entry.path, m_project.SceneIndex(entry.name), mode, operation));
    return operation;
}

std::shared_ptr<SceneLoadOperation> ContentSystem::LoadScenePathAsync(std::string_view path,
                                                                      LoadSceneMode mode, bool activateOnLoad,
                                                                      int priority, bool completeWhenBuilt)
{
    std::string normal = AssetDatabase::NormalizePath(path);
    auto operation =
        std::make_shared<SceneLoadOperation>(AssetDatabase::AssetNameOf(normal), mode, completeWhenBuilt);
    operation->SetPriority(priority);
    operation->SetAllowSceneActivation(activateOnLoad);
    m_scenes.push_back(
        MakeJob(operation->sceneName(), normal, m_project.SceneIndex(normal), mode, operation));
    return operation;
}

// Checks a scene file by building it in full and dropping it again. The job is never queued or
// integrated, so Commit, Activate and sceneLoaded do not run. Throws what the build throws.
void ContentSystem::CheckScenePath(std::string_view path)
{
    std::string normal = AssetDatabase::NormalizePath(path);
    std::string name = AssetDatabase::AssetNameOf(normal);
    auto operation = std::make_shared<SceneLoadOperation>(name, LoadSceneMode::Additive, false);
    std::unique_ptr<SceneJob> job =
        MakeJob(std::move(name), std::move(normal), -1, LoadSceneMode::Additive, std::move(operation));
    try {
        BuildAll(*job);
    } catch (...) {
        DropStaging(*job);
        throw;
    }
    DropStaging(*job);
}

std::shared_ptr<AsyncOperation> ContentSystem::UnloadSceneAsync(Scene scene)
{
    // The scenes listed by the SceneManager (the survivors' scene is not among them).
    bool listed = false;
    int loaded = 0;
    for (int i = 0; i < m_world.sceneCount(); ++i) {
        Scene other = m_world.GetSceneAt(i);
        // A scene still being built is not loaded, so it neither counts nor can be unloaded here.
        if (other.isLoaded()) {
            ++loaded;
            listed = listed || other == scene;
        }
    }
    const World::SceneData* data = m_world.FindScene(scene.handle());
    if (!listed || data == nullptr) {
        Debug::LogError("UnloadSceneAsync: the scene is not loaded");
        return nullptr;
    }
    if (loaded <= 1) {
        Debug::LogError("UnloadSceneAsync: '" + data->name +
                        "' is the last loaded scene and cannot be unloaded");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    m_unloads.push_back(UnloadJob{operation, scene});
    return operation;
}

// ---- asset loads ---------------------------------------------------------------------------------

std::shared_ptr<AssetLoadOperation> ContentSystem::LoadAssetAsync(std::string_view path,
                                                                  const std::type_info& type,
                                                                  bool (*accepts)(ScriptableAsset*))
{
    auto job = std::make_unique<AssetJob>();
    job->operation = std::make_shared<AssetLoadOperation>(AssetDatabase::NormalizePath(path));
    job->type = &type;
    job->accepts = accepts;
    std::shared_ptr<AssetLoadOperation> operation = job->operation;
    m_assetLoads.push_back(std::move(job));
    return operation;
}

// Answers true when the job is finished, failed ones included. The first call loads the asset;
// further calls serve shader collections. With 40 variants and 16 per step, say, progress goes 0,
// 0.4, 0.8 and the fourth call completes.
bool ContentSystem::AdvanceAsset(AssetJob& job)
{
    AssetLoadOperation& operation = *job.operation;
    if (!job.loaded) {
        job.loaded = true;
        ScriptableAsset* asset = nullptr;
        try {
            asset = m_assets.Load(operation.path());
            if (job.accepts != nullptr && !job.accepts(asset))
                throw ContentException(operation.path(), "",
                                       "wrong type: the asset is a " + ShortTypeName(typeid(*asset)) +
                                           ", not a " + ShortTypeName(*job.type));
        } catch (const std::exception& error) {
            Debug::LogException(error, "loading the asset '" + operation.path() + "'");
            operation.Fail(error.what());
            Guarded("AssetLoadOperation.OnCompleted", [&] { operation.Complete(); });
            return true;
        }
        operation.SetAsset(asset);
        job.shaders = dynamic_cast<ShaderVariantCollection*>(asset);
    } else if (job.shaders != nullptr && Object::IsValid(job.shaders)) {
        job.prepared =
            std::min(job.shaders->variantCount(), job.prepared + ShaderVariantCollection::VARIANTS_PER_STEP);
    }
    int total = job.shaders != nullptr && Object::IsValid(job.shaders) ? job.shaders->variantCount() : 0;
    if (job.prepared < total) {
        operation.SetProgress(static_cast<float>(job.prepared) / static_cast<float>(total));
        return false;
    }
    operation.Succeed();
    Guarded("AssetLoadOperation.OnCompleted", [&] { operation.Complete(); });
    return true;
}

// ---- the frame's steps ---------------------------------------------------------------------------

void ContentSystem::OnFrameStart()
{
    m_inFrame = true;
}

void ContentSystem::OnEndOfFrame()
{
    m_inFrame = false;
}

void ContentSystem::OnSceneLoading()
{
    // Unloads asked for since the last step.
    std::vector<UnloadJob> unloads;
    // Unloads requested by the callbacks below go into the emptied list and wait for the next
    // step.
    unloads.swap(m_unloads);
    for (UnloadJob& unload : unloads) {
        // A Single load may have removed the scene already; the operation completes all the same.
        if (unload.scene.IsValid()) m_world.UnloadScene(unload.scene);
        Guarded("AsyncOperation.OnCompleted", [&] { unload.operation->Complete(); });
    }

    // Scene loads: the first one in order works; one piece of work per step.
    bool worked = false;
    while (!m_scenes.empty()) {
        // Higher priority first, equal ones in their queue order: 100, 200, 100 becomes 200, 100,
        // 100. Once the front job has started there is no sorting, so a half-built scene keeps its
        // place.
        if (m_scenes.front()->stage == SceneJob::Stage::Read)
            std::stable_sort(m_scenes.begin(), m_scenes.end(),
                             [](const std::unique_ptr<SceneJob>& a, const std::unique_ptr<SceneJob>& b) {
                                 return a->operation->priority() > b->operation->priority();
                             });
        SceneJob& job = *m_scenes.front();
        bool built = job.stage == SceneJob::Stage::Built;
        if (!built) {
            if (worked) break;
            worked = true;
            try {
                built = Advance(job);
            } catch (const std::exception& error) {
                // Off the queue before FailJob, whose completion callbacks may queue more loads.
                std::unique_ptr<SceneJob> failed = std::move(m_scenes.front());
                m_scenes.pop_front();
                FailJob(*failed, error);
                continue;
            }
        }
        // A built scene that may not activate yet stays in front and holds back the loads behind
        // it.
        if (!built || !job.operation->allowSceneActivation()) break;
        // Taken off first, because sceneLoaded handlers run by Integrate can change the queue. A
        // LoadScene made there during a frame is put in front already built, and the next turn of
        // this loop can integrate it.
        std::unique_ptr<SceneJob> done = std::move(m_scenes.front());
        m_scenes.pop_front();
        Integrate(*done);
    }

    // Asset loads run side by side.
    for (std::size_t i = 0; i < m_assetLoads.size();) {
        if (AdvanceAsset(*m_assetLoads[i]))
            m_assetLoads.erase(m_assetLoads.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// Pending operations are dropped without Complete, so their callbacks do not run. Builders go
// first, before the jobs that hold their documents.
void ContentSystem::OnShutdown()
{
    for (std::unique_ptr<SceneJob>& job : m_scenes)
        job->builder.reset();
    m_scenes.clear();
    m_assetLoads.clear();
    m_unloads.clear();
}

} // namespace engine
