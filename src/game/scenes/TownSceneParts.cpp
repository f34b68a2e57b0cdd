/*
 * Turns a town record into a tree of game objects under one root. AddTown reads the record,
 * BuildTown lays out the blocks and runs one builder per kind of content, and the finished root is
 * shared by the levels that play in town. Visual and Layer make shapes that are drawn without a
 * collider, while Solid, RoundCollider and MakeBox make what a car runs into, so many objects are
 * a plain box with finer shapes hung on it. Random choices come from generators seeded from the
 * record and passed along by reference, so the number and order of draws affect what is built
 * later.
 */
#include "game/scenes/TownSceneParts.h"

#include <array>
#include <cmath>
#include <string>

#include "game/content/TownReader.h"
#include "game/scenes/ContentBuilders.h"
#include "game/scenes/SceneLook.h"
#include "game/scenes/TownLayout.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/VisibleBody.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;
using town::Rect;

// These counts go with the numbered materials. The parked cars, for one, take n % 4 and ask for
// Parked0 to Parked3, so raising that count also needs a Parked4 material.
constexpr int kBuildingPaints = 6;
constexpr int kContainerPaints = 4;
constexpr int kParkedPaints = 4;

// Heights of the flat layers over the ground (top at 0), far enough apart not to flicker.
constexpr float kAsphaltTopM = 0.03f;
// From low to high the tops are water 0.02, asphalt 0.03, quay 0.05 and marks 0.06. Where two
// layers overlap the higher one shows, so a changed height must keep this order.
constexpr float kMarkTopM = 0.06f;
constexpr float kWaterTopM = 0.02f;
constexpr float kQuayTopM = 0.05f;

// Joins prefix and number into a material name: "Leaves" and 1 ask for Leaves1.
std::shared_ptr<engine::Material> Numbered(const char* prefix, int n) {
    return look::Material(std::string(prefix) + std::to_string(n));
}

// Drawn only: the flat layers, the round shapes over their box colliders, the trims.
GameObject* Visual(GameObject& parent, const std::string& name, PrimitiveType mesh,
                   std::shared_ptr<engine::Material> material, Vector3 position, Vector3 size,
                   Vector3 eulerDeg = Vector3(0.0f), bool shadows = true) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    // The position counts from the parent's origin. For a shape hung on a solid box that is the
    // middle of the box, not its foot, which is why callers take half the height off.
    go->transform().SetLocalPosition(position);
    if (eulerDeg != Vector3(0.0f)) go->transform().SetLocalEulerAngles(eulerDeg);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::PrimitiveMesh(mesh);
    renderer->material = std::move(material);
    // The size goes to the renderer and not to the transform's scale, so it does not stretch
    // anything parented to this object.
    renderer->meshSize = size;
    renderer->castShadows = shadows;
    return go;
}

// A static box to drive into, drawn as it collides.
GameObject* Solid(GameObject& parent, const std::string& name, std::shared_ptr<engine::Material> material,
                  Vector3 position, Vector3 size, Vector3 eulerDeg = Vector3(0.0f)) {
    GameObject* go = MakeBox(name, &parent, position, size, false);
    if (eulerDeg != Vector3(0.0f)) go->transform().SetLocalEulerAngles(eulerDeg);
    engine::AddVisibleBody(*go, std::move(material));
    return go;
}

// A flat layer over the rectangle, its top at `top`.
GameObject* Layer(GameObject& parent, const std::string& name, const Rect& r, float top, float thickness,
                  std::string_view material) {
    // The centre lies half the thickness under the wanted top: asphalt with its top at 0.03 and a
    // thickness of 0.02 is centred at 0.02. Flat layers cast no shadows.
    return Visual(parent, name, PrimitiveType::Box, look::Material(material),
                  r.Center(top - thickness * 0.5f), {r.Width(), thickness, r.Depth()}, Vector3(0.0f), false);
}

// An octagon of two boxes under a round shape, so a car meets what it sees.
void RoundCollider(GameObject& parent, const std::string& name, Vector3 center, float radiusM,
                   float heightM) {
    // 0.924 is about the cosine of 22.5 degrees, so the box faces stand slightly inside the drawn
    // circle. A radius of 4.5 gives a side of about 8.32, with faces 4.16 from the centre.
    const float side = radiusM * 2.0f * 0.924f;
    for (float turn : {0.0f, 45.0f}) {
        // The given centre is the foot of the shape; the box is raised by half its height to stand
        // on it. The copy turned by 45 degrees covers the diagonals.
        GameObject* box = MakeBox(name, &parent, center + Vector3(0.0f, heightM * 0.5f, 0.0f),
                                  {side, heightM, side}, false);
        box->transform().SetLocalEulerAngles({0.0f, turn, 0.0f});
    }
}

