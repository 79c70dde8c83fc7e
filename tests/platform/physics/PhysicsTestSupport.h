/*
 * Shared base for the physics tests: a fixture that owns a headless application, helpers that
 * build simple bodies, and a component that records contact events. A test places objects with Box
 * or Ground, attaches a ContactLog where it wants to listen, advances with Steps or with the
 * application's frames, and then reads the log. Physics settings are static and outlive the
 * application, so the fixture resets them around each test.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace hitch::platform::test {

/// A headless application with fresh physics settings, stepping the world by hand or by frames.
class PhysicsTest : public ::testing::Test {
protected:
    // The settings are reset and the loop hooks installed only once the application exists.
    void SetUp() override {
        app_ = std::make_unique<HeadlessApp>();
        Physics::ResetSettings();
        Physics::InstallLoopHooks();
    }
    // The application goes first, then the settings, so that a test's changes, such as zero
    // gravity, are not left for the next one.
    void TearDown() override {
        app_.reset();
        Physics::ResetSettings();
    }
    /// Steps the simulation directly, `n` fixed steps of 1/60 s.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Physics::Simulate(1.0f / 60.0f);
    }
    // Without `dynamic` the box gets no Rigidbody, is a static collider, and `mass` is ignored.
    static GameObject* Box(const std::string& name, Vector3 position, Vector3 size, bool dynamic,
                           float mass = 1) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        if (dynamic) go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }
    // `top` is the height of the surface: the slab is 1 thick, so top = 0 puts its centre at -0.5.
    static GameObject* Ground(float top = 0) { return Box("Ground", {0, top - 0.5f, 0}, {40, 1, 40}, false); }

    std::unique_ptr<HeadlessApp> app_;
};

/// Records every contact callback it receives.
struct ContactLog : Component, CollisionListener {
    struct Entry {
        std::string what;
        Collider* other;
        float relativeSpeed;
        int contacts;
    };
    std::vector<Entry> entries;
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(Collider* other) override { entries.push_back({"TriggerEnter", other, 0, 0}); }
    void OnTriggerStay(Collider* other) override { entries.push_back({"TriggerStay", other, 0, 0}); }
    void OnTriggerExit(Collider* other) override { entries.push_back({"TriggerExit", other, 0, 0}); }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : entries) n += e.what == what;
        return n;
    }
    /// The entries without repeated stays: "CollisionEnter, CollisionStay, CollisionExit".
    std::string Sequence() const {
        std::string s;
        std::string last;
        for (auto& e : entries) {
            if (e.what == last) continue;
            if (!s.empty()) s += ", ";
            s += e.what;
            last = e.what;
        }
        return s;
    }

private:
    // Stores the speed as a magnitude, so both sides of a hit can be compared without regard to
    // direction.
    void Add(const char* what, const Collision& c) {
        entries.push_back({what, c.GetCollider(), c.RelativeVelocity().magnitude(), c.ContactCount()});
    }
};

}  // namespace hitch::platform::test
