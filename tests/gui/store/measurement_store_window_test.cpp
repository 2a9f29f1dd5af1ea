// "Measurement Store...": the runs as the store holds them, and nothing deleted without the
// operator's word.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <functional>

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

// Acts on the next modal dialog of type `Dialog` once it is shown.
template <typename Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> answer) {
    QTimer::singleShot(10, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            AnswerNextDialog<Dialog>(answer);  // not shown yet
            return;
        }
        answer(*dialog);
    });
}

// Export completes the name as the other saves do, and "older than 0 days" is taken as typed
// (every closed run), not silently put back to the field's default.
TEST(MeasurementStoreWindowTest, ExportAddsCsvAndZeroDaysIsTakenAsTyped) {
    StoreFiles files;
    {
        MeasurementStore store;
        ASSERT_TRUE(store.Open(files.path, files.clock));
        const int64_t run = store.BeginRun(StabilityRun(1363269600)).value_or(0);
        store.AppendSample(run, 0, SampleAt(1), TakenAt(1));
        store.SetState(run, RunState::Closed);
    }
    files.clock.now = 1363269600 + 3600;
    MeasurementStoreWindow window(files.path, files.clock);
    EXPECT_TRUE(window.Summary().text().endsWith(QStringLiteral(", 1 run")))
        << window.Summary().text().toStdString();

    const std::string chosen = files.temp / "Run";
    window.Runs().setCurrentCell(0, 0);
    AnswerNextDialog<QFileDialog>([&chosen](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(chosen));
        static_cast<QDialog&>(dialog).accept();
    });
    window.ExportSelected();
    EXPECT_TRUE(std::filesystem::exists(files.temp / "run.csv"));

    QString asked;
    AnswerNextDialog<QInputDialog>([&asked](QInputDialog& dialog) {
        auto* field = dialog.findChild<QSpinBox*>();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("0"));
        AnswerNextMessage(QMessageBox::No, asked);
        dialog.accept();
    });
    window.DeleteOlderThan();
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Delete 1 run started before")))
        << asked.toStdString();
}

}  // namespace
}  // namespace varden::testing
