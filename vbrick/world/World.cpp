#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "world/Collision.h"

namespace vbrick {

// A vehicle that drives for hours would otherwise keep every half centimetre of its way: the
// older half of the path gives up every second point, again whenever the path fills up, so the
// recent way stays exact, the older way keeps its shape, and the path never outgrows the limit.
void thinOlderPath(std::vector<QPointF>& path) {
    const std::size_t older = path.size() / 2;
    std::size_t kept = 1;  // the first point, where driving began, stays
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (i >= older || i % 2 == 0) path[kept++] = path[i];
    }
    path.resize(kept);
}

namespace {

constexpr double kPathSpacingCm = 0.5;
// Below this bound of the way from the path's last point the next point cannot be due: the bound
// sums the moves' |dx| + |dy|, never less than the distance, and the margin to the spacing lies far
// above the rounding of the sums, so skipping the distance there changes no point of the path.
// The margin is a share of the way left, as rounding takes a share of the sums too: each loses at
// most half an ulp of the bound, a few hundredths of the least move that changes a position on a
// floor where the body keeps 9 cm from the edges.
constexpr double kPathCheckShare = 0.8;
constexpr double kPathCheckCm = kPathCheckShare * kPathSpacingCm;

}  // namespace

World::World(Scene scene, std::mt19937 noise)
    : scene_(std::move(scene)),
      light_(scene_.floor, scene_.pixelsPerCm),
      vehicle_(scene_.start),
      noiseKey_(noise()) {
    reset();
}

void World::setScene(Scene scene) {
    scene_ = std::move(scene);
    light_ = LightMap(scene_.floor, scene_.pixelsPerCm);
    ++sceneNumber_;
    reset();
}

void World::step(int dtMs) {
    for (int ms = 0; ms < dtMs; ++ms) {
        ++msStepped_;
        const double beforeX = vehicle_.pose().x;
        const double beforeY = vehicle_.pose().y;
        vehicle_.step();
        // |dx| + |dy|, never below the distance
        const double moved =
            std::abs(vehicle_.pose().x - beforeX) + std::abs(vehicle_.pose().y - beforeY);
        // Exact, unlike QPointF's fuzzy ==: every move, however small, must use up freeTravel_.
        if (moved == 0.0) continue;
        if (moved < freeTravel_) {
            freeTravel_ -= moved;
            pathTravel_ += moved;
        } else {
            const QPointF allowed =
                resolveMove(scene_, {beforeX, beforeY}, vehicle_.pose().position());
            vehicle_.setPosition(allowed);
            freeTravel_ = clearance(scene_, allowed);
            pathTravel_ = kPathSpacingCm;  // the way a resolved move took is not known
        }
        if (pathTravel_ >= kPathCheckCm) checkPath();
    }
}

bool World::standStill(int ms) {
    if (!vehicle_.standsStill()) return false;
    msStepped_ += static_cast<std::uint64_t>(ms);
    return true;
}

void World::reset() {
    vehicle_.reset(scene_.start);
    freeTravel_ = 0.0;
    clearPath();
}

void World::place(QPointF positionCm) {
    const QSizeF floor = scene_.sizeCm();
    const double r = vehicle::kBodyRadiusCm;
    // The upper bounds never fall below the lower ones, even on a floor narrower than the body.
    Pose pose = vehicle_.pose();
    pose.x = std::clamp(positionCm.x(), r, std::max(r, floor.width() - r));
    pose.y = std::clamp(positionCm.y(), r, std::max(r, floor.height() - r));
    vehicle_.setPose(pose);
    freeTravel_ = 0.0;
    clearPath();
}

void World::turnTo(double headingDegrees) {
    Pose pose = vehicle_.pose();
    pose.heading = normalizedDegrees(headingDegrees);
    vehicle_.setPose(pose);
}

bool World::takePoseAsStart() {
    if (bodyOverlaps(scene_, vehicle_.pose().position())) return false;
    scene_.start = vehicle_.pose();
    return true;
}

void World::setStart(const Pose& start) {
    scene_.start = start;
}

void World::rename(const QString& name) {
    scene_.name = name;
}

void World::clearPath() {
    path_.assign(1, vehicle_.pose().position());
    pathTravel_ = 0.0;
}

void World::checkPath() {
    const QPointF offset = vehicle_.pose().position() - path_.back();
    const double squared = QPointF::dotProduct(offset, offset);
    constexpr double kSpacingSquared = kPathSpacingCm * kPathSpacingCm;
    if (squared >= kSpacingSquared) {
        appendPathPoint();
        return;
    }
    // The next check waits until the moves could have carried the vehicle the rest of the way,
    // with the same share of it kept as margin as from a new point: a check at a fixed bound
    // would come every step once the distance lies within the margin of the spacing. The rest
    // s - d is (s^2 - d^2) / (s + d), no less than (s^2 - d^2) / 2s, which needs no square root.
    pathTravel_ =
        kPathCheckCm - kPathCheckShare * (kSpacingSquared - squared) / (2.0 * kPathSpacingCm);
}

void World::appendPathPoint() {
    path_.push_back(vehicle_.pose().position());
    pathTravel_ = 0.0;
    if (path_.size() > kMaxPathPoints) thinOlderPath(path_);
}

int World::lightPercent(int sensor) {
    // splitmix64 of the millisecond and the sensor: cheap, and well spread over its draws.
    std::uint64_t mixed =
        ((msStepped_ * 4 + static_cast<std::uint64_t>(sensor)) ^ (std::uint64_t{noiseKey_} << 32)) +
        0x9E3779B97F4A7C15ULL;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
    mixed ^= mixed >> 31;
    return light_.reading(vehicle_.sensorPosition(sensor), mixed);
}

bool World::bumperPressed() const {
    return frontTouching(scene_, vehicle_.pose());
}

std::size_t World::addObstacle(const Obstacle& obstacle) {
    insertObstacle(scene_.obstacles.size(), obstacle);
    return scene_.obstacles.size() - 1;
}

namespace {

template <typename Item>
void insertAt(std::vector<Item>& items, std::size_t index, const Item& item) {
    if (index > items.size()) throw std::out_of_range("insertion index out of range");
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), item);
}

template <typename Item>
void removeAt(std::vector<Item>& items, std::size_t index) {
    if (index >= items.size()) throw std::out_of_range("removal index out of range");
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

void World::insertObstacle(std::size_t index, const Obstacle& obstacle) {
    insertAt(scene_.obstacles, index, obstacle);
    layoutChanged();
}

void World::setObstacle(std::size_t index, const Obstacle& obstacle) {
    scene_.obstacles.at(index) = obstacle;
    layoutChanged();
}

void World::moveObstacle(std::size_t index, QPointF centre) {
    scene_.obstacles.at(index).centre = centre;
    layoutChanged();
}

void World::removeObstacle(std::size_t index) {
    removeAt(scene_.obstacles, index);
}

void World::insertWall(std::size_t index, const Wall& wall) {
    insertAt(scene_.walls, index, wall);
    layoutChanged();
}

void World::setWall(std::size_t index, const Wall& wall) {
    scene_.walls.at(index) = wall;
    layoutChanged();
}

void World::removeWall(std::size_t index) {
    removeAt(scene_.walls, index);
}

void World::setLayout(std::vector<Wall> walls, std::vector<Obstacle> obstacles) {
    scene_.walls = std::move(walls);
    scene_.obstacles = std::move(obstacles);
    layoutChanged();
}

}  // namespace vbrick
