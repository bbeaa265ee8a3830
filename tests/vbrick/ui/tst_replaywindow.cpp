// "Journal abspielen…" in the brick window: the replay's window shows the session at the slider's
// moment, says when the replay departs from the journal, keeps the keys the brick window keeps,
// and "Wiedergabe beenden" returns to the live brick, which ran on untouched.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "RecordedSession.h"
#include "sim/Simulation.h"
#include "ui/BrickWindow.h"
#include "ui/ProgramListing.h"
#include "ui/ReplayWindow.h"
#include "ui/Warning.h"
#include "world/BuiltInScenes.h"

using namespace vbrick;

// Lets the enum travel as a column of test data and come back through QFETCH. The macro
// specialises a template of Qt's, so it stands outside any namespace of this file.
Q_DECLARE_METATYPE(vbrick::BuiltInScene)

namespace {
// One seed for the recorded session, the live brick and the replays used for comparison, so that a
// difference between two runs cannot come from their seeds.
constexpr std::uint32_t kSeed = 5;
}

class tst_ReplayWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void timeReadsAsMinutesSecondsAndTenths_data();
    void timeReadsAsMinutesSecondsAndTenths();
    void sliderShowsItsMoment();
    void departureIsToldInALine_data();
    void departureIsToldInALine();
    void keysGoToTheSliderOnlyWithTheFocus();
    void endReturnsToTheLiveBrick();
    void brokenJournalIsRefusedByItsLine();

private:
    void openIn(BuiltInScene scene);
    // Valid only while a replay is open: the brick window returns null once it has ended, and this
    // dereferences it unchecked. Tests call openIn() first.
    ReplayWindow& replayWindow() const { return *window_->replayWindow(); }
    // Finds a widget of the replay window by type and object name. A missing one ends the whole
    // test program through qFatal(), so callers use the result without a null check.
    template <typename T>
    T* child(const QString& name) const {
        T* found = replayWindow().findChild<T*>(name);
        if (!found) qFatal("no child %s", qPrintable(name));
        return found;
    }

    // A new folder for each test, so that the line one test appends to the journal cannot reach
    // the next.
    std::unique_ptr<QTemporaryDir> folder_;
    QString journalPath_;
    std::unique_ptr<Simulation> live_;
    std::unique_ptr<BrickWindow> window_;
    QStringList warnings_;
    // The keys the brick window handed on, one entry for each press, in order.
    QList<int> keysToHost_;
};

void tst_ReplayWindow::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    journalPath_ = folder_->filePath(QStringLiteral("journal.txt"));
    QFile journal(journalPath_);
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.write(pupilSession(kSeed).toUtf8());
    journal.close();
    warnings_.clear();
    keysToHost_.clear();
    // Collects warnings in the list, where a test can count and read them. The callback holds this
    // object, so cleanup() takes it back.
    Warning::redirect([this](const QString& text) { warnings_ << text; });
}

void tst_ReplayWindow::cleanup() {
    Warning::redirect({});
    // The window goes first, because it was built on the live simulation by reference.
    window_.reset();
    live_.reset();
}

// The live brick in a scene, with its window, which opens the journal.
void tst_ReplayWindow::openIn(BuiltInScene scene) {
    live_ = std::make_unique<Simulation>(loadBuiltInScene(scene), kSeed);
    window_ = std::make_unique<BrickWindow>(*live_);
    // Set on the brick window alone, yet keys left unused in the replay window must arrive here
    // too. A key click sends a press and a release; only the press is noted, so one click gives
    // one entry.
    window_->passUnusedKeysTo([this](QKeyEvent& key) {
        if (key.type() == QEvent::KeyPress) keysToHost_ << key.key();
    });
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(window_->openJournal(journalPath_));
    QVERIFY(window_->replayWindow());
    QVERIFY(QTest::qWaitForWindowExposed(&replayWindow()));
}

void tst_ReplayWindow::timeReadsAsMinutesSecondsAndTenths_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0LL << "0:00,0";
    // 42'599 ms are 42.599 s; rounding would give 42,6, cutting gives 42,5.
    QTest::newRow("tenths cut, not rounded") << 42'599LL << "0:42,5";
    QTest::newRow("ten minutes") << 600'000LL << "10:00,0";
    // Minutes do not roll over into hours: 3'723'400 ms are 62 minutes and 3.4 s.
    QTest::newRow("past an hour") << 3'723'400LL << "62:03,4";
}

void tst_ReplayWindow::timeReadsAsMinutesSecondsAndTenths() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(replayTimeText(ms), text);
}