void BuildStreets(GameObject& root, const content::TownRecord& record,
                  const std::vector<town::TownBlock>& blocks) {
    GameObject* streets = GameObject::Create("Streets", &root.transform());
    // One sheet covers the whole town area, so no street is a piece of its own. BuildBlocks later
    // lays the paving over it.
    Layer(*streets, "Asphalt", town::TownArea(record), kAsphaltTopM, 0.02f, "Asphalt");
    // A dash is 3 m long, along x or z as alongX says. It is centred half its 0.02 m thickness
    // under kMarkTopM, which puts its top exactly at that height above centerM.
    for (const town::LaneDash& dash : town::LayLaneDashes(record))
        Visual(*streets, "LaneDash", PrimitiveType::Box, look::Material("LaneMark"),
               dash.centerM + Vector3(0, kMarkTopM - 0.01f, 0),
               dash.alongX ? Vector3(3.0f, 0.02f, 0.18f) : Vector3(0.18f, 0.02f, 3.0f), Vector3(0.0f), false);
    for (const Vector3& at : town::LayLamps(record, blocks)) {
        const float pole = 6.0f;
        // The collider box is centred half a pole above the kerb, so with a kerb of 0.15 its
        // middle is at 3.15. The children count from there: the pole sits at 0 and the head at
        // pole / 2, the upper end.
        GameObject* lamp = MakeBox("Lamp", streets, at + Vector3(0, record.kerbHeightM + pole * 0.5f, 0),
                                   {0.22f, pole, 0.22f}, false);
        Visual(*lamp, "LampPole", PrimitiveType::Cylinder, look::Material("LampPost"), Vector3(0.0f),
               {0.2f, pole, 0.2f});
        Visual(*lamp, "LampHead", PrimitiveType::Box, look::Material("LampLight"), {0.0f, pole * 0.5f, 0.0f},
               {0.7f, 0.2f, 0.7f});
    }
}

void BuildBuildings(GameObject& parent, const town::TownBlock& block, const content::TownRecord& record,
                    town::TownRandom& random) {
    const float base = record.kerbHeightM;
    for (const town::BuildingPlot& plot :
         town::LayBuildings(block, record.pavementWidthM, kBuildingPaints, random)) {
        const Rect& f = plot.footprint;
        // The trims below count from the middle of this box. In a building 12 m high the shop
        // front lands at 1.8 - 6 = -4.2, which covers 0.3 to 3.3 m above the foot, and it stands
        // 0.1 m out from each wall so that it hides the paint behind it.
        GameObject* building =
            Solid(parent, "Building", Numbered("Building", plot.paint), f.Center(base + plot.heightM * 0.5f),
                  {f.Width(), plot.heightM, f.Depth()});
        // A dark shop front round the ground floor and a flat roof with its parapet.
        Visual(*building, "Shopfront", PrimitiveType::Box, look::Material("Shopfront"),
               {0.0f, 1.8f - plot.heightM * 0.5f, 0.0f}, {f.Width() + 0.2f, 3.0f, f.Depth() + 0.2f},
               Vector3(0.0f), false);
        // At 0.8 m thick and centred 0.4 m over the top of the box, the roof rests on it without
        // sinking in. It keeps half a metre back from each wall.
        Visual(*building, "Roof", PrimitiveType::Box, look::Material("Roof"),
               {0.0f, plot.heightM * 0.5f + 0.4f, 0.0f}, {f.Width() - 1.0f, 0.8f, f.Depth() - 1.0f},
               Vector3(0.0f), false);
    }
}

// Builds a tree with its foot at the given point, all sizes growing with the scale. The box round
// the trunk is the collider; the crown is drawn only. At scale 1 the crown's centre is 1.5 + 2.6 =
// 4.1 m up and it spans 2.0 to 6.2 m.
void BuildTree(GameObject& parent, Vector3 at, float scale, int leaves) {
    GameObject* tree = MakeBox("Tree", &parent, at + Vector3(0.0f, 1.5f * scale, 0.0f),
                               {0.5f * scale, 3.0f * scale, 0.5f * scale}, false);
    Visual(*tree, "Trunk", PrimitiveType::Cylinder, look::Material("TreeTrunk"), Vector3(0.0f),
           {0.45f * scale, 3.0f * scale, 0.45f * scale});
    Visual(*tree, "Crown", PrimitiveType::Sphere, Numbered("Leaves", leaves), {0.0f, 2.6f * scale, 0.0f},
           Vector3(4.2f * scale));
}

