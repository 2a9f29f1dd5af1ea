#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "store/measurement_store.h"

namespace varden {

// Writes to the measurement store on a thread of its own, so that a tick only queues what it
// took: a commit waits for the disk to confirm the journal, which takes longer than a tick may.
// What is queued while a batch is written goes into the next batch, one transaction each.
class StoreWriter {
  public:
    using Job = std::function<bool(MeasurementStore&)>;

    // Takes an opened store; it is used only by the writer's thread from here on.
    explicit StoreWriter(std::unique_ptr<MeasurementStore> store);
    // Writes what is queued, then ends the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues a write; returns at once.
    void Post(Job job);
    // Runs `job` on the writer's thread after what is queued and waits for it (starting a run,
    // whose id the caller needs).
    std::optional<int64_t> BeginRun(const RunInfo& info);
    // Waits until everything queued so far is written.
    void Flush();
    // False once a write failed; Problem() then says why. A failure is reported once here and
    // the writes that follow are still tried.
    bool Healthy() const;
    std::string Problem() const;

  private:
    void Loop();

    std::unique_ptr<MeasurementStore> store_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<Job> queue_;
    uint64_t queued_ = 0;
    uint64_t done_ = 0;
    bool stopping_ = false;
    std::string problem_;
    std::thread thread_;
};

}  // namespace varden
