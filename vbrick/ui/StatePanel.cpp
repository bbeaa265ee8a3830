/*
 * Builds the panel's widgets once, in the constructor, and from then on only rewrites their
 * contents from the engine. Nothing here listens to the engine, so a change shows up at the next
 * refresh(); the three setters store what the engine does not tell and call refresh() themselves.
 * The display number and the program name are remembered as last shown, and their work is skipped
 * while they stay the same. The engine is held by reference and only read, so it must outlive the
 * panel.
 */
#include "ui/StatePanel.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/BrickEngine.h"
#include "engine/Glossary.h"
#include "ui/BatteryGauge.h"
#include "ui/Colours.h"
#include "ui/ProgramNames.h"
#include "ui/StateText.h"

namespace vbrick {

namespace {

// Kiwa stores and runs a program as task 0, the one the listing shows.
constexpr int kNamedTask = 0;

// Column 1 takes all spare width: a long state gets room before it wraps, and the sensors'
// readings in column 2 stay at the right edge. The group owns the returned grid.
QGridLayout* gridIn(QGroupBox* group) {
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(2);
    return grid;
}

}  // namespace

StatePanel::StatePanel(const BrickEngine& engine, QWidget* parent)
    : QWidget(parent), engine_(engine) {
    setObjectName(QStringLiteral("statePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(createBrickGroup());
    layout->addWidget(createMotorGroup());
    layout->addWidget(createSensorGroup());
    // Must come after the three groups: refresh() writes through the widget pointers they set and
    // does not check them for null.
    refresh();
}

// The labels are made without a parent; adding them to a grid already installed on its group hands
// them to that group. The returned pointer is for updating the text, not for deleting.
QLabel* StatePanel::addRow(QGridLayout* grid, int row, const QString& name,
                           const QString& objectName) {
    grid->addWidget(new QLabel(name), row, 0);
    auto* value = new QLabel;
    value->setObjectName(objectName);
    // A narrow window breaks a long state into lines.
    value->setWordWrap(true);
    grid->addWidget(value, row, 1);
    return value;
}

QWidget* StatePanel::createBrickGroup() {
    auto* group = new QGroupBox(QStringLiteral("Baustein"));
    auto* layout = new QVBoxLayout(group);
    auto* screen = new QHBoxLayout;
    // Five places hold numbers from -9999 to 99999.
    display_ = new QLCDNumber(5);
    display_->setObjectName(QStringLiteral("brickDisplay"));
    display_->setSegmentStyle(QLCDNumber::Flat);
    display_->setFixedSize(120, 36);
    screen->addWidget(display_);
    displayCaption_ = new QLabel;
    displayCaption_->setObjectName(QStringLiteral("displayCaption"));
    screen->addWidget(displayCaption_, 1);
    layout->addLayout(screen);
    auto* form = new QFormLayout;
    form->setVerticalSpacing(2);
    // A field takes the width the panel has, so that a long text breaks there, not earlier.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addLayout(form);
    // Rows appear in the order of these calls, so the battery row, which is no label and is added
    // by hand, has to stand between them.
    const auto addField = [form](const QString& name, const QString& objectName) {
        auto* label = new QLabel;
        label->setObjectName(objectName);
        // A long program name or a sound with others waiting breaks into lines rather than
        // widen the panel or be cut off.
        label->setWordWrap(true);
        form->addRow(name, label);
        return label;
    };
    power_ = addField(QStringLiteral("Schalter:"), QStringLiteral("powerState"));
    time_ = addField(QStringLiteral("Zeit:"), QStringLiteral("timeState"));
    slot_ = addField(QString::fromUtf8(glossary::kSlot) + QLatin1Char(':'),
                     QStringLiteral("selectedSlot"));
    programName_ = addField(QStringLiteral("Programm:"), QStringLiteral("programName"));
    programState_ = addField(QStringLiteral("Ablauf:"), QStringLiteral("programState"));
    battery_ = new BatteryGauge;
    battery_->setObjectName(QStringLiteral("batteryGauge"));
    form->addRow(QStringLiteral("Batterie:"), battery_);
    sound_ = addField(QStringLiteral("Klang:"), QStringLiteral("soundState"));
    return group;
}

QWidget* StatePanel::createMotorGroup() {
    auto* group = new QGroupBox(QStringLiteral("Motoren"));
    QGridLayout* grid = gridIn(group);
    // The position in the list is the motor's number. A larger kMotorCount would still compile and
    // leave the added motors with empty names.
    const std::array<QString, spirit::kMotorCount> names{QStringLiteral("0 (linkes Rad):"),
                                                         QStringLiteral("1 (Drehteller):"),
                                                         QStringLiteral("2 (rechtes Rad):")};
    for (int i = 0; i < spirit::kMotorCount; ++i) {
        motors_[static_cast<std::size_t>(i)] =
            addRow(grid, i, names[static_cast<std::size_t>(i)], QStringLiteral("motor%1").arg(i));
    }
    return group;
}

QWidget* StatePanel::createSensorGroup() {
    auto* group = new QGroupBox(QStringLiteral("Sensoren"));
    QGridLayout* grid = gridIn(group);
    const std::array<QString, spirit::kSensorCount> places{
        QStringLiteral("links"), QStringLiteral("Mitte"), QStringLiteral("rechts")};
    for (int i = 0; i < spirit::kSensorCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Built here rather than by addRow(), because the name is coloured per sensor and the row
        // has a third column. Sensor 0 reads "0 (links):".
        auto* name = new QLabel(QStringLiteral("%1 (%2):").arg(i).arg(places[index]));
        name->setStyleSheet(
            QStringLiteral("color: %1; font-weight: bold;").arg(sensorColour(i).name()));
        grid->addWidget(name, i, 0);
        sensorSetups_[index] = new QLabel;
        sensorSetups_[index]->setObjectName(QStringLiteral("sensorSetup%1").arg(i));
        sensorSetups_[index]->setWordWrap(true);
        grid->addWidget(sensorSetups_[index], i, 1);
        sensorReadings_[index] = new QLabel;
        sensorReadings_[index]->setObjectName(QStringLiteral("sensorReading%1").arg(i));
        sensorReadings_[index]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Keeps the column from changing width as short readings come and go, such as "–" and "58
        // %".
        sensorReadings_[index]->setMinimumWidth(60);
        grid->addWidget(sensorReadings_[index], i, 2);
    }
    return group;
}

void StatePanel::refreshDisplay() {
    const Brick& brick = engine_.brick();
    const bool lit = engine_.switchedOn();
    const int value = brick.displayValue();
    // Set before the early return below, since the display can switch to another source whose
    // value happens to be the same.
    displayCaption_->setText(displayCaption(brick.display()));
    // Both are compared: a brick switched off while showing 5 still has the value 5, yet the
    // digits must go.
    if (lit == displayLit_ && value == displayShown_) return;
    displayLit_ = lit;
    displayShown_ = value;
    // A brick that is switched off shows nothing.
    if (lit) {
        display_->display(value);
    } else {
        display_->display(QString());
    }
}

// Finding a name can mean comparing the steps with every ready-made program, so it is done only
// when the loaded program or the version of the names has changed.
void StatePanel::refreshProgramName() {
    const LoadedProgram program = LoadedProgram::of(engine_);
    // -1 stands for no names being set, matching the initial namesShown_.
    const int names = names_ ? names_->version() : -1;
    if (program == named_ && names == namesShown_) return;
    named_ = program;
    namesShown_ = names;
    const Task& task = engine_.storedTask(program.slot, kNamedTask);
    programName_->setText(names_ ? names_->nameOf(program.slot, task) : programName(task));
}

// The front of the queue is the sound shown and the rest wait: three queued sounds give the first
// one's text and " (+2 wartend)". The speaker note is added even when nothing plays.
QString StatePanel::soundLine() const {
    const std::deque<Sound>& sounds = engine_.brick().soundQueue();
    QString sound = QStringLiteral("still");
    if (!sounds.empty()) {
        sound = soundText(sounds.front());
        if (sounds.size() > 1) sound += QStringLiteral(" (+%1 wartend)").arg(sounds.size() - 1);
    }
    if (speakerMissing_) sound += QStringLiteral(" (kein Lautsprecher)");
    return sound;
}

void StatePanel::setProgramNames(const ProgramNames& names) {
    // Only the address is kept; later changes to the names are noticed through their version at
    // the next refresh.
    names_ = &names;
    refresh();
}

void StatePanel::setPaused(bool paused) {
    // Changes only the time row's text; the engine is not halted here.
    paused_ = paused;
    refresh();
}

void StatePanel::setSpeakerMissing() {
    // Stays set for the panel's life, as nothing here clears it.
    speakerMissing_ = true;
    refresh();
}

void StatePanel::refresh() {
    const Brick& brick = engine_.brick();
    refreshDisplay();
    power_->setText(engine_.switchedOn() ? QString::fromUtf8(glossary::kSwitchedOn)
                                         : QStringLiteral("ausgeschaltet"));
    time_->setText(paused_ ? QStringLiteral("angehalten") : QStringLiteral("läuft"));
    slot_->setText(QString::number(brick.selectedSlot()));
    const std::optional<ProgramPosition> running = engine_.runningProgram();
    refreshProgramName();
    // The task running may differ from the one named above: with task 3 running this says "läuft
    // (Aufgabe 3)" while the name is still that of task 0.
    programState_->setText(running ? QStringLiteral("läuft (Aufgabe %1)").arg(running->task)
                                   : QStringLiteral("steht"));
    battery_->setBars(brick.batteryBars());
    sound_->setText(soundLine());
    for (std::size_t i = 0; i < motors_.size(); ++i) {
        motors_[i]->setText(motorText(brick.motors()[i]));
    }
    // Setups and readings both have kSensorCount entries, so one index serves both. The setup
    // stays visible when the brick is off; only the reading gives way to a dash.
    for (std::size_t i = 0; i < sensorSetups_.size(); ++i) {
        sensorSetups_[i]->setText(sensorSetupText(brick.sensors()[i]));
        // A brick that is switched off reads nothing.
        sensorReadings_[i]->setText(engine_.switchedOn() ? sensorReadingText(brick.sensors()[i])
                                                         : QStringLiteral("–"));
    }
}

}  // namespace vbrick
