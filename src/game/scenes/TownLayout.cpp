/*
 * Turns a town record into ground geometry: blocks with their pavement slabs, building plots, lamp
 * posts and lane dashes. Streets are centre lines in x and z, all of one road width, and a block
 * fills the space between neighbouring lines less the roundabout squares and its own corners.
 * LayBlocks runs first, because LayBuildings works on one of its blocks and LayLamps checks its
 * posts against their slabs; the dashes need only the record. Chance enters only through the
 * TownRandom passed to LayBuildings, whose state moves on with each draw, so the order of draws
 * shapes the town.
 */
#include "game/scenes/TownLayout.h"

#include <algorithm>
#include <cmath>

namespace zunk::scenes::town {
namespace {

constexpr float kMinBuildingWidthM = 10.0f;
constexpr float kMaxBuildingWidthM = 24.0f;
constexpr float kMinBuildingDepthM = 12.0f;
constexpr float kMaxBuildingDepthM = 18.0f;
constexpr float kMaxGapM = 2.5f;
constexpr float kLampFromKerbM = 0.7f;
constexpr float kClearOfJunctionM = 4.0f;  // lamps and dashes keep this far from a crossing street
constexpr float kDashM = 3.0f;
constexpr float kDashSpacingM = 9.0f;
// Each block's corners are cut back this far, as a kerb is rounded, so a car turning right from
// its lane clears the corner.
constexpr float kCornerCutM = 4.0f;

// Replaces each slab with what Subtract leaves of it: one clear of the hole stays whole, one
// inside it vanishes. The pieces go to a second list because the first is still being walked.
void Cut(std::vector<Rect>& slabs, const Rect& hole) {
    std::vector<Rect> left;
    for (const Rect& slab : slabs)
        for (const Rect& piece : Subtract(slab, hole)) left.push_back(piece);
    slabs = std::move(left);
}

// Edges count as inside here, whereas Rect::Overlaps does not count rectangles that merely touch.
bool Contains(const Rect& r, float x, float z) {
    return x >= r.x0 && x <= r.x1 && z >= r.z0 && z <= r.z1;
}

bool OnSlab(const std::vector<TownBlock>& blocks, float x, float z) {
    for (const TownBlock& block : blocks)
        for (const Rect& slab : block.slabs)
            if (Contains(slab, x, z)) return true;
    return false;
}

bool NearRoundabout(const content::TownRecord& town, float x, float z, float marginM) {
    for (const content::RoundaboutRecord& ring : town.roundabouts)
        if (std::hypot(x - ring.centerM.x, z - ring.centerM.z) < ring.outerRadiusM + marginM) return true;
    return false;
}

// Calls `at(along)` every `spacing` along each stretch of a street between the lines crossing it.
template <typename At>
void AlongStretches(const std::vector<float>& crossing, float halfRoad, float spacing, At at) {
    // Written as i + 1 < size, since size() - 1 would wrap round on an empty list. With fewer than
    // two lines nothing is placed.
    for (std::size_t i = 0; i + 1 < crossing.size(); ++i) {
        const float from = crossing[i] + halfRoad + kClearOfJunctionM;
        const float to = crossing[i + 1] - halfRoad - kClearOfJunctionM;
        if (to <= from) continue;
        // The points are centred in the stretch, with the remainder split between its ends. A 40 m
        // stretch at 9 m spacing takes 4 steps and leaves 4 m over, so points fall at 2, 11, 20,
        // 29 and 38. A stretch shorter than the spacing gets one point, in its middle. The spacing
        // must be above zero.
        const int steps = static_cast<int>(std::floor((to - from) / spacing));
        const float start = from + ((to - from) - static_cast<float>(steps) * spacing) * 0.5f;
        for (int k = 0; k <= steps; ++k) at(start + static_cast<float>(k) * spacing);
    }
}

}  // namespace

std::vector<Rect> Subtract(const Rect& from, const Rect& hole) {
    if (!from.Overlaps(hole)) return {from};
    std::vector<Rect> out;
    const float hx0 = std::max(from.x0, hole.x0), hx1 = std::min(from.x1, hole.x1);
    const float hz0 = std::max(from.z0, hole.z0), hz1 = std::min(from.z1, hole.z1);
    // The side pieces take the full depth and the other two only the hole's width, so no pieces
    // overlap. Cutting {4, 4, 6, 6} from {0, 0, 10, 10} leaves areas of 40, 40, 8 and 8, which is
    // 100 less 4.
    if (hx0 > from.x0) out.push_back({from.x0, from.z0, hx0, from.z1});
    if (hx1 < from.x1) out.push_back({hx1, from.z0, from.x1, from.z1});
    if (hz0 > from.z0) out.push_back({hx0, from.z0, hx1, hz0});
    if (hz1 < from.z1) out.push_back({hx0, hz1, hx1, from.z1});
    return out;
}

float TownRandom::Uniform(float low, float high) {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dropping 8 bits leaves 24, as many as a float holds exactly, so the fraction stays below 1.
    // The scaled sum can still round up to `high`.
    return low + (high - low) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

int TownRandom::Below(int count) {
    // The min catches a draw that rounds up to `count`. The count must be at least 1 for the
    // result to be a valid index.
    return std::min(count - 1, static_cast<int>(Uniform(0.0f, static_cast<float>(count))));
}

Rect TownArea(const content::TownRecord& town) {
    const float h = town.roadWidthM * 0.5f;
    // Relies on both street lists being non-empty and in ascending order, as front and back are
    // taken for the outermost streets.
    return {town.streetsXM.front() - h, town.streetsZM.front() - h, town.streetsXM.back() + h,
            town.streetsZM.back() + h};
}

std::vector<TownBlock> LayBlocks(const content::TownRecord& town) {
    std::vector<TownBlock> blocks;
    const float h = town.roadWidthM * 0.5f;
    for (std::size_t c = 0; c + 1 < town.streetsXM.size(); ++c)
        for (std::size_t r = 0; r + 1 < town.streetsZM.size(); ++r) {
            TownBlock block;
            block.column = static_cast<int>(c);
            block.row = static_cast<int>(r);
            // Streets at 0 and 60 with a 10 m road give a block from 5 to 55.
            block.area = {town.streetsXM[c] + h, town.streetsZM[r] + h, town.streetsXM[c + 1] - h,
                          town.streetsZM[r + 1] - h};
            block.minHeightM = town.minHeightM;
            block.maxHeightM = town.maxHeightM;
            // The town's heights set above are the defaults. The loop does not stop at a match, so
            // the last record for a block wins.
            for (const content::TownBlockRecord& given : town.blocks)
                if (given.column == block.column && given.row == block.row) {
                    block.kind = given.kind;
                    block.minHeightM = given.minHeightM;
                    block.maxHeightM = given.maxHeightM;
                }
            for (const content::RoundaboutRecord& ring : town.roundabouts) {
                const Rect square{ring.centerM.x - ring.outerRadiusM, ring.centerM.z - ring.outerRadiusM,
                                  ring.centerM.x + ring.outerRadiusM, ring.centerM.z + ring.outerRadiusM};
                // The whole square is kept, even where it reaches beyond the block; Subtract clips
                // it when the slabs are cut.
                if (block.area.Overlaps(square)) block.holes.push_back(square);
            }
            block.slabs = {block.area};
            for (const Rect& hole : block.holes) Cut(block.slabs, hole);
            const Rect& a = block.area;
            // Corner squares are taken from the slabs but not recorded as holes, so they never
            // block a building in LayBuildings.
            const float k = kCornerCutM;
            for (const Rect& corner :
                 {Rect{a.x0, a.z0, a.x0 + k, a.z0 + k}, Rect{a.x1 - k, a.z0, a.x1, a.z0 + k},
                  Rect{a.x0, a.z1 - k, a.x0 + k, a.z1}, Rect{a.x1 - k, a.z1 - k, a.x1, a.z1}})
                Cut(block.slabs, corner);
            blocks.push_back(std::move(block));
        }
    return blocks;
}

std::vector<BuildingPlot> LayBuildings(const TownBlock& block, float pavementWidthM, int paints,
                                       TownRandom& random) {
    std::vector<BuildingPlot> plots;
    const Rect& a = block.area;
    const float p = pavementWidthM;
    // Each side of the block: where its row of fronts runs, along x or z, facing which way.
    struct Side {
        bool alongX;
        float from, to;  // along the street
        float front;     // the fronts' line, across
        float inward;    // +1 when the building extends to higher coordinates from its front
    };
    // The rows along x run the full length and own the corners. The rows along z start and end one
    // greatest building depth further in, so they stay clear of those corner buildings. For a
    // block from 0 to 100 with a 4 m pavement, that is 4 to 96 along x and 22 to 78 along z.
    const Side sides[] = {
        {true, a.x0 + p, a.x1 - p, a.z0 + p, 1.0f},
        {true, a.x0 + p, a.x1 - p, a.z1 - p, -1.0f},
        {false, a.z0 + p + kMaxBuildingDepthM, a.z1 - p - kMaxBuildingDepthM, a.x0 + p, 1.0f},
        {false, a.z0 + p + kMaxBuildingDepthM, a.z1 - p - kMaxBuildingDepthM, a.x1 - p, -1.0f},
    };
    for (const Side& side : sides) {
        float at = side.from;
        // The last building is trimmed to the space left: with 14 m remaining, a draw of 20
        // becomes 14. A remainder under 10 m stays empty, so no front is narrower than the
        // minimum.
        while (side.to - at >= kMinBuildingWidthM) {
            const float width =
                std::min(random.Uniform(kMinBuildingWidthM, kMaxBuildingWidthM), side.to - at);
            const float depth = random.Uniform(kMinBuildingDepthM, kMaxBuildingDepthM);
            const float height = random.Uniform(block.minHeightM, block.maxHeightM);
            const int paint = random.Below(paints);
            const float back = side.front + side.inward * depth;
            const float c0 = std::min(side.front, back), c1 = std::max(side.front, back);
            const Rect footprint = side.alongX ? Rect{at, c0, at + width, c1} : Rect{c0, at, c1, at + width};
            const Rect clearance{footprint.x0 - 1.0f, footprint.z0 - 1.0f, footprint.x1 + 1.0f,
                                 footprint.z1 + 1.0f};
            const bool blocked = std::any_of(block.holes.begin(), block.holes.end(),
                                             [&](const Rect& hole) { return hole.Overlaps(clearance); });
            // A blocked plot has already used its draws and still takes up its width, so a hole
            // leaves a gap without shifting the rest of the row.
            if (!blocked) plots.push_back({footprint, height, paint});
            at += width + random.Uniform(0.0f, kMaxGapM);
        }
    }
    return plots;
}

std::vector<engine::Vector3> LayLamps(const content::TownRecord& town, const std::vector<TownBlock>& blocks) {
    std::vector<engine::Vector3> lamps;
    const float h = town.roadWidthM * 0.5f;
    const float off = h + kLampFromKerbM;
    auto keep = [&](float x, float z) {
        // The slab test drops posts with no pavement under them, such as those on the outer side
        // of the outermost streets, where there is no block.
        if (OnSlab(blocks, x, z) && !NearRoundabout(town, x, z, 2.0f)) lamps.push_back({x, 0.0f, z});
    };
    for (float x : town.streetsXM)
        AlongStretches(town.streetsZM, h, town.lampSpacingM, [&](float z) {
            keep(x - off, z);
            keep(x + off, z);
        });
    for (float z : town.streetsZM)
        AlongStretches(town.streetsXM, h, town.lampSpacingM, [&](float x) {
            keep(x, z - off);
            keep(x, z + off);
        });
    return lamps;
}

std::vector<LaneDash> LayLaneDashes(const content::TownRecord& town) {
    std::vector<LaneDash> dashes;
    const float h = town.roadWidthM * 0.5f;
    for (float x : town.streetsXM)
        AlongStretches(town.streetsZM, h, kDashSpacingM, [&](float z) {
            // The flag tells the dash's direction: false on streets running along z, true on those
            // along x. The test measures from the dash's centre, and its margin is a full dash
            // length.
            if (!NearRoundabout(town, x, z, kDashM)) dashes.push_back({{x, 0.0f, z}, false});
        });
    for (float z : town.streetsZM)
        AlongStretches(town.streetsXM, h, kDashSpacingM, [&](float x) {
            if (!NearRoundabout(town, x, z, kDashM)) dashes.push_back({{x, 0.0f, z}, true});
        });
    return dashes;
}

}  // namespace zunk::scenes::town
