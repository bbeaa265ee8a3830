/*
 * Checks the labels of the state column against a simulated brick. Programs are recorded into the
 * engine's slots and tasks are started. The widgets are then refreshed before their labels are
 * read again. One test follows a program's name and running state through a change of slot. The
 * other brings the texts to their longest, stacks panel, variables and listing in one narrow
 * column and measures the visible labels there.
 */
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "RecordProgram.h"
#include "sim/Simulation.h"
#include "ui/ProgramListing.h"
#include "ui/StatePanel.h"
#include "ui/VariablesView.h"
#include "world/BuiltInScenes.h"

using namespace vbrick;

namespace {

// As wide as the brick window's state column.
constexpr int kColumnWidth = 340;

// A label's text is shown whole: on one line within its width, or broken at its spaces into as
// many lines as its height holds.
void requireShownWhole(const QLabel* label, const QWidget* column) {
    const QString what =
        label->objectName() + QStringLiteral(" \"") + label->text() + QStringLiteral("\"");
    const QFontMetrics metrics(label->font());
    const int room = label->contentsRect().width();
    // A wrapping label breaks between words, so its longest word must fit the width; without
    // wrapping the whole text is one piece.
    const QStringList pieces = label->wordWrap()
                                   ? label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                   : QStringList{label->text()};
    for (const QString& piece : pieces) {
        QVERIFY2(metrics.horizontalAdvance(piece) <= room,
                 qPrintable(what + QStringLiteral(" is wider than %1 px").arg(room)));
    }
    if (label->wordWrap()) {
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(what + QStringLiteral(" has too few lines")));
    }
    const QRect inColumn(label->mapTo(column, QPoint(0, 0)), label->size());
    QVERIFY2(column->rect().contains(inColumn),
             qPrintable(what + QStringLiteral(" lies outside the column")));
}

// Sets variable 31 to its least value after a moment, so that the view marks the change.
const QString kVariableTask = QStringLiteral(
    "PauseFor 2, 1\n"
    "VariableAssign 31, 2, -32768\n"
    "PauseFor 2, 1000\n");

}  // namespace

class tst_StatePanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void namesTheProgramInTheSelectedSlot();
    void textsFitTheStateColumn_data();
    void textsFitTheStateColumn();

private:
    QString text(const char* name) const;

    // Declared before the panel, so destroyed after it: the panel is built on this simulation's
    // engine.
    std::unique_ptr<Simulation> simulation_;
    std::unique_ptr<StatePanel> panel_;
};

// QtTest runs this before each test function and each data row, so no recorded program or queued
// sound carries over.
void tst_StatePanel::init() {
    simulation_ = std::make_unique<Simulation>(loadBuiltInScene(BuiltInScene::Arena), 7);
    panel_ = std::make_unique<StatePanel>(simulation_->engine());
}

QString tst_StatePanel::text(const char* name) const {
    return panel_->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

void tst_StatePanel::namesTheProgramInTheSelectedSlot() {
    BrickEngine& engine = simulation_->engine();
    // Read before any refresh, so the constructor itself must fill in the label.
    QCOMPARE(text("programName"), QStringLiteral("kein Programm"));
    recordCalls(engine, 3, programText("sheet"));
    // Slot 2 is recorded last, and its program is the one expected until programSlot(3) selects
    // the other.
    recordCalls(engine, 2, QStringLiteral("MotorsOn \"02\""));
    panel_->refresh();
    QCOMPARE(text("programName"), QStringLiteral("eigenes Programm"));
    QCOMPARE(text("programState"), QStringLiteral("steht"));
    engine.programSlot(3);
    QVERIFY(engine.taskRun(0));
    panel_->refresh();
    QCOMPARE(text("selectedSlot"), QStringLiteral("3"));
    QCOMPARE(text("programName"), QStringLiteral("AUF BLATT FAHREN"));
    QCOMPARE(text("programState"), QStringLiteral("läuft (Aufgabe 0)"));
}

void tst_StatePanel::textsFitTheStateColumn_data() {
    QTest::addColumn<QString>("sounds");
    // The queue holds 32 sounds: one plays, 31 wait.
    QTest::newRow("longest tone, queue full")
        << QStringLiteral("SoundTone 20000, 32767\n").repeated(32);
    QTest::newRow("longest preset name, queue full")
        << QStringLiteral("SoundPreset 5\n").repeated(32);
}

// Every text of the state column at its longest, in a column as wide as the window's.
void tst_StatePanel::textsFitTheStateColumn() {
    QFETCH(QString, sounds);
    BrickEngine& engine = simulation_->engine();
    recordCalls(engine, 4, programText("two_sensor_track"));
    // Goes into slot 4 as task 1, beside the program whose name is checked below. Its first pause
    // holds the assignment back until the views exist, so the variable's label can show both
    // -32768 and the earlier 0.
    recordCalls(engine, 4, kVariableTask, 1);
    QVERIFY(engine.taskRun(1));
    actCalls(engine, QStringLiteral("SensorKind 0, 1\n"
                                    "SensorKind 1, 3\n"
                                    "SensorScaling 1, 4, 0\n"
                                    "MotorsBackward \"012\"\n"
                                    "MotorsPower \"012\", 2, 7\n"
                                    "MotorsOn \"012\"\n"
                                    "AuxiliarySetting 2, 4\n") +
                         sounds);

    // The column takes ownership of the three widgets through its layout and deletes them at the
    // end of the test, while the engine still exists.
    QWidget column;
    column.setFixedWidth(kColumnWidth);
    auto* layout = new QVBoxLayout(&column);
    // Default margins would leave the widgets less than the 340 px under test.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new StatePanel(engine);
    auto* variables = new VariablesView(engine);
    auto* listing = new ProgramListing(engine);
    layout->addWidget(panel);
    layout->addWidget(variables);
    // The stretch gives spare height to the listing, so the widgets above it are not pulled taller
    // than they ask for.
    layout->addWidget(listing, 1);
    column.resize(kColumnWidth, 1400);
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));

    panel->setPaused(true);
    panel->setSpeakerMissing();
    simulation_->advance(20);
    panel->refresh();
    variables->refresh();
    listing->refresh();
    // Changed texts change the size hints, and the layout would otherwise follow only with a later
    // event; the labels would be measured at their old sizes.
    layout->activate();
    // These two comparisons make sure the long texts are really in place before anything is
    // measured.
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("programName"))->text(),
             QStringLiteral("AUF SPUR FAHREN (2 Lichtsensoren)"));
    QCOMPARE(variables->findChild<QLabel*>(QStringLiteral("variable31"))->text(),
             QStringLiteral("Variable 31: -32768 (vorher 0)"));
    const QList<QLabel*> labels = column.findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->isVisible()) requireShownWhole(label, &column);
        // A failed QVERIFY2 in the helper returns only from the helper, so the loop has to stop
        // here itself.
        if (QTest::currentTestFailed()) return;
    }
}

QTEST_MAIN(tst_StatePanel)
#include "tst_statepanel.moc"
