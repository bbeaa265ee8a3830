/*
 * Checks when queued sounds start, how many fit and what clearing does. Player supplies the clock:
 * each tick moves nowMs on by one and then ticks the queue, whose start handler notes the time.
 * Sounds are pushed at a known time, and the recorded starts are compared once the time has run.
 */
#include <QTest>

#include "engine/SoundQueue.h"

using vbrick::Sound;
using vbrick::SoundQueue;

namespace {

using Sounds = std::vector<Sound>;

// A queue whose starts are stamped with the brick time they happened at.
struct Player {
    std::int64_t nowMs = 0;
    std::vector<std::int64_t> startedAt;
    // The handler holds this, so a copied Player would still report its starts to the original.
    SoundQueue queue{[this](const Sound&) { startedAt.push_back(nowMs); }};

    void tick(int ms) {
        for (int i = 0; i < ms; ++i) {
            // The clock moves first, so a 200 ms tone begun at 0 ends in tick 200 and its
            // successor is stamped 200.
            ++nowMs;
            queue.tick();
        }
    }
};

}  // namespace

Q_DECLARE_METATYPE(Sounds)

class tst_SoundQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void playsOneAfterAnother_data();
    void playsOneAfterAnother();
    void fullQueueDropsNewSound();
    void clearSilencesAndStartsAfresh();
};

void tst_SoundQueue::playsOneAfterAnother_data() {
    QTest::addColumn<Sounds>("sounds");
    QTest::addColumn<std::vector<std::int64_t>>("starts");
    QTest::addColumn<int>("emptyAt");

    QTest::newRow("tones back to back")
        << Sounds{Sound::tone(880, 200), Sound::tone(988, 200), Sound::tone(1319, 400)}
        << std::vector<std::int64_t>{0, 200, 400} << 800;
    // The gaps between the starts are the presets' lengths: 50, 300, 400, 400, 500 and, up to
    // 1900, 250 ms.
    QTest::newRow("presets with their own lengths")
        << Sounds{Sound::fromPreset(0), Sound::fromPreset(1), Sound::fromPreset(2),
                  Sound::fromPreset(3), Sound::fromPreset(4), Sound::fromPreset(5)}
        << std::vector<std::int64_t>{0, 50, 350, 750, 1150, 1650} << 1900;
}

void tst_SoundQueue::playsOneAfterAnother() {
    QFETCH(Sounds, sounds);
    QFETCH(std::vector<std::int64_t>, starts);
    QFETCH(int, emptyAt);

    Player player;
    for (const Sound& sound : sounds) QVERIFY(player.queue.push(sound));
    // One tick before the end the last sound must still be listed, since a playing sound keeps its
    // place.
    player.tick(emptyAt - 1);
    QCOMPARE(player.queue.sounds().size(), std::size_t{1});
    player.tick(1);

    QCOMPARE(player.startedAt, starts);
    QVERIFY(player.queue.sounds().empty());
}

void tst_SoundQueue::fullQueueDropsNewSound() {
    Player player;
    for (int i = 0; i < SoundQueue::kCapacity; ++i)
        QVERIFY(player.queue.push(Sound::tone(440, 10)));

    QVERIFY(!player.queue.push(Sound::tone(2000, 10)));
    QCOMPARE(player.queue.sounds().size(), std::size_t{SoundQueue::kCapacity});
    QCOMPARE(player.queue.sounds().back().hertz, 440);

    // Ten ticks finish the first tone and free one place.
    player.tick(10);
    QVERIFY(player.queue.push(Sound::tone(2000, 10)));
    player.tick(10 * SoundQueue::kCapacity);
    QCOMPARE(player.startedAt.size(), std::size_t{SoundQueue::kCapacity + 1});
}

void tst_SoundQueue::clearSilencesAndStartsAfresh() {
    Player player;
    player.queue.push(Sound::tone(440, 100));
    player.queue.push(Sound::tone(440, 100));
    player.tick(30);

    player.queue.clear();
    player.tick(500);
    QCOMPARE(player.startedAt.size(), std::size_t{1});

    QVERIFY(player.queue.push(Sound::fromPreset(0)));
    // A push to an empty queue starts the sound at once, without a tick: 30 + 500 = 530.
    QCOMPARE(player.startedAt.back(), std::int64_t{530});
    player.tick(50);
    QVERIFY(player.queue.sounds().empty());
}

QTEST_GUILESS_MAIN(tst_SoundQueue)
#include "tst_soundqueue.moc"
