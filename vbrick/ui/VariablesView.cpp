/*
 * Keeps one label for each variable the loaded program uses and brings the labels up to date
 * whenever refresh is called. A change of program rebuilds the rows from the tasks of its slot;
 * otherwise each row compares the value it last showed with the brick's present one. Marks run on
 * the brick's clock and are both set and cleared during refresh, so nothing changes on screen
 * between calls. The engine is held by reference and must outlive the view.
 */
#include "ui/VariablesView.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "engine/BrickEngine.h"

namespace vbrick {

namespace {

// The variables one step uses. Its arguments follow the operation's rules, the motor list
// apart; a source or value takes two, the source and its number.
void addVariablesOf(const Step& step, std::set<int>& used) {
    if (step.op == Op::VariableAssign || step.op == Op::VariableAdd) used.insert(step.args.at(0));
    std::size_t at = 0;
    for (const spirit::ArgumentRule& rule : spirit::operation(step.op).rules) {
        using Kind = spirit::ArgumentRule::Kind;
        // The motor list has no place in args, so it is skipped without moving `at`; advancing
        // here would shift every later argument.
        if (rule.kind == Kind::Motors) continue;
        const bool takesValue = rule.kind == Kind::Source || rule.kind == Kind::Value;
        // The number after the source names a variable only when the source is Variable; with
        // another source it means something else and is left out.
        if (takesValue && static_cast<Source>(step.args.at(at)) == Source::Variable) {
            used.insert(step.args.at(at + 1));
        }
        at += static_cast<std::size_t>(rule.width());
    }
}

// E.g. "Variable 1: 4 (vorher 3)".
QString variableText(int variable, std::int16_t value, std::optional<std::int16_t> before) {
    const QString text = QStringLiteral("Variable %1: %2").arg(variable).arg(value);
    return before ? text + QStringLiteral(" (vorher %1)").arg(*before) : text;
}

}  // namespace

std::vector<int> variablesUsed(const Task& task) {
    std::set<int> used;
    for (const Step& step : task) addVariablesOf(step, used);
    // The set has already dropped duplicates and sorted the numbers: uses of 3, 1 and 3 give {1,
    // 3}.
    return {used.begin(), used.end()};
}

VariablesView::VariablesView(const BrickEngine& engine, QWidget* parent)
    : QWidget(parent), engine_(engine) {
    setObjectName(QStringLiteral("variablesView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QStringLiteral("Variablen"));
    layout->addWidget(group);
    rowsLayout_ = new QVBoxLayout(group);
    rowsLayout_->setSpacing(2);
    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("variablesNote"));
    note_->setWordWrap(true);
    rowsLayout_->addWidget(note_);
    refresh();
}

bool VariablesView::refresh() {
    const LoadedProgram program = LoadedProgram::of(engine_);
    bool changed = false;
    if (program != shown_) {
        list(program);
        changed = true;
    }
    // `|=` does not short-circuit, so each row is followed even after an earlier one has changed.
    // Rows that list has just built hold the present values and report no change.
    for (Row& row : rows_) changed |= follow(row);
    return changed;
}

bool VariablesView::marking() const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const Row& row) { return row.before.has_value(); });
}

void VariablesView::list(const LoadedProgram& program) {
    shown_ = program;
    // Deleting a label also takes it out of the layout. This must come before the rows are
    // cleared, as they hold the pointers; the note stays for the next program.
    for (const Row& row : rows_) delete row.label;
    rows_.clear();
    // The tasks of a slot share the brick's variables: one task may set what another reads.
    std::set<int> used;
    bool stored = false;
    for (int task = 0; task < spirit::kTaskCount; ++task) {
        const Task& steps = engine_.storedTask(program.slot, task);
        stored |= !steps.empty();
        const std::vector<int> ofTask = variablesUsed(steps);
        used.insert(ofTask.begin(), ofTask.end());
    }
    const auto& values = engine_.brick().variables();
    for (const int variable : used) {
        // A row starts with the present value and nothing before it, so loading a program marks
        // nothing.
        Row row{variable, new QLabel, values.at(static_cast<std::size_t>(variable)), {}, 0};
        row.label->setObjectName(QStringLiteral("variable%1").arg(variable));
        row.label->setText(variableText(variable, row.value, {}));
        rowsLayout_->addWidget(row.label);
        rows_.push_back(row);
    }
    note_->setText(stored ? QStringLiteral("Das Programm benutzt keine Variablen.")
                          : QStringLiteral("Kein Programm geladen."));
    note_->setVisible(rows_.empty());
}

bool VariablesView::follow(Row& row) {
    const Brick& brick = engine_.brick();
    const std::int16_t now = brick.variables().at(static_cast<std::size_t>(row.variable));
    if (now != row.value) {
        // A further change during a mark replaces the earlier value and restarts the time. From 3
        // to 4 at 5000 ms shows "4 (vorher 3)" until 6000; a change to 5 at 5400 shows "5 (vorher
        // 4)" until 6400.
        row.before = row.value;
        row.value = now;
        row.markedUntilMs = brick.clockMs() + kMarkMs;
    } else if (row.before && brick.clockMs() >= row.markedUntilMs) {
        row.before.reset();
    } else {
        return false;
    }
    row.label->setText(variableText(row.variable, row.value, row.before));
    QFont font = row.label->font();
    font.setBold(row.before.has_value());
    row.label->setFont(font);
    return true;
}

}  // namespace vbrick
