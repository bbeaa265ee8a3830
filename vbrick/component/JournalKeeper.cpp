/*
 * Connects a line writer to the brick's listeners and the dispatch's observers. Each event is
 * turned into a line as it happens, stamped with the simulation's time at that moment.
 */
#include "component/JournalKeeper.h"

#include "component/JournalLines.h"

namespace vbrick {

void keepJournal(std::function<void(const QString& line)> write, VirtualBrick& brick,
                 BrickDispatch& dispatch) {
    Simulation& simulation = brick.simulation();
    BrickCallbacks listener;
    // The writer is copied into each callback, but the simulation is held by reference and must
    // live as long as the callbacks can run.
    listener.taskEvent = [write, &simulation](const TaskEvent& event) {
        write(taskLine(simulation.nowMs(), event));
    };
    listener.motorsChanged = [write, &simulation](const Motors&) {
        write(poseLine(simulation.nowMs(), simulation.world().pose()));
    };
    brick.addListener(std::move(listener));
    dispatch.addCallObserver([write, &simulation](const ReceivedCall& call) {
        write(callLine(simulation.nowMs(), call));
    });
}

void keepJournal(Journal& journal, VirtualBrick& brick, BrickDispatch& dispatch) {
    keepJournal([&journal](const QString& line) { journal.append(line); }, brick, dispatch);
}

}  // namespace vbrick
