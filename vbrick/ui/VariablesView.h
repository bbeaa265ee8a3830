#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Step.h"
#include "ui/LoadedProgram.h"

class QLabel;
class QVBoxLayout;

namespace vbrick {

class BrickEngine;

// The variables a task uses, each once and in ascending order: the one a variable operation
// sets or raises, and every value a step takes from a variable.
std::vector<int> variablesUsed(const Task& task);

// The brick's variables that the program in the selected slot uses, e.g. "Variable 1: 3", with
// their values now. A value that changed is marked for a second of brick time, in bold and with
// the value before it, so that the mark does not rest on looks alone.
class VariablesView : public QWidget {
    Q_OBJECT

public:
    // How long a change stays marked, in brick time: a paused brick keeps the mark.
    static constexpr std::int64_t kMarkMs = 1000;

    explicit VariablesView(const BrickEngine& engine, QWidget* parent = nullptr);

    // Follows the engine: a new program gets its own variables, a changed value is shown and
    // marked; answers whether anything shown changed.
    bool refresh();
    // Whether a change is marked now. The mark ends at a later refresh even when nothing else
    // changes, so a window that rests while nothing moves looks once more after kMarkMs.
    bool marking() const;

private:
    struct Row {
        int variable = 0;
        QLabel* label = nullptr;
        std::int16_t value = 0;
        std::optional<std::int16_t> before;
        std::int64_t markedUntilMs = 0;
    };

    void list(const LoadedProgram& program);
    bool follow(Row& row);

    const BrickEngine& engine_;
    QVBoxLayout* rowsLayout_ = nullptr;
    QLabel* note_ = nullptr;
    std::vector<Row> rows_;
    LoadedProgram shown_;
};

}  // namespace vbrick
