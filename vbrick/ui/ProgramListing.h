#pragma once

#include <QWidget>

#include "ui/LoadedProgram.h"

class QHBoxLayout;
class QLabel;
class QListWidget;

namespace vbrick {

class BrickEngine;
class ProgramNames;

// The program stored in the selected slot (task 0) under its name, one German line per step,
// indented by block depth, with the step that runs now highlighted.
class ProgramListing : public QWidget {
    Q_OBJECT

public:
    explicit ProgramListing(const BrickEngine& engine, QWidget* parent = nullptr);

    // Names a program opened from a file after the file; names must outlive the listing.
    void setNames(const ProgramNames& names);
    // Puts controls of the listed program at the right of its title.
    void addBesideTitle(QWidget* controls);

    // Follows the engine: a new program is listed anew, the running step highlighted; answers
    // whether anything shown changed.
    bool refresh();
    // The row of the step that runs now, or -1 when none of the listed steps runs.
    int highlightedRow() const { return highlighted_; }

private:
    void list(const LoadedProgram& program);
    void highlight(int row);

    const BrickEngine& engine_;
    const ProgramNames* names_ = nullptr;
    int namesShown_ = -1;
    QHBoxLayout* titleRow_ = nullptr;
    QLabel* title_ = nullptr;
    QListWidget* steps_ = nullptr;
    LoadedProgram shown_;
    int highlighted_ = -1;
};

}  // namespace vbrick
