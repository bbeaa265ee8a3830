#include "ui/ProgramListing.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <functional>

#include "engine/BrickEngine.h"
#include "engine/StepText.h"

namespace vbrick {

namespace {

constexpr int kListedTask = 0;
const QColor kRunningStep(255, 226, 110);

// Tells one recorded task from another without keeping a copy: a slot that was recorded anew
// gets a new listing even when its size stayed the same.
std::size_t fingerprintOf(const Task& task) {
    std::size_t hash = task.size();
    const auto mix = [&hash](std::size_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    };
    for (const Step& step : task) {
        mix(static_cast<std::size_t>(step.op));
        mix(std::hash<std::string>{}(step.motors.text()));
        mix(static_cast<std::size_t>(step.depth));
        for (const std::int16_t arg : step.args) mix(static_cast<std::size_t>(arg));
    }
    return hash;
}

}  // namespace

ProgramListing::ProgramListing(const BrickEngine& engine, QWidget* parent)
    : QWidget(parent), engine_(engine) {
    setObjectName(QStringLiteral("programListing"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("programTitle"));
    layout->addWidget(title_);
    steps_ = new QListWidget;
    steps_->setObjectName(QStringLiteral("programSteps"));
    steps_->setSelectionMode(QAbstractItemView::NoSelection);
    steps_->setFocusPolicy(Qt::NoFocus);
    steps_->setUniformItemSizes(true);
    layout->addWidget(steps_);
    refresh();
}

bool ProgramListing::refresh() {
    const int slot = engine_.brick().selectedSlot();
    const std::size_t fingerprint = fingerprintOf(engine_.storedTask(slot, kListedTask));
    bool changed = false;
    if (slot != slotShown_ || fingerprint != fingerprint_) {
        list(slot, fingerprint);
        changed = true;
    }
    const std::optional<ProgramPosition> running = engine_.runningProgram();
    const bool listedRuns = running && running->slot == slot && running->task == kListedTask;
    const int row = listedRuns ? running->step : -1;
    if (row != highlighted_) {
        highlight(row);
        changed = true;
    }
    return changed;
}

void ProgramListing::list(int slot, std::size_t fingerprint) {
    slotShown_ = slot;
    fingerprint_ = fingerprint;
    highlighted_ = -1;
    const Task& task = engine_.storedTask(slot, kListedTask);
    title_->setText(
        task.empty() ? QStringLiteral("Programmplatz %1: kein Programm").arg(slot)
                     : QStringLiteral("Programmplatz %1: %2 Schritte").arg(slot).arg(task.size()));
    steps_->clear();
    for (const Step& step : task) {
        const QString indent(4 * step.depth, QLatin1Char(' '));
        steps_->addItem(indent + QString::fromStdString(describeStep(step)));
    }
}

void ProgramListing::highlight(int row) {
    if (QListWidgetItem* old = steps_->item(highlighted_)) {
        old->setBackground(QBrush());
        QFont font = old->font();
        font.setBold(false);
        old->setFont(font);
    }
    highlighted_ = row;
    QListWidgetItem* item = steps_->item(row);
    if (!item) return;
    item->setBackground(kRunningStep);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    steps_->scrollToItem(item);
}

}  // namespace vbrick
