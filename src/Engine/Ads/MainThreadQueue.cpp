#include "Engine/Ads/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace Engine::Ads::MainThreadQueue {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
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
}

int Deliver() {
    std::vector<std::function<void()>> batch;
    {
        Queue& queue = TheQueue();
        std::lock_guard lock(queue.mutex);
        batch.swap(queue.calls);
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
}

} // namespace Engine::Ads::MainThreadQueue
