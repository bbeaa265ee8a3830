/*
 * Builds the row of speed buttons, the pause and step buttons, the power switch and the battery
 * button, and turns their use into signals; it changes neither clock nor engine itself. Clicks and
 * keys for a speed both end in the button group, whose one handler notes the last running speed
 * and emits speedChanged. The show methods go the other way: they bring the buttons in line with a
 * state set elsewhere and block the signals meanwhile, so that state is not sent back as a user's
 * choice.
 */
#include "ui/BrickControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>

#include "component/BrickClock.h"
#include "engine/BrickEngine.h"
#include "engine/Glossary.h"
#include "ui/FlowLayout.h"

namespace vbrick {

namespace {

constexpr int kButtonSpacing = 2;

QString speedCaption(int quarters) {
    if (quarters == 0) return QString::fromUtf8(glossary::kPause);
    QString factor = BrickClock::factorText(quarters);
    factor.replace(QStringLiteral("1/4"), QStringLiteral("¼"))
        .replace(QStringLiteral("1/2"), QStringLiteral("½"));
    return factor + QLatin1Char('x');
}

// The symbols of the slow speeds say little to a pupil, or to a screen reader.
QString speedToolTip(int quarters) {
    if (quarters == 0) {
        return QStringLiteral("Hält die Zeit des Bausteins an (Taste P, noch einmal P: weiter)");
    }
    // Real time and faster get no tooltip. Below it the whole-number division gives the seconds:
    // with real time at 4 quarters, a speed of 1 takes 4 seconds and a speed of 2 takes 2.
    if (quarters >= BrickClock::kRealTime) return {};
    return QStringLiteral("Langsamer als die Uhr: Eine Sekunde des Bausteins dauert %1 Sekunden")
        .arg(BrickClock::kRealTime / quarters);
}

}  // namespace

BrickControls::BrickControls(QWidget* parent)
    : QWidget(parent), lastRunning_(BrickClock::kRealTime) {
    // The speeds stay in one row, the pause and the step in another; they and the switch and the
    // batteries follow each other in as many rows as the window's width needs.
    auto* layout = new FlowLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* speedLayout = addRow(*layout, kButtonSpacing);
    auto* pauseLayout = addRow(*layout, kButtonSpacing);
    speedLayout->addWidget(new QLabel(QStringLiteral("Tempo:")));
    speeds_ = new QButtonGroup(this);
    for (const int quarters : BrickClock::kSpeeds) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("speed") + BrickClock::factorText(quarters));
        button->setText(speedCaption(quarters));
        button->setToolTip(speedToolTip(quarters));
        button->setCheckable(true);
        // Checked before the group's handler is connected, so building the controls emits no
        // speedChanged.
        button->setChecked(quarters == BrickClock::kRealTime);
        // Reached with Tab but not focused by a click, so a click leaves the keyboard focus where
        // it was.
        button->setFocusPolicy(Qt::TabFocus);
        // The speed itself is the button's id, which speed(), showSpeed() and choose() rely on.
        // The group is exclusive by default, so checking one button releases the other, across
        // both rows.
        speeds_->addButton(button, quarters);
        (quarters == 0 ? pauseLayout : speedLayout)->addWidget(button);
    }
    auto* stepButton = new QToolButton;
    stepButton->setObjectName(QStringLiteral("step"));
    stepButton->setText(QString::fromUtf8(glossary::kStep));
    stepButton->setToolTip(
        QStringLiteral("Hält an und lässt den Baustein bis zum nächsten Schritt seines Programms "
                       "laufen, höchstens %1 s, ohne Programm %2 ms (Taste S)")
            .arg(BrickEngine::kMaxStepMs / 1000)
            .arg(BrickEngine::kIdleStepMs));
    stepButton->setFocusPolicy(Qt::TabFocus);
    connect(stepButton, &QToolButton::clicked, this, &BrickControls::step);
    pauseLayout->addWidget(stepButton);
    connect(speeds_, &QButtonGroup::idToggled, this, [this](int quarters, bool checked) {
        // A change of speed toggles two buttons, the one released and the one checked; only the
        // latter counts, or each change would be reported twice.
        if (!checked) return;
        if (quarters != 0) lastRunning_ = quarters;
        Q_EMIT speedChanged(quarters);
    });
    new QShortcut(QKeySequence(Qt::Key_P), this, this, &BrickControls::togglePause);
    new QShortcut(QKeySequence(Qt::Key_S), this, this, &BrickControls::step);

    switch_ = new QCheckBox(QString::fromUtf8(glossary::kSwitchedOn));
    switch_->setObjectName(QStringLiteral("powerSwitch"));
    switch_->setChecked(true);
    connect(switch_, &QCheckBox::toggled, this, &BrickControls::switchToggled);
    layout->addWidget(switch_);
    auto* batteries = new QPushButton(QStringLiteral("Neue Batterien"));
    batteries->setObjectName(QStringLiteral("newBatteries"));
    batteries->setFocusPolicy(Qt::TabFocus);
    connect(batteries, &QPushButton::clicked, this, &BrickControls::batteriesReplaced);
    layout->addWidget(batteries);
}

int BrickControls::speed() const {
    return speeds_->checkedId();
}

void BrickControls::showSpeed(int quarters) {
    QAbstractButton* button = speeds_->button(quarters);
    if (!button) return;
    // Blocks only the group's signals; the buttons still release each other. The handler does not
    // run either, so lastRunning_ is set here by hand.
    const QSignalBlocker blocker(speeds_);
    button->setChecked(true);
    if (quarters != 0) lastRunning_ = quarters;
}

void BrickControls::showSwitchedOn(bool on) {
    const QSignalBlocker blocker(switch_);
    switch_->setChecked(on);
}

// Needs a speed that has a button. If it is already checked nothing toggles, so a step during a
// pause emits no second speedChanged.
void BrickControls::choose(int quarters) {
    speeds_->button(quarters)->setChecked(true);
}

void BrickControls::togglePause() {
    // At speed 2, P chooses 0 and lastRunning_ stays 2, so the next P returns to 2.
    choose(speed() == 0 ? lastRunning_ : 0);
}

void BrickControls::step() {
    choose(0);
    Q_EMIT stepRequested();
}

}  // namespace vbrick
