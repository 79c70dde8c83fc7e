#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace hitch::platform {
class EntityService;
class EventService;
class ProcedureBase;
class ProcedureMachine;
class ResourceService;
class SceneService;
}  // namespace hitch::platform

namespace hitch {

/// The game's door to the application framework, an object of the start scene. It makes
/// the framework active when the engine creates it; at its first frame it looks up the
/// framework's services and keeps them in static properties, and starts the procedure
/// machine at the entrance procedure it was handed. Destroying it shuts the framework down.
class Framework final : public platform::Component {
public:
    /// The procedure the machine starts at; the game's main hands it over before the first
    /// frame, as the procedures live in a layer above this one.
    void SetEntranceProcedure(std::unique_ptr<platform::ProcedureBase> entrance);

    static Framework* Current();
    static platform::EventService* EventService();
    static platform::ResourceService* ResourceService();
    static platform::EntityService* EntityService();
    static platform::SceneService* SceneService();
    static platform::ProcedureMachine* ProcedureMachine();
    /// Set when the application quits.
    static bool IsApplicationQuitting();
    /// True while the Framework object exists.
    static bool IsFrameworkActive();

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    std::unique_ptr<platform::ProcedureBase> entrance_;
};

}  // namespace hitch