void tst_ReplayWindow::sliderShowsItsMoment() {
    openIn(BuiltInScene::Arena);
    const JournalSession session = loadJournal(journalPath_).front();
    auto* slider = child<QSlider>(QStringLiteral("replaySlider"));
    // The slider counts in milliseconds of the session, so its values can be compared directly
    // with momentMs().
    QCOMPARE(slider->maximum(), static_cast<int>(session.endMs()));
    QCOMPARE(replayWindow().momentMs(), 0);
    QVERIFY(replayWindow().windowTitle().contains(QStringLiteral("journal.txt")));

    // Forward into the second start, back into the first, forward again.
    for (const int ms : {4200, 1200, 3050}) {
        slider->setValue(ms);
        QCOMPARE(replayWindow().momentMs(), ms);
        // The yardstick: a new replay that goes from the start to the moment in one go. The
        // window's replay has been moved back and forth and must still end up with the same pose
        // and path.
        SessionReplay straight(session, loadBuiltInScene(BuiltInScene::Arena), kSeed);
        straight.seek(ms);
        // The window hands out its replay as const, while reaching the simulation takes a
        // non-const one. It is only read here.
        auto& shown = const_cast<SessionReplay&>(replayWindow().replay());
        QCOMPARE(shown.simulation().world().pose(), straight.simulation().world().pose());
        QCOMPARE(shown.simulation().world().path(), straight.simulation().world().path());
        // The listing the window shows highlights the step a straight run is at.
        ProgramListing expected(straight.simulation().engine());
        expected.refresh();
        // Without this, two listings that highlight nothing would both give -1 and the comparison
        // below would pass while proving nothing.
        QVERIFY(expected.highlightedRow() >= 0);
        const auto listings = replayWindow().findChildren<ProgramListing*>();
        // Exactly one, even after going back: a listing left over from an earlier moment would be
        // found here as well.
        QCOMPARE(listings.size(), 1);
        QCOMPARE(listings.front()->highlightedRow(), expected.highlightedRow());
        QCOMPARE(child<QLabel>(QStringLiteral("replayTime"))->text(),
                 replayTimeText(ms) + QStringLiteral(" von ") + replayTimeText(session.endMs()));
    }
    // The vehicle drove at power 1 in both starts: not far, but it drove.
    QVERIFY(replayWindow().replay().written().size() > 10);
}

void tst_ReplayWindow::departureIsToldInALine_data() {
    QTest::addColumn<BuiltInScene>("scene");
    QTest::addColumn<bool>("departs");
    QTest::newRow("the session's scene") << BuiltInScene::Arena << false;
    QTest::newRow("another scene") << BuiltInScene::WhiteSheet << true;
}

void tst_ReplayWindow::departureIsToldInALine() {
    QFETCH(BuiltInScene, scene);
    QFETCH(bool, departs);
    openIn(scene);
    // Far beyond the 100 ms at which the other scene departs, so the line must name the moment of
    // the departure and not the slider's.
    child<QSlider>(QStringLiteral("replaySlider"))->setValue(9000);
    auto* line = child<QLabel>(QStringLiteral("departureLine"));
    // A widget is visible only if its window is too, which openIn() has waited for.
    QCOMPARE(line->isVisible(), departs);
    if (departs) {
        QVERIFY2(line->text().startsWith(QStringLiteral("Bei Bausteinzeit 100 ms weicht")),
                 qPrintable(line->text()));
    }
}

