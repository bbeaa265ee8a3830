#pragma once

#include <QWidget>
#include <cstddef>

class QLabel;
class QListWidget;

namespace vbrick {

class BrickEngine;

// The program stored in the selected slot (task 0), one German line per step, indented by
// block depth, with the step that runs now highlighted.
class ProgramListing : public QWidget {
    Q_OBJECT

public:
    explicit ProgramListing(const BrickEngine& engine, QWidget* parent = nullptr);

    // Follows the engine: a new program is listed anew, the running step highlighted; answers
    // whether anything shown changed.
    bool refresh();
    // The row of the step that runs now, or -1 when none of the listed steps runs.
    int highlightedRow() const { return highlighted_; }

private:
    void list(int slot, std::size_t fingerprint);
    void highlight(int row);

    const BrickEngine& engine_;
    QLabel* title_ = nullptr;
    QListWidget* steps_ = nullptr;
    int slotShown_ = -1;
    std::size_t fingerprint_ = 0;
    int highlighted_ = -1;
};

}  // namespace vbrick
