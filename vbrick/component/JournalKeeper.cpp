#include "component/JournalKeeper.h"

#include "component/JournalLines.h"

namespace vbrick {

void keepJournal(Journal& journal, VirtualBrick& brick, BrickDispatch& dispatch) {
    Simulation& simulation = brick.simulation();
    BrickCallbacks listener;
    listener.taskEvent = [&journal, &simulation](const TaskEvent& event) {
        journal.append(taskLine(simulation.nowMs(), event));
    };
    listener.motorsChanged = [&journal, &simulation](const Motors&) {
        journal.append(poseLine(simulation.nowMs(), simulation.world().pose()));
    };
    brick.addListener(std::move(listener));
    dispatch.addCallObserver([&journal, &simulation](const ReceivedCall& call) {
        journal.append(callLine(simulation.nowMs(), call));
    });
}

}  // namespace vbrick
