/*
 * Runs queued store jobs on one thread. Post appends under the mutex, and the loop takes the whole
 * queue as one batch, runs it inside a single transaction and adds its size to done_. Flush waits
 * until done_ reaches the queued_ count it read on entry.
 */
#include "store/store_writer.h"

namespace varden {

StoreWriter::StoreWriter(std::unique_ptr<MeasurementStore> store)
    : store_(std::move(store)), thread_([this] { Loop(); }) {}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWriter::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        ++queued_;
    }
    wake_.notify_one();
}

std::optional<int64_t> StoreWriter::BeginRun(const RunInfo& info) {
    std::optional<int64_t> id;
    // Capturing id by reference holds because Flush returns only after this job ran.
    Post([&id, info](MeasurementStore& store) {
        id = store.BeginRun(info);
        return id.has_value();
    });
    Flush();
    return id;
}

void StoreWriter::Flush() {
    std::unique_lock lock(mutex_);
    const uint64_t target = queued_;
    written_.wait(lock, [&] { return done_ >= target; });
}

bool StoreWriter::Healthy() const {
    std::lock_guard lock(mutex_);
    return problem_.empty();
}

std::string StoreWriter::Problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

void StoreWriter::Loop() {
    std::vector<Job> batch;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;  // stopping, and everything is written
            }
            batch.swap(queue_);
        }
        bool ok = store_->Begin();
        for (Job& job : batch) {
            // The job runs before ok is read, so a failure never skips the jobs after it.
            ok = job(*store_) && ok;
        }
        ok = store_->Commit() && ok;
        {
            std::lock_guard lock(mutex_);
            if (!ok && problem_.empty()) {
                problem_ = store_->Problem();
            }
            done_ += batch.size();
        }
        batch.clear();
        written_.notify_all();
    }
}

}  // namespace varden
