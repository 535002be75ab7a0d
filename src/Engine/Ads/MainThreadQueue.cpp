#include "Engine/Ads/MainThreadQueue.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Engine::Ads::MainThreadQueue {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
    // How many calls wait, kept with them under the lock, so that a delivery with nothing to
    // deliver (most frames) need not take the lock.
    std::atomic<std::size_t> waiting{0};
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

} // namespace

void Post(std::function<void()> call) {
    if (!call) return;
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.calls.push_back(std::move(call));
    queue.waiting.store(queue.calls.size(), std::memory_order_release);
}

int Deliver() {
    Queue& queue = TheQueue();
    if (queue.waiting.load(std::memory_order_acquire) == 0) return 0;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queue.mutex);
        batch.swap(queue.calls);
        queue.waiting.store(0, std::memory_order_relaxed);
    }
    // Run outside the lock: a call may post again.
    for (auto& call : batch) call();
    return static_cast<int>(batch.size());
}

std::size_t Pending() {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    return queue.calls.size();
}

void Clear() {
    std::vector<std::function<void()>> dropped;
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    dropped.swap(queue.calls);
    queue.waiting.store(0, std::memory_order_relaxed);
}

} // namespace Engine::Ads::MainThreadQueue
