#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Math.h"

namespace zunk::content {

inline constexpr const char* kTownFile = "town.json";

// What fills the ground between four streets.
enum class BlockKind {
    Buildings,  // a row of buildings along each street, a yard behind them
    Park,       // grass and trees
    Plaza,      // paving, open to drive on past the kerb
};

// One block given its own look; the others are Buildings with the town's heights. Column and
// row count the gaps between the street lines from the lowest x and z.
struct TownBlockRecord {
    int column = 0;
    int row = 0;
    BlockKind kind = BlockKind::Buildings;
    float minHeightM = 8.0f;
    float maxHeightM = 30.0f;
};

// A roundabout on a junction: a round island the traffic drives around; the corners of the
// blocks around it are cut back to the outer radius.
struct RoundaboutRecord {
    engine::Vector3 centerM{0.0f};
    float islandRadiusM = 8.0f;
    float outerRadiusM = 22.0f;
};

enum class LandmarkKind { Tower, Fountain, Lighthouse };

struct LandmarkRecord {
    std::string name;
    LandmarkKind kind = LandmarkKind::Tower;
    engine::Vector3 positionM{0.0f};
    float heightM = 30.0f;
};

// A flat rectangle of ground (x, z centre and size), for the harbour's quay and pier.
struct AreaRecord {
    engine::Vector3 centerM{0.0f};
    engine::Vector3 sizeM{10.0f, 0.0f, 10.0f};  // y unused
};

// A block of containers: columns along its heading, rows across it, stacked `stack` high.
struct ContainerStackRecord {
    engine::Vector3 positionM{0.0f};
    float headingDeg = 0.0f;
    int columns = 3;
    int rows = 2;
    int stack = 2;
};

// The waterfront past the last street: a quay to drive on, the water beyond its wall, a pier
// out into it, cranes on the quay and containers stacked on it.
struct HarbourRecord {
    AreaRecord quay;
    AreaRecord pier;
    std::vector<engine::Vector3> cranesM;
    std::vector<ContainerStackRecord> containers;
};

// A ramp to jump: a slab tilted up along its heading.
struct RampRecord {
    engine::Vector3 positionM{0.0f};
    float headingDeg = 0.0f;
    float widthM = 6.0f;
    float lengthM = 10.0f;
    float heightM = 1.5f;  // of its high end
};

// Something loose standing at a place: a parked car, a cone.
struct PlacedRecord {
    engine::Vector3 positionM{0.0f};
    float headingDeg = 0.0f;
};

// Evenly spaced cones from one point to another, both ends included.
struct ConeRowRecord {
    engine::Vector3 fromM{0.0f};
    engine::Vector3 toM{0.0f};
    int count = 1;
};

// The town the missions share, as town.json describes it. The builder lays the repeated things
// out from it (buildings along each block, lamps along each street) the same way every time.
struct TownRecord {
    std::vector<float> streetsXM;  // the centre lines of the streets running along z, ascending
    std::vector<float> streetsZM;  // the centre lines of the streets running along x, ascending
    float roadWidthM = 12.0f;      // kerb to kerb
    float pavementWidthM = 3.0f;
    float kerbHeightM = 0.15f;
    float lampSpacingM = 36.0f;
    float minHeightM = 8.0f;  // of buildings, unless a block says otherwise
    float maxHeightM = 30.0f;
    int seed = 1;  // the same seed lays the same town
    std::vector<TownBlockRecord> blocks;
    std::vector<RoundaboutRecord> roundabouts;
    std::vector<LandmarkRecord> landmarks;
    std::optional<HarbourRecord> harbour;
    std::vector<RampRecord> ramps;
    std::vector<PlacedRecord> parkedCars;
    std::vector<ConeRowRecord> cones;
    float parkedCarMassKg = 1100.0f;
    float coneMassKg = 4.0f;
    bool usable = false;  // false: the file could not be read or has no streets; nothing is built
};

}  // namespace zunk::content
