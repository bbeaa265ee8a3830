#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

namespace vbrick {

// The program file a pupil chose to open and the slot it goes into.
struct ProgramChoice {
    QString path;
    std::int16_t slot = 0;
};

// The dialog that asks for a call file or a journal, with the choice of the slot below the file
// name, set to selectedSlot: one step when the selected slot is the one meant. A journal loads
// every program into the slot it went to instead.
class ProgramDialog {
public:
    ProgramDialog(QWidget* parent, int selectedSlot);
    ~ProgramDialog();
    ProgramDialog(const ProgramDialog&) = delete;
    ProgramDialog& operator=(const ProgramDialog&) = delete;

    // Nothing when the pupil cancels.
    std::optional<ProgramChoice> ask();
    // The dialog as it is shown, for tests that answer it.
    QFileDialog& dialog() { return *dialog_; }

private:
    // The parent may take the dialog with it.
    QPointer<QFileDialog> dialog_;
};

}  // namespace vbrick
