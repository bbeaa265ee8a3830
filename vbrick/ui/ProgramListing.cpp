/*
 * Keeps a title and a list of steps in line with task 0 of the engine's selected slot. Nothing is
 * pushed here: the owner calls refresh(), which compares the engine's state with what was last
 * shown, lists the program anew only when the slot, the download count or the names changed, and
 * then moves the highlight. Rows are steps in their stored order, so a step's index is its row.
 */
#include "ui/ProgramListing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "engine/BrickEngine.h"
#include "engine/StepText.h"
#include "ui/ProgramNames.h"
#include "ui/StateText.h"
#include "ui/StepDelegate.h"

namespace vbrick {

namespace {

constexpr int kListedTask = 0;
const QColor kRunningStep(255, 226, 110);

// E.g. "Programmplatz 3: QUADRAT, 9 Schritte".
QString titleOf(int slot, const QString& name, const Task& task) {
    const QString head = QStringLiteral("Programmplatz %1: %2").arg(slot).arg(name);
    if (task.empty()) return head;
    // The count goes into its own literal before the two are joined, so a percent sign in a
    // program's name is not taken for a place marker.
    return task.size() == 1 ? head + QStringLiteral(", 1 Schritt")
                            : head + QStringLiteral(", %1 Schritte").arg(task.size());
}

}  // namespace

ProgramListing::ProgramListing(const BrickEngine& engine, QWidget* parent)
    : QWidget(parent), engine_(engine) {
    setObjectName(QStringLiteral("programListing"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("programTitle"));
    // A long program name breaks into lines rather than widen the window's state column.
    title_->setWordWrap(true);
    titleRow_ = new QHBoxLayout;
    titleRow_->addWidget(title_, 1);
    layout->addLayout(titleRow_);
    steps_ = new QListWidget;
    steps_->setObjectName(QStringLiteral("programSteps"));
    steps_->setSelectionMode(QAbstractItemView::NoSelection);
    steps_->setFocusPolicy(Qt::NoFocus);
    steps_->setUniformItemSizes(true);
    new StepDelegate(*steps_);
    // Three lines show the running step with its neighbours; a list's usual least height would
    // keep a narrow brick window from a 720-pixel screen.
    steps_->setMinimumHeight(3 * steps_->fontMetrics().lineSpacing() + 2 * steps_->frameWidth());
    layout->addWidget(steps_);
    refresh();
}

void ProgramListing::setNames(const ProgramNames& names) {
    names_ = &names;
    // Two name stores can stand at the same version, so the version alone would not show the
    // exchange; clearing the key makes refresh() list again.
    shown_ = {};
    refresh();
}

void ProgramListing::addBesideTitle(QWidget* controls) {
    // A widget already in the row is left where it is, so a repeated call does no harm.
    if (titleRow_->indexOf(controls) < 0) titleRow_->addWidget(controls, 0, Qt::AlignTop);
}

bool ProgramListing::refresh() {
    const LoadedProgram program = LoadedProgram::of(engine_);
    // -1 stands for no names at all; a store's own version begins at 0.
    const int names = names_ ? names_->version() : -1;
    bool changed = false;
    if (program != shown_ || names != namesShown_) {
        namesShown_ = names;
        list(program);
        changed = true;
    }
    const std::optional<ProgramPosition> running = engine_.runningProgram();
    const bool listedRuns =
        running && running->slot == program.slot && running->task == kListedTask;
    // Listing comes first because it resets highlighted_ to -1. When a download arrives while step
    // 4 runs, row 4 then differs from -1 and is marked in the new list.
    const int row = listedRuns ? running->step : -1;
    if (row != highlighted_) {
        highlight(row);
        changed = true;
    }
    return changed;
}

void ProgramListing::list(const LoadedProgram& program) {
    shown_ = program;
    // clear() below destroys the marked item; an old index kept here would point at a row of the
    // new program.
    highlighted_ = -1;
    const Task& task = engine_.storedTask(program.slot, kListedTask);
    const QString name = names_ ? names_->nameOf(program.slot, task) : programName(task);
    title_->setText(titleOf(program.slot, name, task));
    steps_->clear();
    for (const Step& step : task) {
        const QString indent(4 * step.depth, QLatin1Char(' '));
        steps_->addItem(indent + QString::fromStdString(describeStep(step)));
    }
}

void ProgramListing::highlight(int row) {
    // item() answers null for -1 or a row past the end, so the first highlight and the one after a
    // new listing have nothing to undo.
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
    // Reached only when the row changes, so a pupil's own scrolling stays while one step runs on.
    steps_->scrollToItem(item);
}

}  // namespace vbrick
