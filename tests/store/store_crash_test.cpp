// A process killed while it appends: what it committed before is whole, at most the sample
// being written is missing, and nothing is held twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "core/platform/system_clock.h"
#include "store/store_fixture.h"

namespace varden::testing {
namespace {

// The child: appends samples one commit each and tells the parent the index of every sample
// committed, until it is killed.
[[noreturn]] void AppendUntilKilled(const std::string& path, int report) {
    SystemClock clock;
    MeasurementStore store;
    if (!store.Open(path, clock)) {
        _exit(2);
    }
    const std::optional<int64_t> run = store.BeginRun(StabilityRun());
    for (uint32_t i = 0; run && i < 1000000; ++i) {
        if (!store.AppendSample(*run, i, SampleAt(i), TakenAt(i)) ||
            write(report, &i, sizeof i) != sizeof i) {
            _exit(3);
        }
    }
    _exit(4);
}

TEST(MeasurementStoreCrash, AKillMidAppendLosesAtMostTheSampleBeingWritten) {
    // VARDEN_TEST_SEED replays the kill moments of an earlier run.
    const char* given = std::getenv("VARDEN_TEST_SEED");
    const unsigned seed = given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                                           : std::random_device{}();
    std::printf("seed %u (VARDEN_TEST_SEED)\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int trial = 0; trial < 8; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        StoreFiles files;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            AppendUntilKilled(files.path, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // Let the child get going, then kill it at a random moment.
        uint32_t index = 0;
        int64_t committed = -1;
        ASSERT_EQ(read(pipeEnds[0], &index, sizeof index), static_cast<ssize_t>(sizeof index));
        committed = index;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(1000, 150000)(random)));
        kill(child, SIGKILL);
        while (read(pipeEnds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) {
            committed = index;
        }
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

        MeasurementStore store;
        ASSERT_TRUE(store.Open(files.path, files.clock)) << store.Problem();
        EXPECT_TRUE(store.MovedAsideTo().empty());
        const std::vector<StoredRun> runs = store.UnexportedRuns();
        ASSERT_EQ(runs.size(), 1u);
        StabilityRecord record;
        ASSERT_TRUE(store.ReadStability(runs[0].id, record));
        const uint32_t count = record.samples.Count();
        EXPECT_GE(count, committed + 1) << "a committed sample was lost";
        EXPECT_LE(count, committed + 2);
        for (uint32_t i = 0; i < count; ++i) {
            const StabilitySample expected = SampleAt(i);
            ASSERT_EQ(record.samples[i].seconds, expected.seconds) << i;
            ASSERT_EQ(record.samples[i].deviation, expected.deviation) << i;
            ASSERT_EQ(record.sampleTimes.TakenAt(i, expected.seconds), TakenAt(i)) << i;
        }
    }
}

}  // namespace
}  // namespace varden::testing
