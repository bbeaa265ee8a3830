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

constexpr double kStepSeconds = 0.001;
constexpr double kPathSpacingCm = 0.5;

}  // namespace

World::World(Scene scene, std::mt19937 noise)
    : scene_(std::move(scene)),
      light_(scene_.floor, scene_.pixelsPerCm),
      vehicle_(scene_.start),
      noise_(noise) {
    reset();
}

void World::setScene(Scene scene) {
    scene_ = std::move(scene);
    light_ = LightMap(scene_.floor, scene_.pixelsPerCm);
    reset();
}

void World::step(int dtMs, const Motors& motors) {
    for (int ms = 0; ms < dtMs; ++ms) {
        const QPointF before = vehicle_.pose().position();
        vehicle_.step(kStepSeconds, motors);
        const QPointF after = vehicle_.pose().position();
        const QPointF move = after - before;
        const double moved = std::abs(move.x()) + std::abs(move.y());  // never below the distance
        // Exact, unlike QPointF's fuzzy ==: every move, however small, must use up freeTravel_.
        if (moved == 0.0) continue;
        if (moved < freeTravel_) {
            freeTravel_ -= moved;
        } else {
            const QPointF allowed = resolveMove(scene_, before, after);
            vehicle_.setPosition(allowed);
            freeTravel_ = clearance(scene_, allowed);
        }
        recordPath();
    }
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

void World::clearPath() {
    path_.assign(1, vehicle_.pose().position());
}

void World::recordPath() {
    const QPointF here = vehicle_.pose().position();
    const QPointF offset = here - path_.back();
    if (QPointF::dotProduct(offset, offset) < kPathSpacingCm * kPathSpacingCm) return;
    path_.push_back(here);
    if (path_.size() > kMaxPathPoints) thinOlderPath(path_);
}

int World::lightPercent(int sensor) {
    return light_.reading(vehicle_.sensorPosition(sensor), noise_);
}

bool World::bumperPressed() const {
    return frontTouching(scene_, vehicle_.pose());
}

std::size_t World::addObstacle(const Obstacle& obstacle) {
    scene_.obstacles.push_back(obstacle);
    freeTravel_ = 0.0;
    return scene_.obstacles.size() - 1;
}

void World::moveObstacle(std::size_t index, QPointF centre) {
    scene_.obstacles.at(index).centre = centre;
    freeTravel_ = 0.0;
}

void World::removeObstacle(std::size_t index) {
    if (index >= scene_.obstacles.size()) throw std::out_of_range("obstacle index out of range");
    scene_.obstacles.erase(scene_.obstacles.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace vbrick
