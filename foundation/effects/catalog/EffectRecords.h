#pragma once

#include "foundation/serialization/Record.h"

#include <memory>
#include <optional>
#include <string>

// The records of the effects file (assets/Effects.json): each entry names its sound and, for
// the bigger moments, a burst of particles. Plain data.
namespace Common::Effects::Catalog {

// The sound of an effect: a clip of the sounds folder at a volume.
class EffectSoundRecord {
public:
    std::optional<std::string> clip;
    float volume = 1.0f;
    bool useApplicationSettings = true;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<EffectSoundRecord>(Field("clip", &EffectSoundRecord::clip),
                                          Field("volume", &EffectSoundRecord::volume),
                                          Field("useApplicationSettings", &EffectSoundRecord::useApplicationSettings));
    }
};

// Particles emitted together at a moment of the burst's play.
class EffectBurstRecord {
public:
    double time = 0;
    int count = 0;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<EffectBurstRecord>(Field("time", &EffectBurstRecord::time),
                                          Field("count", &EffectBurstRecord::count));
    }
};

// A colour ("#rrggbbaa") at a fraction of a particle's life.
class EffectColorKeyRecord {
public:
    float time = 0;
    std::optional<std::string> color;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<EffectColorKeyRecord>(Field("time", &EffectColorKeyRecord::time),
                                             Field("color", &EffectColorKeyRecord::color));
    }
};

// A particle system: the play's length, each particle's life, how they leave and fall.
class EffectParticlesRecord {
public:
    double duration = 1;
    double startLifetime = 1;
    float speedMin = 200;
    float speedMax = 400;
    float sizeMin = 10;
    float sizeMax = 20;
    float direction = 90;
    float spread = 360;
    float radius = 0;
    float gravity = 0;
    int seed = 1;
    Common::Serialization::List<std::shared_ptr<EffectBurstRecord>> bursts;
    Common::Serialization::List<std::shared_ptr<EffectColorKeyRecord>> colorOverLifetime;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        using R = EffectParticlesRecord;
        return Members<R>(Field("duration", &R::duration), Field("startLifetime", &R::startLifetime),
                          Field("speedMin", &R::speedMin), Field("speedMax", &R::speedMax),
                          Field("sizeMin", &R::sizeMin), Field("sizeMax", &R::sizeMax),
                          Field("direction", &R::direction), Field("spread", &R::spread), Field("radius", &R::radius),
                          Field("gravity", &R::gravity), Field("seed", &R::seed), Field("bursts", &R::bursts),
                          Field("colorOverLifetime", &R::colorOverLifetime));
    }
};

// One effect: its id, the instances made up front, its sound and its optional burst.
class EffectEntryRecord {
public:
    std::optional<std::string> id;
    int preCreation = 1;
    std::shared_ptr<EffectSoundRecord> sound;
    std::shared_ptr<EffectParticlesRecord> burst;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<EffectEntryRecord>(Field("id", &EffectEntryRecord::id),
                                          Field("preCreation", &EffectEntryRecord::preCreation),
                                          Field("sound", &EffectEntryRecord::sound),
                                          Field("burst", &EffectEntryRecord::burst));
    }
};

// The whole file.
class EffectsRecord {
public:
    Common::Serialization::List<std::shared_ptr<EffectEntryRecord>> effects;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<EffectsRecord>(Field("effects", &EffectsRecord::effects));
    }
};

}  // namespace Common::Effects::Catalog
