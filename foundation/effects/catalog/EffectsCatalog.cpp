/*
 * Turns the JSON effects file into templates and a scene object that plays them. CreateSystem
 * calls Load, which reads the text and passes it to Read; Read makes one EffectData per entry,
 * with a prefab from Template. The prefab's builder runs later, for each instance, and hangs a
 * sound and a burst child under a composite. A missing or unreadable file gives an empty list and
 * a warning, so the system still exists but has nothing to play.
 */
#include "foundation/effects/catalog/EffectsCatalog.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "foundation/effects/CompositeEffect.h"
#include "foundation/effects/EffectsSystem.h"
#include "foundation/effects/ParticleSystemEffect.h"
#include "foundation/effects/SoundEffect.h"
#include "foundation/serialization/JsonSerializer.h"
#include "platform/files/Resources.h"

namespace Common::Effects::Catalog {
namespace {

// Gives white both for a missing colour and for text that FromHex rejects, so one bad key doesn't
// cost the whole effect.
engine::Color ColorOf(const std::optional<std::string>& text) {
    if (!text) return engine::Color::White();
    return engine::Color::FromHex(*text).value_or(engine::Color::White());
}

void SetUpParticles(engine::ParticleSystem& system, const EffectParticlesRecord& r) {
    system.duration = r.duration;
    system.startLifetime = r.startLifetime;
    system.startSpeed = {r.speedMin, r.speedMax};
    system.startSize = {r.sizeMin, r.sizeMax};
    system.direction = r.direction;
    system.spread = r.spread;
    system.radius = r.radius;
    system.gravity = {0.0f, r.gravity};
    // A negative seed wraps around: -1 becomes 4294967295.
    system.seed = static_cast<std::uint32_t>(r.seed);
    // The list itself and each entry in it may be null; null entries are left out and the others
    // keep their order.
    if (r.bursts)
        for (const auto& b : *r.bursts)
            if (b) system.bursts.push_back({b->time, b->count});
    if (r.colorOverLifetime)
        for (const auto& k : *r.colorOverLifetime)
            if (k) system.colorOverLifetime.push_back({k->time, ColorOf(k->color)});
}

}  // namespace

engine::Prefab EffectsCatalog::Template(const EffectEntryRecord& entry) {
    std::string id = entry.id.value_or("");
    auto sound = entry.sound;
    auto burst = entry.burst;
    // The builder captures the shared pointers by value, which keeps the records alive after the
    // file record is gone. An entry with neither sound nor burst still gets a composite, with a
    // duration of 0.
    return engine::Prefab{"Effect " + id, [sound, burst](engine::GameObject& root) {
        root.Transform().sizeDelta = {10.0f, 10.0f};
        auto* composite = root.AddComponent<CompositeEffect>();
        if (sound) {
            auto* object = engine::GameObject::Create("Sound", &root);
            auto* source = object->AddComponent<engine::AudioSource>();
            if (sound->clip) source->SetClip(engine::AudioClips::Get(*sound->clip));
            // SoundEffect takes the source's volume at its creation as the level to return to, so
            // the volume must be set by then.
            source->SetVolume(sound->volume);
            auto* effect = object->AddComponent<SoundEffect>();
            effect->audioSource = source;
            effect->useApplicationSettings = sound->useApplicationSettings;
            // The composite works out its duration from this list when it is created, so a child
            // added after that would not be counted.
            composite->effects.emplace_back(effect);
        }
        if (burst) {
            auto* object = engine::GameObject::Create("Burst", &root);
            object->Transform().sizeDelta = {10.0f, 10.0f};
            auto* particles = object->AddComponent<engine::ParticleSystem>();
            SetUpParticles(*particles, *burst);
            auto* effect = object->AddComponent<ParticleSystemEffect>();
            effect->effect = particles;
            composite->effects.emplace_back(effect);
        }
    }};
}

std::vector<EffectData> EffectsCatalog::Read(const std::string& json) {
    std::vector<EffectData> out;
    std::shared_ptr<EffectsRecord> file;
    try {
        file = Serialization::JsonSerializer::Deserialize<std::shared_ptr<EffectsRecord>>(json);
    } catch (const Serialization::JsonException& e) {
        engine::Log::Warning(engine::Format("The effects can't be read; none play ({0})", e.what()));
        return out;
    }
    if (!file || !file->effects) return out;
    for (const auto& entry : *file->effects) {
        if (!entry) continue;
        EffectData data;
        // A missing id becomes an empty one, which EffectsSystem skips with a warning; the entry
        // is kept here.
        data.Id = entry->id.value_or("");
        data.PreCreation = entry->preCreation;
        data.Effect = Template(*entry);
        out.push_back(std::move(data));
    }
    return out;
}

std::vector<EffectData> EffectsCatalog::Load() {
    auto text = platform::Resources::LoadText(RESOURCE);
    if (!text) {
        engine::Log::Warning("The effects file is missing; no effect plays");
        return {};
    }
    return Read(*text);
}

engine::GameObject* EffectsCatalog::CreateSystem(engine::GameObject* parent) {
    // The entries go in before the component is created, which happens once the object is
    // active outside a scene build.
    auto* object = engine::GameObject::Create("EffectsSystem", parent);
    // Plays without a place happen at the system's pivot: the middle of the parent, of the
    // screen for a root.
    object->Transform().Place({0.5f, 0.5f}, {0.0f, 0.0f});
    // Puts back the state the object had instead of forcing it active, so one that was created
    // inactive stays inactive.
    bool wasActive = object->ActiveSelf();
    object->SetActive(false);
    object->AddComponent<EffectsSystem>()->effects = Load();
    object->SetActive(wasActive);
    return object;
}

}  // namespace Common::Effects::Catalog
