#include "ui/BrickControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "ui/FlowLayout.h"

namespace vbrick {

namespace {

constexpr int kStartSpeed = 1;
constexpr int kSpeedButtonSpacing = 2;

}  // namespace

BrickControls::BrickControls(QWidget* parent) : QWidget(parent) {
    // The speeds stay in one row; the switch and the batteries follow in the next when the window
    // is narrow.
    auto* layout = new FlowLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* speedRow = new QWidget;
    auto* speedLayout = new QHBoxLayout(speedRow);
    speedLayout->setContentsMargins(0, 0, 0, 0);
    speedLayout->setSpacing(kSpeedButtonSpacing);
    speedLayout->addWidget(new QLabel(QStringLiteral("Tempo:")));
    speeds_ = new QButtonGroup(this);
    for (const int factor : {0, 1, 2, 5, 10}) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("speed%1").arg(factor));
        button->setText(factor == 0 ? QStringLiteral("Anhalten")
                                    : QStringLiteral("%1x").arg(factor));
        button->setCheckable(true);
        button->setChecked(factor == kStartSpeed);
        button->setFocusPolicy(Qt::TabFocus);
        speeds_->addButton(button, factor);
        speedLayout->addWidget(button);
    }
    layout->addWidget(speedRow);
    connect(speeds_, &QButtonGroup::idToggled, this, [this](int factor, bool checked) {
        if (checked) emit speedChanged(factor);
    });
    switch_ = new QCheckBox(QStringLiteral("eingeschaltet"));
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

void BrickControls::showSpeed(int factor) {
    const QSignalBlocker blocker(speeds_);
    if (QAbstractButton* button = speeds_->button(factor)) button->setChecked(true);
}

void BrickControls::showSwitchedOn(bool on) {
    const QSignalBlocker blocker(switch_);
    switch_->setChecked(on);
}

}  // namespace vbrick