void BuildPark(GameObject& parent, const town::TownBlock& block, const content::TownRecord& record,
               town::TownRandom& random) {
    const float p = record.pavementWidthM;
    // Two centimetres over the kerb height, so the grass shows above the paving slabs instead of
    // flickering against them.
    const float top = record.kerbHeightM + 0.02f;
    const Rect& a = block.area;
    const Vector3 mid = a.Center(0.0f);
    // This is half a path's width: the lawns stop 3 m short of the middle on both sides, which
    // leaves paths 6 m wide.
    const float path = 3.0f;
    // Four lawns with a cross of paths between them.
    const Rect lawns[] = {{a.x0 + p, a.z0 + p, mid.x - path, mid.z - path},
                          {mid.x + path, a.z0 + p, a.x1 - p, mid.z - path},
                          {a.x0 + p, mid.z + path, mid.x - path, a.z1 - p},
                          {mid.x + path, mid.z + path, a.x1 - p, a.z1 - p}};
    for (const Rect& lawn : lawns) {
        for (const Rect& piece :
             block.holes.empty() ? std::vector<Rect>{lawn} : town::Subtract(lawn, block.holes.front()))
            Layer(parent, "Lawn", piece, top, 0.04f, "Grass");
        // Trees stand on a 13 m grid that starts 5 m inside the lawn and ends 4 m before its far
        // edge. A lawn 30 m long gets places at 5 and 18, and one of 9 m or less gets none. The
        // shift of up to 3 m keeps trunks inside the lawn and neighbours at least 7 m apart.
        for (float x = lawn.x0 + 5.0f; x < lawn.x1 - 4.0f; x += 13.0f)
            for (float z = lawn.z0 + 5.0f; z < lawn.z1 - 4.0f; z += 13.0f) {
                const Vector3 at(x + random.Uniform(-3.0f, 3.0f), record.kerbHeightM,
                                 z + random.Uniform(-3.0f, 3.0f));
                // The spot is drawn before this test, so a tree that is dropped still uses up two
                // random numbers, and a planted one takes two more for its scale and leaves.
                bool inHole = false;
                // The 3 m margin holds the widest crown: at scale 1.3 its radius is 4.2 * 1.3 / 2
                // = 2.73 m, so no crown hangs into a hole.
                for (const Rect& hole : block.holes)
                    inHole |= hole.Overlaps({at.x - 3, at.z - 3, at.x + 3, at.z + 3});
                if (!inHole) BuildTree(parent, at, random.Uniform(0.85f, 1.3f), random.Below(2));
            }
    }
}

void BuildBlocks(GameObject& root, const content::TownRecord& record,
                 const std::vector<town::TownBlock>& blocks) {
    GameObject* all = GameObject::Create("Blocks", &root.transform());
    // One generator serves the blocks in list order. Drawing more or fewer numbers in one block
    // changes the random choices in the blocks after it.
    town::TownRandom random(static_cast<std::uint32_t>(record.seed));
    // A record with a kerb height of 0 still gets slabs 2 cm thick, not boxes without height.
    const float kerb = std::max(record.kerbHeightM, 0.02f);
    for (const town::TownBlock& block : blocks) {
        GameObject* go = GameObject::Create(
            "Block" + std::to_string(block.column) + "_" + std::to_string(block.row), &all->transform());
        const char* paving = block.kind == content::BlockKind::Plaza ? "Plaza" : "Pavement";
        // Slabs are solid boxes from the ground up to the kerb height, so a car meets a real kerb
        // at their edges.
        for (const Rect& slab : block.slabs)
            if (GameObject* s = Solid(*go, "Slab", look::Material(paving), slab.Center(kerb * 0.5f),
                                      {slab.Width(), kerb, slab.Depth()}))
                s->GetComponent<engine::MeshRenderer>()->castShadows = false;
        // Other kinds of block, the plaza among them, get nothing on top of their paving here.
        if (block.kind == content::BlockKind::Buildings) BuildBuildings(*go, block, record, random);
        if (block.kind == content::BlockKind::Park) BuildPark(*go, block, record, random);
    }
}

