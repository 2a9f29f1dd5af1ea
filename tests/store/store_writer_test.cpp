/*
 * Checks StoreWriter, which takes an opened MeasurementStore and applies posted functions to it.
 * Posts run in order, and Flush waits for what was posted. Destroying the writer writes whatever
 * is still pending. A failed post leaves the writer unhealthy, with the store's reason.
 */
#include "store/store_writer.h"

#include <gtest/gtest.h>

#include "store/store_fixture.h"

namespace varden::testing {
namespace {

// What is posted is written in order, in batches, and is all there once flushed or once the
// writer is gone.
TEST(StoreWriter, WritesWhatIsPostedInOrder) {
    StoreFiles files;
    auto store = std::make_unique<MeasurementStore>();
    ASSERT_TRUE(store->Open(files.path, files.clock));
    int64_t run = 0;
    {
        // The store is moved into the writer, so later access goes through writer calls; BeginRun
        // hands back the run id at once for the posts to use.
        StoreWriter writer(std::move(store));
        run = *writer.BeginRun(StabilityRun());
        for (uint32_t i = 0; i < 3000; ++i) {
            writer.Post([run, i](MeasurementStore& s) {
                return s.AppendSample(run, i, SampleAt(i), TakenAt(i));
            });
        }
        writer.Flush();
        EXPECT_TRUE(writer.Healthy());
        // Refused: the index is stored already.
        writer.Post(
            [run](MeasurementStore& s) { return s.AppendSample(run, 0, SampleAt(0), TakenAt(0)); });
        writer.Post([run](MeasurementStore& s) {
            return s.AppendSample(run, 3000, SampleAt(3000), TakenAt(3000));
        });
    }
    MeasurementStore reader;
    ASSERT_TRUE(reader.Open(files.path, files.clock));
    StabilityRecord record;
    ASSERT_TRUE(reader.ReadStability(run, record));
    ASSERT_EQ(record.samples.Count(), 3001u);
    for (uint32_t i = 0; i < 3001; ++i) {
        ASSERT_EQ(record.samples[i].deviation, SampleAt(i).deviation) << i;
    }
}

// The first post of index 0 succeeds and the second breaks the unique index; SQLite's message
// becomes the writer's problem.
TEST(StoreWriter, ReportsAFailedWriteOnce) {
    StoreFiles files;
    auto store = std::make_unique<MeasurementStore>();
    ASSERT_TRUE(store->Open(files.path, files.clock));
    StoreWriter writer(std::move(store));
    const int64_t run = *writer.BeginRun(StabilityRun());
    for (int i = 0; i < 2; ++i) {
        writer.Post(
            [run](MeasurementStore& s) { return s.AppendSample(run, 0, SampleAt(0), TakenAt(0)); });
        writer.Flush();
    }
    EXPECT_FALSE(writer.Healthy());
    EXPECT_NE(writer.Problem().find("UNIQUE constraint failed"), std::string::npos)
        << writer.Problem();
}

}  // namespace
}  // namespace varden::testing
