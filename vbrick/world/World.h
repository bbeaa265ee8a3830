#pragma once

#include <QPointF>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/MotorState.h"
#include "world/LightMap.h"
#include "world/Pose.h"
#include "world/Scene.h"
#include "world/Vehicle.h"

namespace vbrick {

// How many points the driven path keeps at the most.
inline constexpr std::size_t kMaxPathPoints = 20000;
// Halves the density of the older half of a path, keeping its first point.
void thinOlderPath(std::vector<QPointF>& path);

// The vehicle in its scene: moves it in fixed 1 ms steps, keeps it out of walls and obstacles,
// reads its sensors and remembers the way its axle midpoint has driven.
class World {
public:
    // The noise source makes light readings repeat exactly for a given seed.
    World(Scene scene, std::mt19937 noise);

    const Scene& scene() const { return scene_; }
    // Takes a new scene and puts the vehicle at its start.
    void setScene(Scene scene);
    // Counts the scenes taken by setScene, so that whoever keeps something about the scene (its
    // edits, its picture) tells a scene put in by someone else from the one it knows.
    std::uint64_t sceneNumber() const { return sceneNumber_; }

    // The motors the vehicle runs with from now on.
    void drive(const Motors& motors) { vehicle_.drive(motors); }
    // Advances by dtMs milliseconds with the motors last given to drive(), one millisecond at a
    // time.
    void step(int dtMs);
    // Advances by dtMs milliseconds with these motors from now on.
    void step(int dtMs, const Motors& motors) {
        drive(motors);
        step(dtMs);
    }
    // Advances by ms milliseconds with every motor off, as step() would, when the vehicle stands
    // still: nothing moves, and the light readings' noise goes on from the later millisecond.
    // Answers false and changes nothing when the vehicle still moves.
    bool standStill(int ms);

    const Pose& pose() const { return vehicle_.pose(); }
    double turntableDegrees() const { return vehicle_.turntableDegrees(); }
    bool vehicleStandsStill() const { return vehicle_.standsStill(); }
    // Back to the scene's start pose, turntable at 0, path cleared.
    void reset();
    // Puts the vehicle elsewhere, kept on the floor, and starts a new path there.
    void place(QPointF positionCm);
    void turnTo(double headingDegrees);
    // Makes the vehicle's pose the scene's start, where reset() puts it back. Where the vehicle
    // overlaps a wall, an obstacle or the floor's edge it changes nothing and answers false: a
    // scene saved with such a start could not be opened again.
    bool takePoseAsStart();
    // Where reset() puts the vehicle; the caller answers for a start the vehicle fits at.
    void setStart(const Pose& start);
    void rename(const QString& name);

    // Points at least 0.5 cm apart, the first where driving began; the older part thinned once
    // the path holds kMaxPathPoints.
    const std::vector<QPointF>& path() const { return path_; }
    void clearPath();

    // The reading of light sensor 0, 1 or 2 with its noise; throws std::out_of_range otherwise.
    int lightPercent(int sensor);
    bool bumperPressed() const;

    // Obstacles by index into scene().obstacles, walls into scene().walls; a wrong index throws
    // std::out_of_range. Every change is felt at the vehicle's next step.
    std::size_t addObstacle(const Obstacle& obstacle);
    void insertObstacle(std::size_t index, const Obstacle& obstacle);
    void setObstacle(std::size_t index, const Obstacle& obstacle);
    void moveObstacle(std::size_t index, QPointF centre);
    void removeObstacle(std::size_t index);
    void insertWall(std::size_t index, const Wall& wall);
    void setWall(std::size_t index, const Wall& wall);
    void removeWall(std::size_t index);
    // All walls and obstacles at once.
    void setLayout(std::vector<Wall> walls, std::vector<Obstacle> obstacles);

private:
    // Adds the vehicle's position to the path when it lies the spacing or more from the last
    // point, and otherwise works out how far it may move before the next check.
    void checkPath();
    void appendPathPoint();

    // Something in the vehicle's way changed: the next step tests for collisions.
    void layoutChanged() { freeTravel_ = 0.0; }

    Scene scene_;
    std::uint64_t sceneNumber_ = 0;
    LightMap light_;
    Vehicle vehicle_;
    std::vector<QPointF> path_;
    // A reading's noise follows from the seed, the millisecond and the sensor rather than from a
    // sequence: it is the same however often, and whether at all, the sensor is read in that
    // millisecond, so brick time moved in pieces of any size runs as if moved in one.
    std::uint32_t noiseKey_;
    std::uint64_t msStepped_ = 0;
    // How far the vehicle may still move before anything could be in its way: most steps need no
    // collision test at all.
    double freeTravel_ = 0.0;
    // At least the distance from the path's last point to the vehicle: most steps need not work
    // out whether the next point is due.
    double pathTravel_ = 0.0;
};

}  // namespace vbrick