void BuildRoundabouts(GameObject& root, const content::TownRecord& record) {
    for (const content::RoundaboutRecord& ring : record.roundabouts) {
        GameObject* go = GameObject::Create("Roundabout", &root.transform());
        go->transform().SetLocalPosition(ring.centerM);
        const float r = ring.islandRadiusM;
        // The disc is 1.2 m wider than the island, so a white rim of 0.6 m shows round it. Centred
        // 0.015 under kMarkTopM with a thickness of 0.03, its top is level with the lane dashes.
        Visual(*go, "RingMark", PrimitiveType::Cylinder, look::Material("LaneMark"),
               {0.0f, kMarkTopM - 0.015f, 0.0f}, {r * 2.0f + 1.2f, 0.03f, r * 2.0f + 1.2f}, Vector3(0.0f),
               false);
        Visual(*go, "Island", PrimitiveType::Cylinder, look::Material("Pavement"), {0.0f, 0.2f, 0.0f},
               {r * 2.0f, 0.4f, r * 2.0f}, Vector3(0.0f), false);
        // The lawn leaves a 0.8 m rim of paving, and its top at 0.25 + 0.21 = 0.46 is 6 cm over
        // the island's 0.4, so the grass shows.
        Visual(*go, "IslandLawn", PrimitiveType::Cylinder, look::Material("Grass"), {0.0f, 0.25f, 0.0f},
               {r * 2.0f - 1.6f, 0.42f, r * 2.0f - 1.6f}, Vector3(0.0f), false);
        // The round parts above have no collider, so this is what stops a car. At 0.6 m it stands
        // a little higher than the drawn lawn.
        RoundCollider(*go, "IslandKerb", Vector3(0.0f), r, 0.6f);
    }
}

void BuildTower(GameObject& parent, const content::LandmarkRecord& mark) {
    const float h = mark.heightM;
    // The shaft takes 84% of the height and is centred at 42%, which puts its foot on the ground.
    // The parts below count from that centre. With a height of 30 the shaft ends at 25.2 m; the
    // spire, centred at 12.6 + 15 = 27.6 and 4.8 m high, runs from there to exactly 30.
    GameObject* tower = Solid(parent, mark.name, look::Material("Stone"),
                              mark.positionM + Vector3(0, h * 0.42f, 0), {7.0f, h * 0.84f, 7.0f});
    Visual(*tower, "Plinth", PrimitiveType::Box, look::Material("Stone"), {0.0f, -h * 0.42f + 1.0f, 0.0f},
           {9.0f, 2.0f, 9.0f});
    // At 7.4 m this block stands 0.2 m out from the 7 m shaft on each side, so the clock faces
    // cover the stone.
    Visual(*tower, "Clock", PrimitiveType::Box, look::Material("ClockFace"), {0.0f, h * 0.34f, 0.0f},
           {7.4f, 4.0f, 7.4f});
    Visual(*tower, "Belfry", PrimitiveType::Box, look::Material("Roof"), {0.0f, h * 0.42f + 0.6f, 0.0f},
           {7.6f, 1.2f, 7.6f});
    Visual(*tower, "Spire", PrimitiveType::Cone, look::Material("Spire"), {0.0f, h * 0.5f, 0.0f},
           {7.0f, h * 0.16f, 7.0f});
}

void BuildFountain(GameObject& parent, const content::LandmarkRecord& mark) {
    const float h = mark.heightM;
    GameObject* go = GameObject::Create(mark.name, &parent.transform());
    // The origin is the foot of the fountain, unlike the tower's, so the heights below are
    // measured from the ground.
    go->transform().SetLocalPosition(mark.positionM);
    Visual(*go, "Basin", PrimitiveType::Cylinder, look::Material("Stone"), {0.0f, 0.45f, 0.0f},
           {9.0f, 0.9f, 9.0f});
    // The basin is a full cylinder, not a hollow one. The water shows because its top, at 0.95, is
    // 5 cm above the stone's 0.9, and being 0.8 m narrower it leaves a stone rim of 0.4 m.
    Visual(*go, "Pool", PrimitiveType::Cylinder, look::Material("FountainWater"), {0.0f, 0.5f, 0.0f},
           {8.2f, 0.9f, 8.2f}, Vector3(0.0f), false);
    Visual(*go, "Column", PrimitiveType::Cylinder, look::Material("Stone"), {0.0f, h * 0.4f, 0.0f},
           {0.9f, h * 0.8f, 0.9f});
    Visual(*go, "Bowl", PrimitiveType::Cylinder, look::Material("Stone"), {0.0f, h * 0.6f, 0.0f},
           {3.6f, 0.5f, 3.6f});
    // The spray reaches from 0.6 to 1.1 of the height, so it starts in the middle of the bowl and
    // rises past the nominal top.
    Visual(*go, "Spray", PrimitiveType::Sphere, look::Material("FountainWater"), {0.0f, h * 0.85f, 0.0f},
           {2.4f, h * 0.5f, 2.4f}, Vector3(0.0f), false);
    // The radius matches the 9 m basin. The column and bowl need no colliders of their own, as a
    // car is stopped at the basin's edge.
    RoundCollider(*go, "BasinWall", Vector3(0.0f), 4.5f, 1.0f);
}

