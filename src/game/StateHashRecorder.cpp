/*
 * Writes a hash of the simulation to a file at a fixed frame interval, so that two runs can be
 * compared line by line. Configure opens the file and must come first, since without one
 * LateUpdate does nothing. LateUpdate calls CurrentHash, which folds clock, physics, progress and
 * level state into one value, and OnDestroy closes the file.
 */
#include "game/StateHashRecorder.h"

#include <cinttypes>
#include <cstring>
#include <stdexcept>
#include <typeinfo>

#include "data/GameDataSystem.h"
#include "flow/GameProcedure.h"
#include "flow/LevelCarSystem.h"
#include "flow/LevelTimerSystem.h"
#include "flow/ProcedureNodeBase.h"
#include "platform/core/Fnv1a.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarHealth.h"

namespace hitch {

using namespace platform;

// A bad interval is refused before the old file is closed, so a running recording carries on; zero
// would also break the modulo in LateUpdate. A failed open leaves no file, and recording stops.
void StateHashRecorder::Configure(const std::string& path, int interval, bool trace) {
    if (interval <= 0) throw std::invalid_argument("the state hash interval must be positive");
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) throw std::runtime_error(path + ": cannot write the state hashes: " + std::strerror(errno));
    path_ = path;
    interval_ = interval;
    trace_ = trace;
}

void StateHashRecorder::OnDestroy() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

// FNV-1a depends on order, so values must go in the same sequence in runs to be compared. Systems
// that don't exist are skipped, and the hash then covers fewer values.
uint64_t StateHashRecorder::CurrentHash(std::string* trace) {
    Fnv1a hash;
    hash.Trace(trace);
    hash.Label("clock");
    const TimeState& ts = TimeState::Get();
    hash.Add(ts.frameCount);
    hash.Add(ts.time);
    hash.Add(ts.unscaledTime);
    hash.Add(ts.fixedTime);
    hash.Add(ts.timeScale);
    hash.Label("bodies");
    Physics::HashState(hash);
    hash.Label("progress");
    if (const GameDataSystem* data = GameDataSystem::Current()) {
        hash.Add(data->Level());
        hash.Add(data->VirtualLevel());
        hash.Add(data->Coin());
        hash.Add(data->SumRewardCoin());
        hash.Add(data->StartGameTimes());
    }
    if (const LevelCarSystem* cars = LevelCarSystem::Current())
        if (const CarEntity* car = cars->CarEntity())
            if (const CarHealth* health = car->GetComponent<CarHealth>(CarHealth::ClassId())) {
                hash.Label("hearts");
                hash.Add(health->Hp());
                hash.Add(health->CanGetCollisionDamageTimer());
            }
    if (const LevelTimerSystem* timer = LevelTimerSystem::Current()) {
        hash.Label("timer");
        hash.Add(timer->RacingSeconds());
        hash.Add(timer->RealRacingSeconds());
    }
    if (ProcedureNodeBase* node = GameProcedure::RunningNode()) {
        // This is the node's dynamic class name; its spelling depends on the compiler, so hashes
        // compare only between builds that spell it alike.
        const char* name = typeid(*node).name();
        hash.Label("node");
        hash.AddBytes(name, std::strlen(name));
    }
    return hash.Value();
}

void StateHashRecorder::LateUpdate() {
    if (!file_) return;
    const int frame = Time::FrameCount();
    // With an interval of 60, frames 0, 60 and 120 are written; 61 leaves remainder 1 and is
    // skipped.
    if (frame % interval_ != 0) return;
    if (trace_) {
        text_.clear();
        const uint64_t value = CurrentHash(&text_);
        std::fprintf(file_, "frame %d %016" PRIx64 "%s\n", frame, value, text_.c_str());
    } else {
        std::fprintf(file_, "%d %016" PRIx64 "\n", frame, CurrentHash());
    }
    std::fflush(file_);  // a killed run keeps what it hashed
}

}  // namespace hitch
