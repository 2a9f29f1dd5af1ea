// "Measurement Store...": the runs as the store holds them, and nothing deleted without the
// operator's word.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>

#include "gui/message_answers.h"
#include "gui/store/measurement_store_window.h"
#include "store/store_fixture.h"

namespace varden::testing {
namespace {

TEST(MeasurementStoreWindowTest, DeletesOnlyWhatTheOperatorConfirmsAndNeverAnOpenRun) {
    StoreFiles files;
    int64_t closed = 0;
    {
        MeasurementStore store;
        ASSERT_TRUE(store.Open(files.path, files.clock));
        closed = store.BeginRun(StabilityRun(1363269600)).value_or(0);
        for (uint32_t i = 0; i < 3; ++i) {
            store.AppendSample(closed, i, SampleAt(i + 1), TakenAt(i + 1));
        }
        store.SetState(closed, RunState::Closed);
        store.BeginRun(StabilityRun(1363269600 + 3600));  // newer, still open
    }
    MeasurementStoreWindow window(files.path, files.clock);
    EXPECT_NE(window.Summary().text().indexOf(QString::fromStdString(files.path)), -1);
    ASSERT_EQ(window.Runs().rowCount(), 2);
    // Newest first: the open run, then the closed one with its three samples.
    EXPECT_EQ(window.Runs().item(0, 4)->text(), "not closed");
    EXPECT_EQ(window.Runs().item(1, 3)->text(), "3");

    QString told;
    window.Runs().setCurrentCell(0, 0);
    AnswerNextMessage(QMessageBox::Ok, told);
    window.DeleteSelected();
    EXPECT_NE(told.indexOf("cannot be deleted"), -1) << told.toStdString();
    EXPECT_EQ(window.Runs().rowCount(), 2);

    QString asked;
    window.Runs().setCurrentCell(1, 0);
    AnswerNextMessage(QMessageBox::No, asked);
    window.DeleteSelected();
    EXPECT_NE(asked.indexOf("never exported"), -1) << asked.toStdString();
    EXPECT_EQ(window.Runs().rowCount(), 2);

    window.Runs().setCurrentCell(1, 0);
    AnswerNextMessage(QMessageBox::Yes, asked);
    window.DeleteSelected();
    EXPECT_EQ(window.Runs().rowCount(), 1);
    MeasurementStore store;
    store.Open(files.path, files.clock);
    EXPECT_FALSE(store.Run(closed).has_value());
}

}  // namespace
}  // namespace varden::testing
