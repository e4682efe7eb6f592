#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The argument of a method called by name (scene-bound events, animation clip events).
struct MethodArgument
{
    enum class Kind
    {
        None,
        Int,
        Float,
        String,
        Object,
        Vector,
        // The arguments of an event of several, all at once: a std::tuple of their decayed types.
        Arguments,
    };
    Kind kind = Kind::None;
    std::int64_t intValue = 0;
    double floatValue = 0.0;
    std::string stringValue;
    Object* objectValue = nullptr;
    Vector4 vectorValue; // Vector2 and Vector3 arguments use its first components
    const void* arguments = nullptr;
    const std::type_info* argumentsType = nullptr;
};

// Maps type names to factories and field descriptions, and holds the per-class method tables.
// Each module registers its types explicitly (RegisterXTypes(TypeRegistry&)); registering a name
// twice with the same type is harmless, with another type an error.
class TypeRegistry
{
public:
    using AssetFactory = std::unique_ptr<ScriptableAsset> (*)();

    // The registry of the process.
    static TypeRegistry& Global();

    template <class T> void RegisterComponent(std::string_view name = {})
    {
        static_assert(std::is_base_of_v<Component, T>);
        const ComponentType& type = ComponentTypeOf<T>();
        AddComponent(name.empty() ? std::string_view(type.name) : name, type);
    }

    template <class T> void RegisterAsset(std::string_view name)
    {
        static_assert(std::is_base_of_v<ScriptableAsset, T>);
        AddAsset(name, typeid(T), []() -> std::unique_ptr<ScriptableAsset> { return std::make_unique<T>(); });
    }

    // Methods callable by name on objects of class T (and of classes derived from it). A method without
    // parameters takes any call; one of a single parameter takes one value, converted as its type
    // needs; one of several takes exactly the arguments of an event of those types (Kind::Arguments).
    template <class T> void RegisterMethod(std::string_view name, void (T::*method)())
    {
        AddMethod<T>(name, [method](T& target, const MethodArgument&) { (target.*method)(); });
    }
    template <class T, class A, class B, class... Rest>
    void RegisterMethod(std::string_view name, void (T::*method)(A, B, Rest...))
    {
        using Arguments = std::tuple<std::decay_t<A>, std::decay_t<B>, std::decay_t<Rest>...>;
        const Fits fits = [](const MethodArgument& argument) {
            return argument.kind == MethodArgument::Kind::Arguments && argument.argumentsType != nullptr &&
                   *argument.argumentsType == typeid(Arguments);
        };
        AddMethod<T>(
            name,
            [method](T& target, const MethodArgument& argument) {
                std::apply([&target, method](const auto&... values) { (target.*method)(values...); },
                           *static_cast<const Arguments*>(argument.arguments));
            },
            fits);
    }
    template <class T> void RegisterMethod(std::string_view name, void (T::*method)(int))
    {
        AddOneValueMethod<T>(name, [method](T& target, const MethodArgument& argument) {
            (target.*method)(static_cast<int>(argument.intValue));
        });
    }
    template <class T> void RegisterMethod(std::string_view name, void (T::*method)(float))
    {
        AddOneValueMethod<T>(name, [method](T& target, const MethodArgument& argument) {
            (target.*method)(static_cast<float>(argument.floatValue));
        });
    }
    template <class T> void RegisterMethod(std::string_view name, void (T::*method)(bool))
    {
        AddOneValueMethod<T>(name, [method](T& target, const MethodArgument& argument) {
            (target.*method)(argument.intValue != 0);
        });
    }
    template <class T> void RegisterMethod(std::string_view name, void (T::*method)(const std::string&))
    {
        AddOneValueMethod<T>(name, [method](T& target, const MethodArgument& argument) {
            (target.*method)(argument.stringValue);
        });
    }
    template <class T> void RegisterMethod(std::string_view name, void (T::*method)(Vector2))
    {
        AddOneValueMethod<T>(name, [method](T& target, const MethodArgument& argument) {
            (target.*method)(Vector2(argument.vectorValue.x, argument.vectorValue.y));
        });
    }
    template <class T> void RegisterMethod(std::string_view name, void (T::*method)(const Vector3&))
    {
        AddOneValueMethod<T>(name, [method](T& target, const MethodArgument& argument) {
            (target.*method)(Vector3(argument.vectorValue.x, argument.vectorValue.y, argument.vectorValue.z));
        });
    }
    template <class T, class A>
    requires std::is_base_of_v<Object, A>
    void RegisterMethod(std::string_view name, void (T::*method)(A*))
    {
        AddOneValueMethod<T>(name, [method](T& target, const MethodArgument& argument) {
            (target.*method)(dynamic_cast<A*>(argument.objectValue));
        });
    }

    const ComponentType* FindComponent(std::string_view name) const;
    // The registered name of a component type, or its class name when it has none.
    std::string ComponentName(const ComponentType& type) const;
    AssetFactory FindAsset(std::string_view name) const;
    std::string AssetName(const std::type_info& type) const;

    // True when some registered method of that name accepts the target and can take the argument (it
    // has then been called).
    bool Invoke(Object& target, std::string_view method, const MethodArgument& argument = {}) const;
    bool HasMethod(const Object& target, std::string_view method) const;

private:
    using Invoker = std::function<bool(Object&, const MethodArgument&)>;
    using Accepts = bool (*)(const Object&);
    // Whether a method can take the argument of a call (null: every argument).
    using Fits = bool (*)(const MethodArgument&);

    template <class T, class F> void AddMethod(std::string_view name, F call, Fits fits = nullptr)
    {
        Invoker invoker = [call, fits](Object& target, const MethodArgument& argument) {
            T* typed = dynamic_cast<T*>(&target);
            if (typed == nullptr || (fits != nullptr && !fits(argument))) return false;
            call(*typed, argument);
            return true;
        };
        Accepts accepts = [](const Object& target) { return dynamic_cast<const T*>(&target) != nullptr; };
        AddMethodEntry(name, typeid(T), std::move(invoker), accepts);
    }
    // A method of one parameter: every value but the arguments of an event of several.
    template <class T, class F> void AddOneValueMethod(std::string_view name, F call)
    {
        AddMethod<T>(name, call, [](const MethodArgument& argument) {
            return argument.kind != MethodArgument::Kind::Arguments;
        });
    }

    void AddComponent(std::string_view name, const ComponentType& type);
    void AddAsset(std::string_view name, const std::type_info& type, AssetFactory factory);
    void AddMethodEntry(std::string_view name, const std::type_info& type, Invoker invoker, Accepts accepts);

    struct MethodEntry
    {
        const std::type_info* type;
        Invoker invoker;
        Accepts accepts;
    };
    struct AssetEntry
    {
        const std::type_info* type;
        AssetFactory factory;
    };
    // Looked up by string_view without making a string (calls by name happen during play).
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    template <class V> using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
    NameMap<const ComponentType*> m_components;
    NameMap<AssetEntry> m_assets;
    NameMap<std::vector<MethodEntry>> m_methods;
};

} // namespace engine
