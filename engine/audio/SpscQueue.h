// A fixed-size queue between exactly one producing thread and one consuming thread, without
// locks or allocation: the game thread hands mixer commands to the audio thread through it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace encore {

template <class T, std::size_t Capacity>
class SpscQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

public:
    /// Producer: false (nothing queued) when the queue is full.
    bool Push(const T& item) {
        const std::size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail - _head.load(std::memory_order_acquire) == Capacity) return false;
        _items[tail & (Capacity - 1)] = item;
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }
    /// Consumer: false when the queue is empty.
    bool Pop(T& item) {
        const std::size_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) return false;
        item = _items[head & (Capacity - 1)];
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> _items{};
    alignas(64) std::atomic<std::size_t> _head{0};
    alignas(64) std::atomic<std::size_t> _tail{0};
};

} // namespace encore
