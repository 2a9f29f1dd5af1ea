#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/platform/clock.h"
#include "facility/facility_settings.h"

namespace varden {

// Sends the store's finished runs to the facility database on a thread of its own, never the
// user interface's: at start, whenever Kick() says a run ended, and every `retrySeconds` while
// runs wait (after an outage the next try sends them). The store is opened by the thread
// itself, a connection of its own beside the panel's.
class FacilitySync {
  public:
    struct Report {
        int64_t waiting = 0;
        // Why the last try failed (server down, newer schema...), empty after a good one.
        std::string problem;
    };
    // Called on the sync thread after each try; a user interface hands it to its own thread.
    using Listener = std::function<void(const Report&)>;

    FacilitySync(std::string storePath, FacilitySettings settings, Clock& clock, Listener listener,
                 int retrySeconds = 30);
    // Ends the thread after the push under way (a batch at most is thrown away, sent again later).
    ~FacilitySync();
    FacilitySync(const FacilitySync&) = delete;
    FacilitySync& operator=(const FacilitySync&) = delete;

    // Tries now (a run has ended).
    void Kick();

  private:
    void Loop();

    const std::string storePath_;
    const FacilitySettings settings_;
    Clock& clock_;
    const Listener listener_;
    const int retrySeconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool kicked_ = true;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace varden
