#pragma once

#include "foundation/serialization/EnumNames.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <climits>
#include <cstddef>
#include <iterator>
#include <memory>
#include <random>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Common::Extensions {

// A seedable pseudo-random generator with the two draws the helpers below use. Not thread-safe.
class PseudoRandom {
public:
    explicit PseudoRandom(std::uint64_t seed) : engine(seed) {}
    // Seeded from the clock.
    PseudoRandom() : PseudoRandom(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}
    // A whole number in [min, max); min when the range is empty.
    int Next(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine);
    }
    // A fraction in [0, 1).
    double NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }

private:
    std::mt19937_64 engine;
};

// An array whose element type is known only at run time (the form enumeration values come in).
class UntypedArray {
public:
    virtual ~UntypedArray() = default;
    virtual const std::type_info& ElementType() const = 0;
    virtual std::size_t Length() const = 0;
};

template <typename T>
class TypedArray final : public UntypedArray {
public:
    explicit TypedArray(std::vector<T> items = {}) : items(std::move(items)) {}
    const std::type_info& ElementType() const override { return typeid(T); }
    std::size_t Length() const override { return items.size(); }
    std::vector<T> items;
};

// The values of a named enumeration, in declaration order, as an array of unknown element type.
template <Common::Serialization::NamedEnum E>
std::shared_ptr<UntypedArray> EnumValues() {
    auto array = std::make_shared<TypedArray<E>>();
    for (const auto& entry : Common::Serialization::EnumTable<E>()) array->items.push_back(entry.value);
    return array;
}

// Sequence helpers over anything iterable, read in its own order. Main thread for the overloads
// that use the engine's random numbers; the rest are pure.
class CollectionExtensions {
public:
    // The position of the first element equal to `element` (== of the element type; identity for
    // shared pointers), -1 when there is none.
    template <std::ranges::input_range R, typename T>
    static int IndexOf(const R& sequence, const T& element) {
        int index = 0;
        for (const auto& e : sequence) {
            if (e == element) return index;
            ++index;
        }
        return -1;
    }

    // The element after `item`; after the last, the first; when `item` is absent, the first.
    // The sequence must not be empty.
    template <std::ranges::forward_range R, typename T>
    static auto NextOf(const R& sequence, const T& item) {
        auto begin = std::ranges::begin(sequence), end = std::ranges::end(sequence);
        if (begin == end) throw std::invalid_argument("NextOf needs a non-empty sequence");
        for (auto it = begin; it != end; ++it)
            if (*it == item) {
                auto next = std::next(it);
                return next == end ? *begin : *next;
            }
        return *begin;
    }

    // The element before `item`; before the first, the last; when `item` is absent, the last.
    // The sequence must not be empty.
    template <std::ranges::forward_range R, typename T>
    static auto PrevOf(const R& sequence, const T& item) {
        auto begin = std::ranges::begin(sequence), end = std::ranges::end(sequence);
        if (begin == end) throw std::invalid_argument("PrevOf needs a non-empty sequence");
        auto previous = begin;
        auto last = begin;
        bool first = true;
        for (auto it = begin; it != end; ++it) {
            if (*it == item) return first ? LastOf(sequence) : *previous;
            previous = it;
            last = it;
            first = false;
        }
        return *last;
    }

    // A uniformly chosen element (the engine's random whole number in [0, count)). Not empty.
    template <std::ranges::forward_range R>
    static auto Random(const R& sequence) {
        int count = Count(sequence);
        if (count == 0) throw std::invalid_argument("Random needs a non-empty sequence");
        return *std::next(std::ranges::begin(sequence), engine::Random::Range(0, count));
    }

    // The same with the given generator: index = random.Next(0, count).
    template <std::ranges::forward_range R, typename G>
        requires requires(G g) { g.Next(0, 1); }
    static auto Random(const R& sequence, G& random) {
        int count = Count(sequence);
        if (count == 0) throw std::invalid_argument("Random needs a non-empty sequence");
        return *std::next(std::ranges::begin(sequence), random.Next(0, count));
    }

    // Weighted choice with r the engine's random fraction in [0, 1]; the default value when no
    // element is chosen (an empty sequence).
    template <std::ranges::forward_range R, typename W>
        requires std::is_invocable_v<W&, const std::ranges::range_value_t<R>&>
    static auto Random(const R& sequence, W weight) {
        return Weighted(sequence, weight, engine::Random::Value());
    }

    // Weighted choice with r = random.NextDouble() as a float.
    template <std::ranges::forward_range R, typename W, typename G>
        requires requires(G g) { g.NextDouble(); }
    static auto Random(const R& sequence, W weight, G& random) {
        return Weighted(sequence, weight, static_cast<float>(random.NextDouble()));
    }

