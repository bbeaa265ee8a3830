/*
 * Draws path pictures and reads their pixels back to check the start ring, the end arrow and the
 * bump crosses; the length of the scale bar is checked by calculation alone. Two tests draw a real
 * run, for which runInArena downloads a program into a simulation, advances it step by step and
 * collects the path, the poses and the bumps. The heading test uses a made-up path instead. Marks
 * are recognised by their exact colour, and pixel positions are converted to floor centimetres
 * before they are compared.
 */
#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "component/BrickDispatch.h"
#include "component/Download.h"
#include "sim/Simulation.h"
#include "tools/PathPicture.h"
#include "tools/RunWatch.h"
#include "world/BuiltInScenes.h"
#include "world/Vehicle.h"

using namespace vbrick;

namespace {

// A ready-made program run in the arena as the runner runs it: downloaded, started, watched
// every 10 ms of brick time.
struct ArenaRun {
    Scene scene;
    DrivenPath driven;
    Pose start;
    Pose end;
    // The watch's own count, kept beside the points in driven so that the two can be compared.
    qint64 bumps = 0;
};

ArenaRun runInArena(const QString& program, int runMs) {
    Simulation simulation(loadBuiltInScene(BuiltInScene::Arena), 1);
    BrickDispatch dispatch(simulation);
    RunWatch watch(simulation);
    // Taken before the download, so that it is the pose ahead of any movement.
    const Pose start = simulation.world().pose();
    download(
        dispatch,
        readProgramFile(QStringLiteral(KIWA_PROGRAMS_DIR "/") + program + QStringLiteral(".calls")),
        0);
    // Sampling follows every step. A runMs that is not a multiple of the interval runs on to the
    // next full one.
    for (int done = 0; done < runMs; done += RunWatch::kIntervalMs) {
        simulation.advance(RunWatch::kIntervalMs);
        watch.sample();
    }
    const Pose end = simulation.world().pose();
    return {simulation.world().scene(),
            {simulation.world().path(), end.heading, watch.bumpPoints()},
            start,
            end,
            watch.bumps()};
}

// The pixels of exactly that colour within radiusCm of a floor point, and their centre.
struct Found {
    int count = 0;
    // Stays at the origin when no pixel matched, so it means something only with a count above 0.
    QPointF centreCm;
};

Found pixelsOf(const QImage& picture, const QColor& colour, QPointF aroundCm, double radiusCm,
               double pixelsPerCm) {
    Found found;
    QPointF sum;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The half pixel moves from the corner to the middle of the pixel: at 4 px/cm, pixel 0
            // lies at 0.125 cm.
            const QPointF cm = QPointF(x + 0.5, y + 0.5) / pixelsPerCm;
            if (QLineF(cm, aroundCm).length() > radiusCm) continue;
            // Pixels blended with the background at a mark's edge do not match, so a count is
            // lower than the painted area and the tests ask only for minimums.
            if (picture.pixelColor(x, y).rgb() != colour.rgb()) continue;
            ++found.count;
            sum += cm;
        }
    }
    if (found.count > 0) found.centreCm = sum / found.count;
    return found;
}

// How far a point lies from the nearest thing the bumper can strike.
double distanceToSomethingSolid(const Scene& scene, QPointF point) {
    const QSizeF size = scene.sizeCm();
    // Begins with the four edges of the floor, which can be struck like a wall.
    double nearest =
        std::min({point.x(), point.y(), size.width() - point.x(), size.height() - point.y()});
    for (const Obstacle& obstacle : scene.obstacles) {
        const QRectF bounds = obstacle.bounds();
        if (obstacle.shape == Obstacle::Shape::Circle) {
            // The width of a circle is its diameter. The result is negative for a point inside.
            nearest = std::min(
                nearest, QLineF(point, obstacle.centre).length() - obstacle.size.width() / 2.0);
        } else {
            // The gap to the rectangle along x, 0 within its span. For sides at 10 and 20 and a
            // point at 7 it is 3; with a gap of 4 along y the distance becomes 5.
            const double dx =
                std::max({bounds.left() - point.x(), 0.0, point.x() - bounds.right()});
            const double dy =
                std::max({bounds.top() - point.y(), 0.0, point.y() - bounds.bottom()});
            nearest = std::min(nearest, std::hypot(dx, dy));
        }
    }
    for (const Wall& wall : scene.walls) {
        const QPointF along = wall.to - wall.from;
        const double length2 = QPointF::dotProduct(along, along);
        // Where along the wall the nearest point lies, from 0 at one end to 1 at the other. The
        // clamp keeps it on the wall for points beyond an end; the wall must have a length, as it
        // is the divisor.
        const double t =
            std::clamp(QPointF::dotProduct(point - wall.from, along) / length2, 0.0, 1.0);
        // The wall is stored as its centre line, so half the thickness comes off to reach its
        // face.
        nearest =
            std::min(nearest, QLineF(point, wall.from + t * along).length() - kWallThicknessCm / 2);
    }
    return nearest;
}

}  // namespace