void BuildLighthouse(GameObject& parent, const content::LandmarkRecord& mark) {
    const float h = mark.heightM;
    GameObject* go =
        MakeBox(mark.name, &parent, mark.positionM + Vector3(0, h * 0.4f, 0), {4.0f, h * 0.8f, 4.0f}, false);
    const int bands = 5;
    for (int i = 0; i < bands; ++i) {
        const float t = static_cast<float>(i) / bands;
        // The value is used as the full width of the cylinder: the bands measure 5.0, 4.68, 4.36,
        // 4.04 and 3.72 m across from bottom to top.
        const float radius = 5.0f - 1.6f * t;  // tapering up
        // The five bands share the 0.8 h of the collider box, counted from its middle. With h = 20
        // each gets 3.2 m and the lowest is centred at -8 + 1.6 = -6.4. The extra 0.02 m makes
        // neighbours overlap, so no gap shows between them.
        Visual(*go, "Band", PrimitiveType::Cylinder,
               look::Material(i % 2 ? "LighthouseWhite" : "LighthouseRed"),
               {0.0f, -h * 0.4f + h * 0.8f * (t + 0.5f / bands), 0.0f},
               {radius, h * 0.8f / bands + 0.02f, radius});
    }
    // From here up the sizes are fixed and stack on the shaft: the gallery fills 0 to 0.6 m above
    // it, the lantern 0.6 to 3.0 and the cap 2.9 to 4.7. The tip is thus at 0.8 h + 4.7, or 20.7 m
    // for h = 20.
    Visual(*go, "Gallery", PrimitiveType::Cylinder, look::Material("LampPost"), {0.0f, h * 0.4f + 0.3f, 0.0f},
           {4.8f, 0.6f, 4.8f});
    Visual(*go, "Lantern", PrimitiveType::Cylinder, look::Material("LampGlass"),
           {0.0f, h * 0.4f + 1.8f, 0.0f}, {2.6f, 2.4f, 2.6f});
    Visual(*go, "Cap", PrimitiveType::Cone, look::Material("LighthouseRed"), {0.0f, h * 0.4f + 3.8f, 0.0f},
           {3.2f, 1.8f, 3.2f});
}

void BuildLandmarks(GameObject& root, const content::TownRecord& record) {
    GameObject* all = GameObject::Create("Landmarks", &root.transform());
    for (const content::LandmarkRecord& mark : record.landmarks) {
        // There is no default case, so a new kind of landmark builds nothing until it gets a case
        // here.
        switch (mark.kind) {
            case content::LandmarkKind::Tower:
                BuildTower(*all, mark);
                break;
            case content::LandmarkKind::Fountain:
                BuildFountain(*all, mark);
                break;
            case content::LandmarkKind::Lighthouse:
                BuildLighthouse(*all, mark);
                break;
        }
    }
}

// Turns a centre and size into edges on the ground plane; height is ignored. A centre of x 10, z
// -20 with a size of 40 by 8 gives x from -10 to 30 and z from -24 to -16.
Rect AreaRect(const content::AreaRecord& area) {
    return {area.centerM.x - area.sizeM.x * 0.5f, area.centerM.z - area.sizeM.z * 0.5f,
            area.centerM.x + area.sizeM.x * 0.5f, area.centerM.z + area.sizeM.z * 0.5f};
}

void BuildCrane(GameObject& parent, Vector3 at) {
    GameObject* crane = GameObject::Create("Crane", &parent.transform());
    crane->transform().SetLocalPosition(at);
    const float legs = 22.0f;
    // The four legs are the crane's only solid parts. They leave 8 m free between them along x and
    // 7 m along z, so a car can drive under the beam.
    for (float x : {-4.5f, 4.5f})
        for (float z : {-4.0f, 4.0f})
            Solid(*crane, "CraneLeg", look::Material("Crane"), {x, legs * 0.5f, z}, {1.0f, legs, 1.0f});
    Visual(*crane, "CraneBeam", PrimitiveType::Box, look::Material("Crane"), {0.0f, legs, 0.0f},
           {10.5f, 1.4f, 9.5f});
    Visual(*crane, "CraneCab", PrimitiveType::Box, look::Material("Roof"), {0.0f, legs + 2.2f, 1.5f},
           {6.0f, 3.0f, 6.0f});
    // The boom reaches out over the water (-z), its counterweight back over the quay.
    Visual(*crane, "CraneBoom", PrimitiveType::Box, look::Material("Crane"), {0.0f, legs + 4.5f, -14.0f},
           {2.0f, 1.6f, 44.0f});
    Visual(*crane, "CraneWeight", PrimitiveType::Box, look::Material("Concrete"), {0.0f, legs + 3.5f, 7.0f},
           {3.5f, 2.5f, 3.0f});
    // The line is 16 m long and centred at 18, so it hangs from 26, inside the boom, down to 10 m
    // over the quay.
    Visual(*crane, "CraneHook", PrimitiveType::Box, look::Material("LampPost"), {0.0f, legs - 4.0f, -26.0f},
           {0.15f, 16.0f, 0.15f});
}

