// The stability page's controls and the strip chart on it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "core/stability/stability_figures_text.h"
#include "gui/controls/axis_ticks.h"
#include "gui/controls/readout_spin_box.h"
#include "gui/controls/stability_page.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"

namespace varden {
namespace {

// The page area kept free for the strip chart, in page coordinates; StripChartTest also sizes its
// chart to it.
const QRect kChartPlace(50, 15, 280, 130);

QImage Render(StripChartWidget& chart) {
    // render paints the widget into the image offscreen, so the chart never has to be shown.
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    chart.render(&image);
    return image;
}

// The series is drawn in a strong blue; the grid, frame and labels are greys.
bool IsSeries(QRgb pixel) {
    // Greys have equal red and blue, so no grid, frame or label pixel passes this test.
    return qBlue(pixel) > qRed(pixel) + 60;
}

// True when the series crosses the pixel column of x near the height of y.
bool SeriesNear(const QImage& image, const StripChartWidget& chart, double x, double y, double xMin,
                double xMax, double yMin, double yMax) {
    const QRect plot = chart.PlotRect();
    // x maps linearly across the plot width and is clamped to the last column, so x equal to xMax
    // stays inside. For example, x 5 on 0..10 lands at left plus half the width.
    const int column =
        plot.left() +
        std::min(static_cast<int>((x - xMin) / (xMax - xMin) * plot.width()), plot.width() - 1);
    // y maps with yMax on the top row and yMin on the bottom row, over height − 1 rows.
    const int row = plot.top() +
                    static_cast<int>(std::lround((yMax - y) / (yMax - yMin) * (plot.height() - 1)));
    // Five rows around the target allow for line thickness and rounding.
    for (int dy = -2; dy <= 2; ++dy) {
        if (IsSeries(image.pixel(column, row + dy))) {
            return true;
        }
    }
    return false;
}

class StripChartTest : public ::testing::Test {
  protected:
    StripChartTest() {
        chart.resize(kChartPlace.size());
        // The axis ranges here are ±10 on y and 0..10 on x; a test that needs other ranges sets
        // them itself.
        chart.SetYAxisRange(-10.0, 10.0);
        chart.SetXAxisRange(0.0, 10.0);
    }
    void Add(double x, double y) {
        // AddXValue appends a point, and index -1 then sets channel 0 on that last point.
        chart.AddXValue(x);
        chart.SetYValue(0, -1, y);
    }
    StripChartWidget chart;
};

TEST_F(StripChartTest, PointsArePlottedWhereTheyBelong) {
    // Fixed keeps y at ±10 instead of following the record, so the pixel mapping below holds.
    chart.FixedAxisAction()->setChecked(true);
    EXPECT_EQ(chart.AddXValue(0.0), 0);
    chart.SetYValue(0, -1, 0.0);
    Add(5.0, 5.0);
    // AddXValue returns the new point's index, so the third point is index 2.
    EXPECT_EQ(chart.AddXValue(10.0), 2);
    chart.SetYValue(0, 2, -5.0);
    const QImage image = Render(chart);
    EXPECT_TRUE(SeriesNear(image, chart, 5.0, 5.0, 0, 10, -10, 10));
    EXPECT_TRUE(SeriesNear(image, chart, 10.0, -5.0, 0, 10, -10, 10));
    // The line from (5, 5) to (10, −5) crosses the column of x 5 only near y 5.
    EXPECT_FALSE(SeriesNear(image, chart, 5.0, -5.0, 0, 10, -10, 10));

    chart.ClearData();
    EXPECT_EQ(chart.PointCount(), 0);
    // After ClearData, point indices start again at 0.
    EXPECT_EQ(chart.AddXValue(1.0), 0);
}

// Points appended one by one (each folded into its pixel column) must draw exactly what a
// rebuild from the whole record draws, also after an older point changes.
TEST_F(StripChartTest, AppendingDrawsTheSameAsRebuildingFromTheRecord) {
    chart.SetXAxisRange(0.0, 60.0);
    Render(chart);  // columns built while empty: what follows is appended
    // fresh is not rendered until the end, and its x range is set only after every point is in, so
    // it draws from the whole record at once.
    StripChartWidget fresh;
    fresh.resize(kChartPlace.size());
    fresh.SetYAxisRange(-10.0, 10.0);
    for (int i = 0; i < 5000; ++i) {
        const double x = i * 0.012;
        const double y = 8.0 * std::sin(i * 0.01) + (i % 13) * 0.15;
        Add(x, y);
        fresh.AddXValue(x);
        // fresh holds 9.5 at point 10 from the start; chart gets 9.5 there only after the loop, so
        // the images match only if that change is drawn.
        fresh.SetYValue(0, -1, i == 10 ? 9.5 : y);
        // Rendering every 1000 points makes chart append into its built columns in between.
        if (i % 1000 == 0) {
            Render(chart);
        }
    }
    chart.SetYValue(0, 10, 9.5);
    fresh.SetXAxisRange(0.0, 60.0);
    EXPECT_EQ(Render(chart), Render(fresh));
    EXPECT_EQ(chart.PointCount(), 5000);
}

// The deviation axis follows the record in steps that read well, symmetric about 0, so a
// source regulating to ±0.05 % fills the plot; the fixed ±10 % is a context-menu entry away.
TEST_F(StripChartTest, TheDeviationAxisFollowsTheRecordUnlessFixed) {
    // Each pair is the largest deviation and the expected half range: the smallest of 0.1, 0.2,
    // 0.5, 1, 2, 5, 10 or 20 that covers it. For example, 0.11 gives 0.2, −0.3 gives 0.5, 0.1
    // stays 0.1, and 0 still gets 0.1.
    const std::pair<double, double> cases[] = {
        {0.0, 0.1}, {0.04, 0.1}, {-0.05, 0.1}, {0.1, 0.1},   {0.11, 0.2},  {-0.3, 0.5},
        {0.7, 1.0}, {1.5, 2.0},  {4.9, 5.0},   {-9.0, 10.0}, {12.0, 20.0},
    };
    for (auto [largest, halfRange] : cases) {
        SCOPED_TRACE(largest);
        chart.ClearData();
        Add(1.0, largest / 2);
        Add(2.0, largest);
        EXPECT_DOUBLE_EQ(chart.ShownYMax(), halfRange);
        EXPECT_DOUBLE_EQ(chart.ShownYMin(), -halfRange);
    }
    chart.ClearData();
    Add(1.0, 0.05);
    const QImage image = Render(chart);
    // At half range 0.1, a point at 0.05 is drawn a quarter of the plot height above the middle.
    EXPECT_TRUE(SeriesNear(image, chart, 1.0, 0.05, 0, 10, -0.1, 0.1));

    ASSERT_TRUE(chart.actions().contains(chart.FixedAxisAction()));
    // Triggering the action checks it, and the axis jumps to the fixed ±10.
    chart.FixedAxisAction()->trigger();
    EXPECT_DOUBLE_EQ(chart.ShownYMax(), 10.0);
    EXPECT_DOUBLE_EQ(chart.ShownYMin(), -10.0);
}

TEST_F(StripChartTest, ArgumentsThatNameNoPointChangeNothing) {
    // Each later call names no existing point or channel, or passes a NaN or infinite limit, and
    // none may change the drawing.
    chart.SetYValue(0, -1, 3.0);  // no point yet
    Add(2.0, 1.0);
    const QImage before = Render(chart);
    chart.SetYValue(1, -1, 8.0);  // only channel 0 exists
    chart.SetYValue(0, 1, 8.0);   // past the last point
    chart.SetYValue(0, -2, 8.0);
    chart.SetXAxisRange(0.0, std::nan(""));
    chart.SetYAxisRange(-INFINITY, 10.0);
    EXPECT_EQ(Render(chart), before);
}

TEST_F(StripChartTest, AnEmptyXRangeStillDrawsItsPoints) {
    // SeriesNear is given 0..1 because 0..0 would divide by zero there; the point at x 0 falls in
    // the first column.
    chart.SetXAxisRange(0.0, 0.0);  // a record at 0 minutes
    Add(0.0, 2.0);
    EXPECT_TRUE(
        SeriesNear(Render(chart), chart, 0.0, 2.0, 0, 1, chart.ShownYMin(), chart.ShownYMax()));
}

TEST_F(StripChartTest, DoubleClickEnterAndTheContextMenuAskForARemark) {
    QSignalSpy spy(&chart, &StripChartWidget::AnnotationRequested);
    // The chart must be shown for the mouse and key events to reach it.
    chart.show();
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, chart.rect().center());
    chart.setFocus();
    QTest::keyClick(&chart, Qt::Key_Return);
    // With this policy the widget's own actions make up its context menu, so the remark entry must
    // be among them.
    EXPECT_EQ(chart.contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_TRUE(chart.actions().contains(chart.AddRemarkAction()));
    EXPECT_EQ(chart.AddRemarkAction()->text(), "Add Remark...");
    chart.AddRemarkAction()->trigger();
    // One request each from the double-click, Return and the action.
    EXPECT_EQ(spy.count(), 3);
}

TEST(AxisTicksTest, TicksFallOnNiceStepsWithTheDecimalsTheyNeed) {
    struct Case {
        double min;
        double max;
        int maxTicks;
        QStringList labels;
    };
    // ±10 in at most 6 ticks steps by 5, and 0..1 steps by 0.2 with one decimal on every label,
    // including "0.0". 0..1440 gets only three ticks at step 500, and an empty or NaN range gives
    // no ticks.
    const Case cases[] = {
        {-10, 10, 6, {"-10", "-5", "0", "5", "10"}},
        {0, 1, 6, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {0, 1440, 6, {"0", "500", "1000"}},
        {-0.3, 0.3, 4, {"-0.2", "0.0", "0.2"}},
        {0, 0, 6, {}},
        {0, NAN, 6, {}},
    };
    for (const Case& c : cases) {
        QStringList labels;
        for (const AxisTick& tick : AxisTicks(c.min, c.max, c.maxTicks)) {
            labels << tick.label;
        }
        EXPECT_EQ(labels, c.labels) << c.min << ".." << c.max;
    }
}

class StabilityPageTest : public ::testing::Test {
  protected:
    StabilityPageTest() {
        tab.setGeometry(0, 0, 354, 190);
        tab.show();
        // Waiting until the window is exposed lets the focus and visibility checks below work on a
        // real window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tab));
        tab.SelectPage(TabPage::Stability);
    }
    TabPanelWidget tab;
};

TEST_F(StabilityPageTest, CommandsRaiseTheirActionsWhileEnabled) {
    StabilityPage& page = tab.Stability();
    EXPECT_TRUE(page.StartButton()->isEnabled());
    EXPECT_FALSE(page.PauseButton()->isEnabled());
    EXPECT_FALSE(page.StopButton()->isEnabled());
    tab.EnableStabilityStart(0);
    tab.EnableStabilityPause(1);
    tab.EnableStabilityStop(1);
    EXPECT_FALSE(page.StartButton()->isEnabled());

    QSignalSpy spy(&tab, &TabPanelWidget::EventRaised);
    // The disabled Start emits nothing, so only three events reach the spy.
    QTest::mouseClick(page.StartButton(), Qt::LeftButton);  // disabled: nothing
    QTest::mouseClick(page.PauseButton(), Qt::LeftButton);
    QTest::mouseClick(page.StopButton(), Qt::LeftButton);
    tab.EnableStabilityStart(1);
    QTest::mouseClick(page.StartButton(), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 3);
    // The event carries code 2 with 1 for Pause, 2 for Stop and 0 for Start.
    EXPECT_EQ(spy[0], (QList<QVariant>{2, 1u, 0u, 0u}));
    EXPECT_EQ(spy[1], (QList<QVariant>{2, 2u, 0u, 0u}));
    EXPECT_EQ(spy[2], (QList<QVariant>{2, 0u, 0u, 0u}));
}

TEST_F(StabilityPageTest, TheSamplingIntervalIsEnteredInSeconds) {
    EXPECT_EQ(tab.GetSampleIntervalSeconds(), 10);
    ReadoutSpinBox* interval = tab.Stability().Interval();
    QSignalSpy spy(&tab, &TabPanelWidget::EventRaised);
    interval->setFocus();
    interval->selectAll();
    QTest::keyClicks(interval, "30");
    QTest::keyClick(interval, Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    // Return emits code 4 with the interval in seconds.
    EXPECT_EQ(spy[0], (QList<QVariant>{4, 30u, 0u, 0u}));
    EXPECT_EQ(tab.GetSampleIntervalSeconds(), 30);

    // An interval of 0 would make every step a first sample; the entry does not take it.
    interval->selectAll();
    QTest::keyClicks(interval, "0");
    QTest::keyClick(interval, Qt::Key_Return);
    EXPECT_EQ(tab.GetSampleIntervalSeconds(), 30);
    // No event from this test ever carries 0 as its argument.
    for (const QList<QVariant>& event : spy) {
        EXPECT_NE(event[1].toUInt(), 0u);
    }
}

// What measures the recording: a way that cannot measure is greyed with its reason; the short
// term preset chooses the power meter, samples in every tick ("tick") and stops after a minute.
TEST_F(StabilityPageTest, TheSetUpGreysWhatCannotMeasureAndItsPresetsSetEverything) {
    StabilityPage& page = tab.Stability();
    MeasurementChoice choice;
    choice.selected = MeasuredBy::Monitor;
    choice.meterUnavailable = "no power meter is connected";
    tab.ShowMeasurementChoice(choice);
    EXPECT_FALSE(page.ByMeter()->isEnabled());
    // The reason the meter cannot measure is appended to the option's own text.
    EXPECT_TRUE(page.ByMeter()->text().endsWith("no power meter is connected"));
    EXPECT_TRUE(page.ByMonitor()->isChecked());
    EXPECT_FALSE(page.ShortTerm()->isEnabled());  // every tick is the meter's alone
    EXPECT_EQ(page.Interval()->minimum(), 1);

    // The controller answers a choice by showing it; here the test does.
    QSignalSpy spy(&tab, &TabPanelWidget::EventRaised);
    // Stands in for the controller: a choice of 1 is shown back as the meter selected, with the
    // texts under which the monitor option is greyed below.
    QObject::connect(&tab, &TabPanelWidget::EventRaised, &tab, [&](int event, quint32 arg) {
        if (event == kMeasuredByChosen) {
            tab.ShowMeasurementChoice(MeasurementChoice{
                arg == 1 ? MeasuredBy::Meter : MeasuredBy::Monitor, "no lamp", ""});
        }
    });
    // Starting from a choice that greys nothing enables the short-term preset.
    tab.ShowMeasurementChoice(MeasurementChoice{MeasuredBy::Monitor, "", ""});
    page.ShortTerm()->trigger();
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0], (QList<QVariant>{kMeasuredByChosen, 1u, 0u, 0u}));
    // The preset sends interval 0 for "tick", a value the typed entry refuses.
    EXPECT_EQ(spy[1], (QList<QVariant>{kSampleIntervalChanged, 0u, 0u, 0u}));
    EXPECT_EQ(spy[2], (QList<QVariant>{kStopAfterChanged, 60u, 0u, 0u}));
    EXPECT_EQ(page.Interval()->text(), "tick");
    EXPECT_TRUE(page.StopAfter(60)->isChecked());
    EXPECT_FALSE(page.ByMonitor()->isEnabled());

    page.LongTerm()->trigger();
    // The long-term preset sets 30 s and a stop after 7200 s.
    EXPECT_EQ(tab.GetSampleIntervalSeconds(), 30);
    EXPECT_TRUE(page.StopAfter(7200)->isChecked());
}

TEST_F(StabilityPageTest, StartTakesTheIntervalTypedButNotYetEntered) {
    ReadoutSpinBox* interval = tab.Stability().Interval();
    interval->setFocus();
    interval->selectAll();
    QTest::keyClicks(interval, "45");
    // The typed but unconfirmed text is already what the getter reports; the field shows it with
    // an " s" unit.
    EXPECT_EQ(tab.GetSampleIntervalSeconds(), 45);
    EXPECT_EQ(interval->text(), "45 s");
}

// Scrolling past the field must not change a running recording's interval.
TEST_F(StabilityPageTest, TheWheelChangesTheIntervalOnlyWhenTheFieldHasTheFocus) {
    ReadoutSpinBox* interval = tab.Stability().Interval();
    QSignalSpy spy(&tab, &TabPanelWidget::EventRaised);
    auto scrollUp = [interval] {
        // One notch upward, 120 angle units, is sent straight to the field.
        const QPointF at = interval->rect().center();
        QWheelEvent wheel(at, interval->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(interval, &wheel);
    };
    tab.Stability().StartButton()->setFocus();
    scrollUp();
    // Without focus the wheel neither changes the interval nor takes the focus, and it raises no
    // event.
    EXPECT_EQ(tab.GetSampleIntervalSeconds(), 10);
    EXPECT_FALSE(interval->hasFocus());
    EXPECT_EQ(spy.count(), 0);

    interval->setFocus();
    scrollUp();
    // With focus, one notch adds 1 s.
    EXPECT_EQ(tab.GetSampleIntervalSeconds(), 11);
}

TEST_F(StabilityPageTest, TheControlsLeaveTheChartsPlaceFree) {
    QWidget* page = tab.StabilityPage();
    // Only direct children are checked, since those are the controls laid out on the page itself.
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_FALSE(child->geometry().intersects(kChartPlace))
            << child->accessibleName().toStdString();
        EXPECT_TRUE(page->rect().contains(child->geometry()))
            << child->accessibleName().toStdString();
    }
    EXPECT_TRUE(page->rect().contains(kChartPlace));
}

TEST_F(StabilityPageTest, TheFiguresShowWholeUnderTheChart) {
    // Wide figures: a long record, a large swing and a steep drift.
    StabilityFigures figures;
    figures.Add(10, 0.0);
    // The record spans 999,999 − 10 = 999,989 s, shown as 277:46:29. The last minute holds the
    // last two points, 999,999 − 999,990 = 9 s, shown as 0:00:09.
    figures.Add(999'990, -55.68);
    figures.Add(999'999, 88.8);
    tab.ShowStabilityFigures(StabilityFiguresText(figures));

    const QLabel* shown = tab.findChild<QLabel*>(QStringLiteral("recordFigures"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    // The label's top must be at or below the chart area's bottom edge.
    EXPECT_GE(shown->y(), kChartPlace.bottom());
    const QStringList lines = shown->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Record 3 in 277:46:29  S ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1 min 2 in 0:00:09  S ")));
    const QFontMetrics metrics(shown->font());
    for (const QString& line : lines) {
        // Each line must fit the label's width, and both lines its height, so nothing is clipped.
        EXPECT_LE(metrics.horizontalAdvance(line), shown->contentsRect().width())
            << line.toStdString();
    }
    EXPECT_LE(2 * metrics.height(), shown->contentsRect().height());

    // An empty string empties the label.
    tab.ShowStabilityFigures("");
    EXPECT_TRUE(shown->text().isEmpty());
}

}  // namespace
}  // namespace varden
