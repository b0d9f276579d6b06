#pragma once

#include <map>

// A dictionary from T1 to inner dictionaries from T2 to T3 (it is itself such a dictionary).
// Reading an absent first key through operator[] adds an empty inner dictionary, so reading never
// fails. Not thread-safe.
template <typename T1, typename T2, typename T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
public:
    using std::map<T1, std::map<T2, T3>>::map;

    // Whether an inner dictionary exists for key1 and holds key2.
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto it = this->find(key1);
        return it != this->end() && it->second.count(key2) > 0;
    }
};