void BuildContainers(GameObject& parent, const content::ContainerStackRecord& stack,
                     town::TownRandom& random) {
    const Vector3 box(2.5f, 2.6f, 12.2f);  // a forty-foot container, its length along the heading
    const float gap = 0.3f;
    GameObject* go = GameObject::Create("Containers", &parent.transform());
    go->transform().SetLocalPosition(stack.positionM);
    go->transform().SetLocalEulerAngles({0.0f, stack.headingDeg, 0.0f});
    // Rows lie along x and columns along z, and the last gap is taken off again. Three rows, two
    // columns and a stack of 3 give 3 * 2.8 - 0.3 = 8.1 wide, 7.8 high and 2 * 12.5 - 0.3 = 24.7
    // long.
    const Vector3 whole(static_cast<float>(stack.rows) * (box.x + gap) - gap,
                        static_cast<float>(stack.stack) * box.y,
                        static_cast<float>(stack.columns) * (box.z + gap) - gap);
    // One collider holds the whole stack.
    go->AddComponent<engine::BoxCollider>()->SetSize(whole);
    // The object's origin is on the ground, so the collider is raised by half its height. It keeps
    // the full stack height even where fewer containers are drawn.
    go->GetComponent<engine::BoxCollider>()->SetCenter({0.0f, whole.y * 0.5f, 0.0f});
    for (int c = 0; c < stack.columns; ++c)
        for (int r = 0; r < stack.rows; ++r) {
            // The 1 keeps a container on the ground in each place. One number is drawn for the
            // height and one more per container for its paint, so a change here also alters the
            // stacks that follow.
            const int high = 1 + random.Below(stack.stack);
            for (int s = 0; s < high; ++s)
                Visual(*go, "Container", PrimitiveType::Box,
                       Numbered("Container", random.Below(kContainerPaints)),
                       {-whole.x * 0.5f + (box.x + gap) * (static_cast<float>(r) + 0.5f),
                        box.y * (static_cast<float>(s) + 0.5f),
                        -whole.z * 0.5f + (box.z + gap) * (static_cast<float>(c) + 0.5f)},
                       box);
        }
}

void BuildHarbour(GameObject& root, const content::TownRecord& record) {
    if (!record.harbour) return;
    const content::HarbourRecord& h = *record.harbour;
    GameObject* go = GameObject::Create("Harbour", &root.transform());
    const Rect quay = AreaRect(h.quay);
    Layer(*go, "Quay", quay, kQuayTopM, 0.04f, "Concrete");
    // The water runs from the quay's far edge (lowest z) out to the horizon.
    const Rect water{quay.x0 - 400.0f, quay.z0 - 600.0f, quay.x1 + 400.0f, quay.z0};
    // The water ends where the quay begins. The pier deck does lie over it, with its top 3 cm
    // higher.
    Layer(*go, "Water", water, kWaterTopM, 0.02f, "Water");
    // A pier counts when it has a size both ways and its centre lies beyond the quay's water edge;
    // a record with zero sizes simply has none.
    const bool hasPier = h.pier.sizeM.x > 0.0f && h.pier.sizeM.z > 0.0f && h.pier.centerM.z < quay.z0;
    const Rect pier = AreaRect(h.pier);
    // The quay wall along the water, open where the pier leaves it.
    std::vector<Rect> wall = {{quay.x0, quay.z0, quay.x1, quay.z0 + 0.8f}};
    // The cut reaches 1 m to both sides of the edge, so it goes right through the 0.8 m wall. A
    // quay from -50 to 50 with a pier from 10 to 16 keeps walls from -50 to 10 and from 16 to 50.
    if (hasPier) wall = town::Subtract(wall.front(), {pier.x0, quay.z0 - 1.0f, pier.x1, quay.z0 + 1.0f});
    for (const Rect& w : wall)
        Solid(*go, "QuayWall", look::Material("QuayWall"), w.Center(0.5f), {w.Width(), 1.0f, w.Depth()});
    if (hasPier) {
        // The deck runs half a metre into the quay, whatever end the pier's own record gives, so
        // no strip of water is left between them.
        const Rect deck{pier.x0, pier.z0, pier.x1, quay.z0 + 0.5f};
        Layer(*go, "Pier", deck, kQuayTopM, 0.04f, "Concrete");
        // Walls go along both long sides and the far end. The side at deck.z1 stays open, as that
        // is the way on from the quay.
        for (const Rect& w : {Rect{deck.x0, deck.z0, deck.x0 + 0.6f, deck.z1},
                              Rect{deck.x1 - 0.6f, deck.z0, deck.x1, deck.z1},
                              Rect{deck.x0, deck.z0, deck.x1, deck.z0 + 0.6f}})
            Solid(*go, "PierWall", look::Material("QuayWall"), w.Center(0.5f), {w.Width(), 1.0f, w.Depth()});
    }
    for (const Vector3& at : h.cranesM) BuildCrane(*go, at);
    // A generator of its own, with a shifted seed, keeps the containers unaffected by how many
    // numbers the blocks have drawn.
    town::TownRandom random(static_cast<std::uint32_t>(record.seed) + 17u);
    for (const content::ContainerStackRecord& stack : h.containers) BuildContainers(*go, stack, random);
}