class tst_PathPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QUADRAT ends where it starts: the end's arrow lies inside the start's ring, and both show.
    void startAndEndBothShowWhereTheyMeet() {
        const ArenaRun run = runInArena(QStringLiteral("square"), 20000);
        // A condition for the rest: if the run did not close, the marks would not overlap and the
        // counts would prove nothing about that case.
        QVERIFY2(QLineF(run.start.position(), run.end.position()).length() < 1.0,
                 "the square no longer ends at its start");
        const QImage picture = pathPicture(run.scene, run.driven);
        const double scale = run.scene.pixelsPerCm;
        const Found start = pixelsOf(picture, pathmarks::kStart, run.start.position(), 8.0, scale);
        const Found end = pixelsOf(picture, pathmarks::kEnd, run.end.position(), 8.0, scale);
        // The ring's whole circumference at 4 px/cm is some 140 pixels long and 4 wide.
        QVERIFY2(start.count > 200, qPrintable(QString::number(start.count)));
        QVERIFY2(end.count > 50, qPrintable(QString::number(end.count)));
        // The ring stays centred on the start: nothing covers one side of it.
        QVERIFY2(QLineF(start.centreCm, run.start.position()).length() < 1.0,
                 qPrintable(QStringLiteral("ring centred at %1, %2")
                                .arg(start.centreCm.x())
                                .arg(start.centreCm.y())));
    }

    void endArrowPointsTheEndHeading_data() {
        QTest::addColumn<double>("heading");
        for (const double heading : {0.0, 90.0, 180.0, 270.0, 45.0}) {
            QTest::addRow("%g degrees", heading) << heading;
        }
    }

    void endArrowPointsTheEndHeading() {
        QFETCH(double, heading);
        const Scene scene = loadBuiltInScene(BuiltInScene::Arena);
        const QPointF end(100.0, 75.0);
        // The path runs along x whatever the heading, so an arrow that followed the last stretch
        // instead of the given heading would fail in every row but 0 degrees.
        const QImage picture = pathPicture(scene, {{QPointF(60.0, 75.0), end}, heading, {}});
        const double radians = heading * std::numbers::pi / 180.0;
        // Picture rows grow downwards, so 90 degrees, with the direction (0, 1), points down.
        const QPointF ahead(std::cos(radians), std::sin(radians));
        // The arrow reaches farther ahead of the end, to its tip, than behind it.
        double front = 0.0;
        double back = 0.0;
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QPointF offset = QPointF(x + 0.5, y + 0.5) / scene.pixelsPerCm - end;
                if (picture.pixelColor(x, y).rgb() != pathmarks::kEnd.rgb() ||
                    QLineF(QPointF(), offset).length() > 8.0) {
                    continue;
                }
                ++count;
                // The projection onto the heading gives the reach in that direction; at 0 degrees
                // it is simply the x offset. Its negative gives the reach to the rear.
                front = std::max(front, QPointF::dotProduct(offset, ahead));
                back = std::max(back, -QPointF::dotProduct(offset, ahead));
            }
        }
        QVERIFY(count > 50);
        // The margin of 0.8 cm is about three pixels at 4 px/cm, so a mark that reaches equally
        // far both ways does not pass by rounding.
        QVERIFY2(front > back + 0.8,
                 qPrintable(QStringLiteral("%1 cm ahead, %2 cm behind").arg(front).arg(back)));
    }

    // The obstacle program strikes walls and obstacles: each bump is marked where the front of
    // the vehicle met something solid.
    void bumpsMarkedWhereTheyHappened() {
        const ArenaRun run = runInArena(QStringLiteral("obstacle"), 40000);
        // Without this a run that hit nothing would pass, as the loop below would have no bump to
        // look at.
        QVERIFY2(run.bumps >= 2, qPrintable(QString::number(run.bumps)));
        QCOMPARE(static_cast<int>(run.driven.bumps.size()), run.bumps);
        const QImage picture = pathPicture(run.scene, run.driven);
        for (const QPointF& bump : run.driven.bumps) {
            const QString where = QStringLiteral("bump at %1, %2").arg(bump.x()).arg(bump.y());
            // Within the cross's reach: a bump into a corner is marked between its two walls,
            // 2.6 cm from each.
            QVERIFY2(distanceToSomethingSolid(run.scene, bump) < 2.8, qPrintable(where));
            QVERIFY2(
                pixelsOf(picture, pathmarks::kBump, bump, 3.0, run.scene.pixelsPerCm).count > 10,
                qPrintable(where));
        }
    }

    void scaleBarFitsThePicture_data() {
        QTest::addColumn<double>("pixelsPerCm");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lengthCm");
        // The bar is the longest round length within a fifth of the picture's width: 800 px at 4
        // px/cm are 200 cm, a fifth is 40, and 20 is the step below.
        QTest::newRow("arena") << 4.0 << 800 << 20;
        QTest::newRow("sheet") << 4.0 << 520 << 20;
        // 250 cm wide, so a fifth is 50 and the limit itself still counts as fitting.
        QTest::newRow("a fifth exactly") << 4.0 << 1000 << 50;
        QTest::newRow("a wide hall") << 1.0 << 4000 << 500;
        // 300 px at 20 px/cm are 15 cm; a fifth is 3, which leaves 2.
        QTest::newRow("a close-up") << 20.0 << 300 << 2;
        // A fifth is only 0.5 cm here, less than the shortest bar, and the answer is still 1
        // rather than 0.
        QTest::newRow("too small for any") << 4.0 << 10 << 1;
    }

    void scaleBarFitsThePicture() {
        QFETCH(double, pixelsPerCm);
        QFETCH(int, width);
        QFETCH(int, lengthCm);
        QCOMPARE(scaleBarCm(pixelsPerCm, width), lengthCm);
    }
};

// Creates a GUI application, unlike a guiless main, because Qt needs one to paint text into a
// picture.
QTEST_MAIN(tst_PathPicture)
#include "tst_pathpicture.moc"
