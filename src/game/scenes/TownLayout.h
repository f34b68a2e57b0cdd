#pragma once
#include <cstdint>
#include <vector>

#include "game/content/TownRecord.h"
#include "platform/services/Math.h"

namespace zunk::scenes::town {

// A rectangle of ground in x-z, m.
struct Rect {
    float x0, z0, x1, z1;
    float Width() const { return x1 - x0; }
    float Depth() const { return z1 - z0; }
    engine::Vector3 Center(float y) const { return {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}; }
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

// What is left of `from` with `hole` cut out: up to four rectangles.
std::vector<Rect> Subtract(const Rect& from, const Rect& hole);

// A building on its plot: footprint, height and which of the palette's paints it wears.
struct BuildingPlot {
    Rect footprint;
    float heightM;
    int paint;
};

// A small deterministic random source, so the same seed lays the same town on every machine.
class TownRandom {
public:
    // xorshift never leaves 0, so no seed may start it there.
    explicit TownRandom(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {
        if (state_ == 0) state_ = 1;
    }
    float Uniform(float low, float high);
    int Below(int count);

private:
    std::uint32_t state_;
};

// One block of the town between four streets: its kerb-to-kerb slab pieces (the corners cut
// for roundabouts taken out) and its kind.
struct TownBlock {
    Rect area;                // kerb to kerb, before the cuts
    std::vector<Rect> slabs;  // the raised pavement actually laid
    std::vector<Rect> holes;  // the cuts, where nothing may stand
    content::BlockKind kind = content::BlockKind::Buildings;
    float minHeightM = 8.0f;
    float maxHeightM = 30.0f;
    int column = 0;
    int row = 0;
};

// Every block of the town, column by column.
std::vector<TownBlock> LayBlocks(const content::TownRecord& town);

// The buildings along the four streets round a block, fronts at the back of its pavement,
// none standing in a hole, none overlapping another.
std::vector<BuildingPlot> LayBuildings(const TownBlock& block, float pavementWidthM, int paints,
                                       TownRandom& random);

// Lamp posts along every street, on both pavements, every `lampSpacingM`, clear of junctions.
std::vector<engine::Vector3> LayLamps(const content::TownRecord& town, const std::vector<TownBlock>& blocks);

// The dashes down the middle of every street between junctions: centre and whether it runs along x.
struct LaneDash {
    engine::Vector3 centerM;
    bool alongX;
};
std::vector<LaneDash> LayLaneDashes(const content::TownRecord& town);

// The whole paved area, kerb to kerb round the outermost streets.
Rect TownArea(const content::TownRecord& town);

}  // namespace zunk::scenes::town