void BuildRamps(GameObject& root, const content::TownRecord& record) {
    for (const content::RampRecord& ramp : record.ramps) {
        GameObject* go = GameObject::Create("Ramp", &root.transform());
        go->transform().SetLocalPosition(ramp.positionM);
        go->transform().SetLocalEulerAngles({0.0f, ramp.headingDeg, 0.0f});
        // The wedge rises towards +z here (its high end is at its own -z, so it is turned round).
        Visual(*go, "RampWedge", PrimitiveType::Wedge, look::Material("Ramp"),
               {0.0f, ramp.heightM * 0.5f, 0.0f}, {ramp.widthM, ramp.heightM, ramp.lengthM},
               {0.0f, 180.0f, 0.0f});
        // Its collider is a slab lying on the slope.
        const float slopeDeg = std::atan2(ramp.heightM, ramp.lengthM) * 57.2957795f;
        // The slab is as long as the slope itself, not its length on the ground. A ramp 1.5 high
        // and 6 long has a slope of about 14 degrees and a run of about 6.18.
        const float run = std::hypot(ramp.heightM, ramp.lengthM);
        const float thickness = 0.3f;
        GameObject* slope = GameObject::Create("RampSlope", &go->transform());
        // Lowered by half the thickness so that the slab's upper face, not its middle, follows the
        // drawn slope.
        slope->transform().SetLocalPosition({0.0f, ramp.heightM * 0.5f - thickness * 0.5f, 0.0f});
        // The minus sign lifts the +z end, the same end at which the turned wedge is high.
        slope->transform().SetLocalEulerAngles({-slopeDeg, 0.0f, 0.0f});
        slope->AddComponent<engine::BoxCollider>()->SetSize({ramp.widthM, thickness, run});
        // This closes the high end, its outer face flush with the wedge, so a car coming from
        // behind hits a wall and does not slip in under the slab.
        MakeBox("RampBack", go, {0.0f, ramp.heightM * 0.5f, ramp.lengthM * 0.5f - 0.25f},
                {ramp.widthM, ramp.heightM, 0.5f}, false);
    }
}