void tst_ReplayWindow::keysGoToTheSliderOnlyWithTheFocus() {
    openIn(BuiltInScene::Arena);
    auto* slider = child<QSlider>(QStringLiteral("replaySlider"));
    // Keys are sent to the window and not to a widget, so that Qt passes them to whichever widget
    // has the focus. Sent to the slider directly, they would reach it without the focus and the
    // test would show nothing.
    QWindow* system = replayWindow().windowHandle();
    replayWindow().activateWindow();
    // Focus counts only in the active window, so the keys have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&replayWindow()));

    slider->setValue(2000);
    child<QPushButton>(QStringLiteral("playButton"))->setFocus();
    // With the focus on the button the slider stays at 2000, and the key goes on to the brick
    // window's host.
    QTest::keyClick(system, Qt::Key_Right);
    QCOMPARE(replayWindow().momentMs(), 2000);
    QCOMPARE(keysToHost_, QList<int>{Qt::Key_Right});

    slider->setFocus();
    // One arrow key is a step of 100 ms: 2000 becomes 2100, and two steps to the left then give
    // 1900.
    QTest::keyClick(system, Qt::Key_Right);
    QCOMPARE(replayWindow().momentMs(), 2100);
    QTest::keyClick(system, Qt::Key_Left);
    QTest::keyClick(system, Qt::Key_Left);
    QCOMPARE(replayWindow().momentMs(), 1900);
    // Still the single key from before: those the slider used were not passed on.
    QCOMPARE(keysToHost_, QList<int>{Qt::Key_Right});

    // Space plays and pauses on the slider; on a button it presses the button.
    QTest::keyClick(system, Qt::Key_Space);
    QVERIFY(replayWindow().playing());
    QTest::keyClick(system, Qt::Key_Space);
    QVERIFY(!replayWindow().playing());
    child<QPushButton>(QStringLiteral("playButton"))->setFocus();
    QTest::keyClick(system, Qt::Key_Space);
    QVERIFY(replayWindow().playing());
    // Playing began at 1900 or later, so a moment beyond that shows that the replay is under way.
    QVERIFY(QTest::qWaitFor([&] { return replayWindow().momentMs() > 1900; }));
    // Played to the end, it stops there; the slider's End key jumps there too.
    QVERIFY(QTest::qWaitFor([&] { return !replayWindow().playing(); }, 10'000));
    // The wait above allows 10 s in place of Qt's default of 5 s, since the rest of the session
    // has to play through before playing() turns false.
    QCOMPARE(replayWindow().momentMs(), replayWindow().replay().endMs());
    slider->setFocus();
    QTest::keyClick(system, Qt::Key_Home);
    QCOMPARE(replayWindow().momentMs(), 0);
    QTest::keyClick(system, Qt::Key_End);
    QCOMPARE(replayWindow().momentMs(), replayWindow().replay().endMs());
}

void tst_ReplayWindow::endReturnsToTheLiveBrick() {
    openIn(BuiltInScene::Arena);
    // Gives the live brick a state of its own, at 500 ms and with its motors on, so that a replay
    // working on the live simulation would show in its clock or its pose.
    live_->engine().act(Op::MotorsOn, "02", {});
    live_->advance(500);
    const Pose livePose = live_->world().pose();
    child<QSlider>(QStringLiteral("replaySlider"))->setValue(6000);
    // The replay ran six seconds of its own brick; the live one stays where it was.
    QCOMPARE(live_->nowMs(), 500);
    QCOMPARE(live_->world().pose(), livePose);

    QTest::mouseClick(child<QPushButton>(QStringLiteral("endReplay")), Qt::LeftButton);
    // The replay window need not be gone by the time the click returns, so its end is waited for.
    QVERIFY(QTest::qWaitFor([&] { return !window_->replayWindow(); }));
    QVERIFY(window_->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // It opens again, at the start.
    QVERIFY(window_->openJournal(journalPath_));
    // The slider stood at 6000 when the replay ended; a newly opened one does not take that over.
    QCOMPARE(window_->replayWindow()->momentMs(), 0);
}

void tst_ReplayWindow::brokenJournalIsRefusedByItsLine() {
    openIn(BuiltInScene::Arena);
    ReplayWindow* open = window_->replayWindow();
    // A moment other than the start, so that a replay opened anew or reset by the refused journal
    // would be noticed.
    open->showMoment(3000);
    QFile journal(journalPath_);
    // Append puts the bad line after the session, and ReadWrite allows the whole file to be read
    // back through the same handle.
    QVERIFY(journal.open(QIODevice::ReadWrite | QIODevice::Append));
    journal.write("9100 pose 1.0 kaputt\n");
    journal.seek(0);
    // Lines are counted from 1 and the bad one comes last with its own line break, so the number
    // of line breaks is its line number.
    const int broken = static_cast<int>(journal.readAll().count('\n'));
    journal.close();

    QVERIFY(!window_->openJournal(journalPath_));
    QCOMPARE(warnings_.size(), 1);
    QVERIFY2(
        warnings_.front().startsWith(QStringLiteral("%1, Zeile %2: eine Lage steht im Journal als")
                                         .arg(journalPath_)
                                         .arg(broken)),
        qPrintable(warnings_.front()));
    // The replay already open stays as it was.
    QCOMPARE(window_->replayWindow(), open);
    // The same window object at the same moment: the journal has to be refused before anything of
    // the open replay is replaced.
    QCOMPARE(open->momentMs(), 3000);
}

QTEST_MAIN(tst_ReplayWindow)
#include "tst_replaywindow.moc"
