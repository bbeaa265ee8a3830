#pragma once

#include <QWidget>
#include <cstdint>

class IDispatch;
class QToolButton;

namespace vbrick {

class BrickEngine;
class ProgramNames;
struct JournalPrograms;
struct ProgramFile;

// "Programm öffnen…", "Start" and "Stopp" beside the program listing's title: a pupil's own
// program goes into a slot as a download from Kiwa does, a journal's programs each into the slot
// Kiwa put it in, and the program in the selected slot starts and stops as with Kiwa's START and
// STOP. Every call goes through the brick's dispatch, so that the journal and the brick's host
// hear it as any other. What was opened is told in one line for the window to show.
class ProgramOpening : public QWidget {
    Q_OBJECT

public:
    // The engine and names must outlive the widget.
    ProgramOpening(const BrickEngine& engine, ProgramNames& names, QWidget* parent = nullptr);

    // Where the calls go; brick must outlive the widget. Until it is given, the buttons that call
    // the brick are disabled.
    void callThrough(IDispatch& brick);
    // Opens a call file into slot, or a journal's programs into theirs. A file that cannot be
    // read, holds no program or is refused by the brick is told in a warning naming the file and
    // the line, and every slot keeps what it held. Answers whether anything was loaded.
    bool open(const QString& path, std::int16_t slot);
    // Follows the brick: Start and Stopp only while the selected slot holds a program and the
    // brick is switched on. Answers whether anything shown changed.
    bool refresh();
    // Only the buttons' symbols, for a narrow window; their names stay in their tool tips and
    // for screen readers.
    void setCompact(bool compact);

Q_SIGNALS:
    // The brick was called: what it shows may have changed.
    void brickCalled();
    // What was opened, e.g. "„quadrat.txt“ ist in Programmplatz 2 geladen."
    void told(const QString& line);

private:
    void askAndOpen();
    void openProgram(const ProgramFile& program, std::int16_t slot);
    void openJournal(const JournalPrograms& journal);
    template <typename Calls>
    void callBrick(Calls calls);

    const BrickEngine& engine_;
    ProgramNames& names_;
    IDispatch* brick_ = nullptr;
    QToolButton* open_ = nullptr;
    QToolButton* start_ = nullptr;
    QToolButton* stop_ = nullptr;
};

}  // namespace vbrick
