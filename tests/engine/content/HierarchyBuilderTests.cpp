#include "ContentTestSupport.h"

#include "engine/content/detail/HierarchyBuilder.h"
#include "engine/scene/Scene.h"

using contenttest::ContentTest;
using engine::HierarchyBuilder;

namespace {

// An object description with `depth` generations: the outermost named "Level 1", its only child
// "Level 2", and so on; `innermost` (an object description, or empty) is the child of the last.
std::string Chain(int depth, const std::string& innermost = {})
{
    std::string text;
    for (int level = 1; level <= depth; ++level) {
        text += "{\"name\": \"Level " + std::to_string(level) + "\"";
        if (level < depth || !innermost.empty()) text += ", \"children\": [";
    }
    if (!innermost.empty()) text += innermost;
    for (int level = depth; level >= 1; --level) {
        if (level < depth || !innermost.empty()) text += "]";
        text += "}";
    }
    return text;
}

std::string ChildrenPath(const std::string& base, int generations)
{
    std::string path = base;
    for (int i = 0; i < generations; ++i)
        path += path.empty() ? "children[0]" : ".children[0]";
    return path;
}

class Depth : public ContentTest
{
protected:
    // The content error of loading the scene "Broken", split into its parts.
    engine::ContentException LoadError()
    {
        try {
            engine::SceneManager::LoadScene("Broken");
        } catch (const engine::ContentException& error) {
            return error;
        }
        return engine::ContentException("no error");
    }
};

TEST_F(Depth, ASceneNestedToTheLimitLoadsAndOneLevelMoreIsAContentError)
{
    Write("scenes/Main.scene.json", "{\"objects\": [" + Chain(HierarchyBuilder::MAX_DEPTH) + "]}");
    engine::SceneManager::LoadScene("Main");
    EXPECT_EQ(h.world().objectCount(), static_cast<std::size_t>(HierarchyBuilder::MAX_DEPTH));

    Write("scenes/Broken.scene.json", "{\"objects\": [" + Chain(HierarchyBuilder::MAX_DEPTH + 1) + "]}");
    engine::ContentException error = LoadError();
    EXPECT_EQ(error.file(), "scenes/Broken.scene.json");
    EXPECT_EQ(error.field(), ChildrenPath("objects[0]", HierarchyBuilder::MAX_DEPTH));
    EXPECT_EQ(error.problem(), "objects nested more than 128 deep");
    EXPECT_EQ(h.world().objectCount(), static_cast<std::size_t>(HierarchyBuilder::MAX_DEPTH))
        << "only the first scene's objects";
}

TEST_F(Depth, TemplateInstancesCountTowardsTheDepthOfTheBuild)
{
    // 30 templates of 100 generations, each holding an instance of the next: 3000 objects deep,
    // although no file nests deeper than its own 100.
    const int templates = 30;
    const int generations = 100;
    for (int i = 0; i < templates; ++i) {
        std::string next = i + 1 < templates
                               ? "{\"template\": \"templates/t" + std::to_string(i + 1) + ".template.json\"}"
                               : "";
        Write("templates/t" + std::to_string(i) + ".template.json", Chain(generations, next));
    }
    Write("scenes/Broken.scene.json", R"({"objects": [{"template": "templates/t0.template.json"}]})");
    engine::ContentException error = LoadError();
    // t0 holds levels 1 to 100, t1 from 101: the 129th object is the 28th generation below t1's root.
    EXPECT_EQ(error.file(), "templates/t1.template.json");
    EXPECT_EQ(error.field(), ChildrenPath("", HierarchyBuilder::MAX_DEPTH - generations));
    EXPECT_EQ(error.problem(), "objects nested more than 128 deep");
    EXPECT_EQ(h.world().objectCount(), 0u);

    std::size_t before = h.world().objectCount();
    EXPECT_NE(
        ErrorOf([&] { engine::Instantiate(*assets().Load<engine::Template>("templates/t0.template.json")); }),
        "");
    EXPECT_EQ(h.world().objectCount(), before);
}

class Layers : public ContentTest
{
};

TEST_F(Layers, ALayerNumberIsCheckedAsWrittenNotAsItWouldBeNarrowed)
{
    for (const char* layer : {"32", "-1", "4294967296", "4294967307", "18446744073709551615"}) {
        SCOPED_TRACE(layer);
        Write("scenes/Broken.scene.json",
              std::string(R"({"objects": [{"name": "A", "layer": )") + layer + "}]}");
        EXPECT_EQ(ErrorOf([&] { engine::SceneManager::LoadScene("Broken"); }),
                  std::string("scenes/Broken.scene.json: objects[0].layer: a layer is from 0 to 31, not ") +
                      layer);
    }
    EXPECT_EQ(h.world().objectCount(), 0u);
}

} // namespace
