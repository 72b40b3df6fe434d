#pragma once
// Eased progresses remembered by key: a small table of slot pairs, the latest answer first. The
// tiles' landing bounces ask their curves for the same progresses turn after turn; an answer
// depends on its key alone (the caller's key names the curve and holds the progress's bits), so
// what is remembered never goes stale, and an answer pushed out by another is simply worked out
// again. Pairs, not single slots: two progresses of one motion falling on one slot would push each
// other out every time.
//
// The table starts zeroed: a key of 0 must either never be asked or have the answer 0.

#include <cstdint>
#include <cstring>

template <class Key, int PairBits>
class RememberedEases {
public:
    // The float's bits, the part of a key a progress gives.
    static uint32_t bits_of(float t) {
        uint32_t bits = 0;
        std::memcpy(&bits, &t, sizeof bits);
        return bits;
    }

    // The answer for key (whose progress has the given bits), worked out by ease(t) when it is
    // not remembered.
    template <class Ease>
    float get(Key key, uint32_t bits, float t, Ease&& ease) {
        Entry* pair = pair_of(bits);
        if (pair[0].key == key) return pair[0].value;
        if (pair[1].key == key) return pair[1].value;
        return fill(pair, key, t, ease);
    }

    // The remembered answer for key, if there is one.
    bool find(Key key, uint32_t bits, float& value) const {
        const Entry* pair = pair_of(bits);
        if (pair[0].key != key) {
            ++pair;
            if (pair[0].key != key) return false;
        }
        value = pair[0].value;
        return true;
    }

private:
    struct Entry {
        Key key = 0;
        float value = 0;
    };

    Entry* pair_of(uint32_t bits) { return &entries_[slot(bits)]; }
    const Entry* pair_of(uint32_t bits) const { return &entries_[slot(bits)]; }
    // The first slot of the progress's pair.
    static uint32_t slot(uint32_t bits) { return ((bits * 0x9E3779B1u) >> (32 - PairBits)) << 1; }
    // Out of line, the ease with it: a miss is rare, and its work would cost every frame
    // registers. The new answer goes first and the pair's first moves second, pushing out the
    // older one.
    template <class Ease>
    [[gnu::noinline, gnu::cold]] static float fill(Entry* pair, Key key, float t, Ease& ease) {
        const float value = ease(t);
        pair[1] = pair[0];
        pair[0].key = key;
        pair[0].value = value;
        return value;
    }

    Entry entries_[2u << PairBits];
};