    // The weighted choice for a given draw `r`: the first element whose running weight reaches
    // r times the total.
    template <std::ranges::forward_range R, typename W>
    static std::ranges::range_value_t<R> Weighted(const R& sequence, W weight, float r) {
        float total = Sum(sequence, weight);
        float running = 0.0f;
        for (const auto& e : sequence) {
            running += static_cast<float>(weight(e));
            if (r * total <= running) return e;
        }
        return std::ranges::range_value_t<R>{};
    }

    // A random permutation produced lazily (Fisher-Yates, each choice yielded at once). Each
    // read copies the source again and draws fresh numbers from the same generator. A source
    // passed as a temporary is kept by the sequence; a named one is read where it lives (so
    // changes to it before a read show in that read) and must outlive the sequence, as must a
    // generator passed in.
    template <typename T, typename G>
    class Shuffled {
    public:
        class iterator {
        public:
            using value_type = T;
            using difference_type = std::ptrdiff_t;
            iterator() = default;
            iterator(std::shared_ptr<std::vector<T>> buffer, G* random) : buffer(std::move(buffer)), random(random) { Draw(); }
            const T& operator*() const { return current; }
            iterator& operator++() {
                ++i;
                Draw();
                return *this;
            }
            void operator++(int) { ++*this; }
            bool operator==(std::default_sentinel_t) const { return !buffer || i >= buffer->size(); }

        private:
            void Draw() {
                if (!buffer || i >= buffer->size()) return;
                auto& b = *buffer;
                std::size_t j = static_cast<std::size_t>(random->Next(static_cast<int>(i), static_cast<int>(b.size())));
                current = b[j];
                b[j] = b[i];
            }
            std::shared_ptr<std::vector<T>> buffer;
            G* random = nullptr;
            std::size_t i = 0;
            T current{};
        };

        Shuffled(std::function<std::vector<T>()> source, std::shared_ptr<G> random)
            : source(std::move(source)), random(std::move(random)) {}
        iterator begin() const { return iterator(std::make_shared<std::vector<T>>(source()), random.get()); }
        std::default_sentinel_t end() const { return {}; }

    private:
        std::function<std::vector<T>()> source;
        std::shared_ptr<G> random;
    };

    // Shuffle with the given generator (kept by reference: it must outlive the sequence).
    template <std::ranges::forward_range R, typename G>
    static auto Shuffle(R&& sequence, G& random) {
        using T = std::ranges::range_value_t<R>;
        return Shuffled<T, G>(CopyOnRead<T>(std::forward<R>(sequence)), std::shared_ptr<G>(std::shared_ptr<G>(), &random));
    }

    // Shuffle with a new generator seeded from the clock (owned by the returned sequence).
    template <std::ranges::forward_range R>
    static auto Shuffle(R&& sequence) {
        using T = std::ranges::range_value_t<R>;
        return Shuffled<T, PseudoRandom>(CopyOnRead<T>(std::forward<R>(sequence)), std::make_shared<PseudoRandom>());
    }

    // 0 plus getter(e) for every element, in order.
    template <std::ranges::input_range R, typename F>
    static float Sum(const R& sequence, F getter) {
        float total = 0.0f;
        for (const auto& e : sequence) total += static_cast<float>(getter(e));
        return total;
    }

    // The largest getter(e); the smallest int for an empty sequence.
    template <std::ranges::input_range R, typename F>
    static int Max(const R& sequence, F getter) {
        int best = INT_MIN;
        for (const auto& e : sequence) best = std::max(best, static_cast<int>(getter(e)));
        return best;
    }

    // The same array seen as an array of T (no copy); null for null. Any other element type is
    // refused with std::bad_cast (an invalid cast).
    template <typename T>
    static std::shared_ptr<TypedArray<T>> ToArray(const std::shared_ptr<UntypedArray>& array) {
        if (!array) return nullptr;
        auto typed = std::dynamic_pointer_cast<TypedArray<T>>(array);
        if (!typed) throw std::bad_cast();
        return typed;
    }

private:
    // What a read of a shuffled sequence starts from: a copy of the source taken at that moment.
    // A temporary source is moved into the sequence first, so it cannot end before the reads.
    template <typename T, typename R>
    static std::function<std::vector<T>()> CopyOnRead(R&& sequence) {
        if constexpr (std::is_lvalue_reference_v<R>) {
            return [&sequence] { return std::vector<T>(std::ranges::begin(sequence), std::ranges::end(sequence)); };
        } else {
            auto kept = std::make_shared<std::remove_cvref_t<R>>(std::move(sequence));
            return [kept] { return std::vector<T>(std::ranges::begin(*kept), std::ranges::end(*kept)); };
        }
    }

    template <typename R>
    static int Count(const R& sequence) {
        return static_cast<int>(std::ranges::distance(std::ranges::begin(sequence), std::ranges::end(sequence)));
    }
    template <typename R>
    static auto LastOf(const R& sequence) {
        auto it = std::ranges::begin(sequence), last = it;
        for (; it != std::ranges::end(sequence); ++it) last = it;
        return *last;
    }
};

}  // namespace Common::Extensions
