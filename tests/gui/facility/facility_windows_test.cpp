#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "facility/fading_lamp.h"
#include "gui/facility/facility_database_dialog.h"
#include "gui/facility/facility_history_window.h"
#include "store/store_fixture.h"

namespace varden::testing {
namespace {

constexpr int64_t kStart = 1767225600;  // 2026-01-01
// How long a window may take to read the store on its thread before the test gives up: only a
// guard against a hang, as a busy machine under the sanitizers takes many times the usual.
constexpr int kReadLimitMs = 120000;

// Twenty weeks of a fading lamp read from the local store alone (no facility database set):
// its history warns at every setting; a later capture marked as the baseline (kept in the
// store) takes the warnings away; a second microscope's steady lamp has its own history.
TEST(FacilityHistoryWindow, ShowsAFadingLampsWarningsAndTakesAMarkedBaseline) {
    StoreFiles files;
    {
        MeasurementStore store;
        ASSERT_TRUE(store.Open(files.path, files.clock));
        WriteFadingLamp(store, "scope-1", kStart, 140);
        WriteFadingLamp(store, "scope-2", kStart, 3);
    }
    FacilityHistoryWindow window;
    QSignalSpy loaded(&window, &FacilityHistoryWindow::Loaded);
    window.Load(files.path, FacilitySettings{"", "here"}, files.clock);
    ASSERT_TRUE(loaded.wait(kReadLimitMs));
    window.show();
    EXPECT_EQ(window.Note(), "This computer's runs (no facility database is set).");
    ASSERT_EQ(window.GroupCount(), 2);
    auto* groups = window.findChildren<QComboBox*>()[0];
    EXPECT_EQ(groups->itemText(0), "scope-1, lamp OV-scope-1, 488 nm (5 warnings)");
    // 19 weeks at 1 % a week: 17.4 % less at each of the four lit settings.
    const QStringList warnings = window.Warnings();
    ASSERT_EQ(warnings.size(), 5);
    EXPECT_TRUE(
        warnings[3].startsWith("Power at filter set 488, magnification 20, setting 100 "
                               "fell 17.4 % below the baseline of 2026-01-01"))
        << warnings[3].toStdString();
    EXPECT_TRUE(warnings[4].startsWith("Stability factor ")) << warnings[4].toStdString();

    auto* baseline = window.findChildren<QComboBox*>()[1];
    ASSERT_EQ(baseline->count(), 20);
    QSignalSpy kept(&window, &FacilityHistoryWindow::BaselineKept);
    baseline->setCurrentIndex(18);
    Q_EMIT baseline->activated(18);
    EXPECT_EQ(window.Warnings().size(), 1);
    ASSERT_TRUE(kept.wait(kReadLimitMs));
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    EXPECT_EQ(store.BaselineMarks().size(), 1u);

    window.ChooseGroup(1);
    EXPECT_TRUE(window.Warnings().empty());
}

// The dialog starts from the settings, names the microscope after the host when none is set,
// and gives back what was typed without surrounding blanks.
TEST(FacilityDatabaseDialog, EditsTheConnectionAndTheMicroscope) {
    FacilityDatabaseDialog dialog(FacilitySettings{"service=facility", ""});
    EXPECT_EQ(dialog.ConnectionField()->text(), "service=facility");
    EXPECT_EQ(dialog.MicroscopeField()->text().toStdString(), MicroscopeName(""));
    dialog.ConnectionField()->setText("  host=db.example dbname=facility sslmode=verify-full ");
    dialog.MicroscopeField()->setText(" scope-3 ");
    const FacilitySettings settings = dialog.Settings();
    EXPECT_EQ(settings.connection, "host=db.example dbname=facility sslmode=verify-full");
    EXPECT_EQ(settings.microscope, "scope-3");
}

}  // namespace
}  // namespace varden::testing