// Loose things a car knocks aside: real bodies with their own mass, asleep until hit.
void BuildParkedCars(GameObject& root, const content::TownRecord& record) {
    GameObject* all = GameObject::Create("ParkedCars", &root.transform());
    int n = 0;
    for (const content::PlacedRecord& placed : record.parkedCars) {
        GameObject* car = GameObject::Create("ParkedCar", &all->transform());
        car->transform().SetLocalPosition(placed.positionM);
        car->transform().SetLocalEulerAngles({0.0f, placed.headingDeg, 0.0f});
        auto* body = car->AddComponent<engine::BoxCollider>();
        body->SetSize({1.8f, 1.2f, 4.2f});
        body->SetCenter({0.0f, 0.75f, 0.0f});
        // Collider and rigid body both sit on the car's root, and the drawn parts are its
        // children, so the whole car moves as one when it is hit.
        car->AddComponent<engine::Rigidbody>()->mass = record.parkedCarMassKg;
        // Paint goes by place in the list, not by chance: the fifth car is Parked0 again, and a
        // record inserted early shifts the colours after it.
        Visual(*car, "ParkedBody", PrimitiveType::Box, Numbered("Parked", n++ % kParkedPaints),
               {0.0f, 0.65f, 0.0f}, {1.8f, 0.7f, 4.2f});
        Visual(*car, "ParkedCabin", PrimitiveType::Box, look::Material("CarGlass"), {0.0f, 1.25f, -0.2f},
               {1.6f, 0.6f, 2.2f});
        // A cylinder stands upright, so the 90 degree turn about z lays its axis across the car.
        // The size is given before the turn: 0.66 across and 0.22 wide. Centred at 0.33, the wheel
        // just touches the ground.
        for (float x : {-0.82f, 0.82f})
            for (float z : {-1.35f, 1.35f})
                Visual(*car, "ParkedWheel", PrimitiveType::Cylinder, look::Material("Tyre"), {x, 0.33f, z},
                       {0.66f, 0.22f, 0.66f}, {0.0f, 0.0f, 90.0f});
    }
}

void BuildCones(GameObject& root, const content::TownRecord& record) {
    GameObject* all = GameObject::Create("Cones", &root.transform());
    for (const content::ConeRowRecord& row : record.cones)
        for (int i = 0; i < row.count; ++i) {
            // Spreads the cones evenly with one at both ends: five get 0, 0.25, 0.5, 0.75 and 1. A
            // single cone stands at fromM, which also avoids dividing by zero.
            const float t = row.count > 1 ? static_cast<float>(i) / static_cast<float>(row.count - 1) : 0.0f;
            GameObject* cone = GameObject::Create("TrafficCone", &all->transform());
            cone->transform().SetLocalPosition(row.fromM + (row.toM - row.fromM) * t);
            auto* box = cone->AddComponent<engine::BoxCollider>();
            box->SetSize({0.4f, 0.7f, 0.4f});
            box->SetCenter({0.0f, 0.35f, 0.0f});
            cone->AddComponent<engine::Rigidbody>()->mass = record.coneMassKg;
            Visual(*cone, "ConeBase", PrimitiveType::Box, look::Material("ConeOrange"), {0.0f, 0.025f, 0.0f},
                   {0.45f, 0.05f, 0.45f});
            // Centred at 0.38 and 0.66 high, the cone starts at 0.05, right on top of its base
            // plate.
            Visual(*cone, "ConeBody", PrimitiveType::Cone, look::Material("ConeOrange"), {0.0f, 0.38f, 0.0f},
                   {0.38f, 0.66f, 0.38f});
            // The band is slightly wider than the cone is at this height, so the white shows
            // outside the orange.
            Visual(*cone, "ConeBand", PrimitiveType::Cylinder, look::Material("ConeWhite"),
                   {0.0f, 0.4f, 0.0f}, {0.22f, 0.1f, 0.22f});
        }
}

}  // namespace

GameObject* BuildTown(const content::TownRecord& record) {
    // Leaves before anything is created, so an unusable record puts no empty root in the scene.
    if (!record.usable) return nullptr;
    GameObject* root = GameObject::Create(kTownRoot);
    // Laid once and handed to both builders that need it, so the lamps and the paving go by the
    // same blocks.
    const std::vector<town::TownBlock> blocks = town::LayBlocks(record);
    BuildStreets(*root, record, blocks);
    BuildBlocks(*root, record, blocks);
    BuildRoundabouts(*root, record);
    BuildLandmarks(*root, record);
    BuildHarbour(*root, record);
    BuildRamps(*root, record);
    BuildParkedCars(*root, record);
    BuildCones(*root, record);
    return root;
}

void AddTown(const std::vector<content::LevelRecord>& levels, GameController& controller,
             content::Problems& problems) {
    // Without a town level the file is not even read, so it can add no problems to the list.
    if (!content::AnyLevelInTown(levels)) return;
    const content::TownRecord record =
        content::ReadTownFile(engine::Application::dataPath() / content::kTownFile, problems);
    GameObject* root = BuildTown(record);
    if (!root) {
        engine::Log::Warning("The town could not be built; its levels are played on open ground");
        return;
    }
    // Levels and their infos are matched by index, so both lists must be in the same order; the
    // loop stops at the shorter one. With levels 0 and 2 in town, both hold the same root pointer,
    // not copies.
    for (std::size_t i = 0; i < levels.size() && i < controller.levelsInfo.size(); ++i)
        if (levels[i].inTown) controller.levelsInfo[i].levelObjects.push_back(root);
}

}  // namespace zunk::scenes
