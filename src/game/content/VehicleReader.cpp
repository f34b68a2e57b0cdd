/*
 * Turns the parsed vehicle list into VehicleRecord values, keeping defaults or dropping entries
 * where the input is bad. ReadVehiclesFile opens the document and passes its list to ReadVehicles,
 * which gives the entries one by one to ReadVehicle. That starts from a record already holding its
 * defaults, overwrites what the JSON supplies, and hands the specs, paints, tuned fields and parts
 * to their own helpers. Each JSON object is read through its own FieldReader, and its unknown keys
 * are reported only after the known ones have been read.
 */
#include "game/content/VehicleReader.h"

#include <algorithm>
#include <utility>

#include "game/content/ContentFile.h"
#include "game/content/ContentLimits.h"
#include "game/content/FieldReader.h"
#include "game/content/VehicleTuning.h"
#include "garage/CarColors.h"

namespace zunk::content {
namespace {

// The limit is the same on both sides of zero, because offsets are in the car's own space and may
// point either way along an axis.
std::optional<engine::Vector3> Offset(FieldReader& r, const char* key, const char* consequence = nullptr) {
    return r.Vector(key, -kMaxVehicleOffsetM, kMaxVehicleOffsetM, "m", consequence);
}

// Every key of the object must be one of the table's fields, with a value in its range.
std::vector<TunedField> ReadTuned(FieldReader& vehicle, const char* key, std::span<const Tunable> table) {
    // Holds only the fields the file gives with a usable value; a field that is absent or out of
    // range gets no entry, so the component's own default stands.
    std::vector<TunedField> tuned;
    auto r = vehicle.Object(key, "its settings keep their defaults");
    if (!r) return tuned;
    // The raw object is needed to walk the keys that are really there. Object has already
    // succeeded for this key, so Find has something to point at.
    const nlohmann::json& object = *vehicle.Find(key);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Tunable* t = FindTunable(table, it.key());
        if (!t) continue;  // reported as unknown below
        const char* field = t->field;
        // The kind decides both the check and which alternative of the TunedField variant is
        // filled: a float, a vector or an enumerator name. For example, a wheelRadius of 3 fails
        // the 0.05 to 2 m range of the car table and adds nothing.
        switch (t->kind) {
            case Tunable::Kind::Number:
                if (auto v = r->Number(field, t->low, t->high, t->unit)) tuned.push_back({field, *v});
                break;
            case Tunable::Kind::Vector:
                if (auto v = r->Vector(field, t->low, t->high, t->unit)) tuned.push_back({field, *v});
                break;
            case Tunable::Kind::Choice:
                if (auto v = r->Choice(field, t->choices)) tuned.push_back({field, *v});
                break;
        }
    }
    r->ReportUnknownKeys();
    return tuned;
}

// Reading goes on after a fault that rules the part out, so one pass reports the problems of its
// remaining fields too; the verdict waits in `usable` until the end.
std::optional<PartRecord> ReadPart(FieldReader& p) {
    PartRecord part;
    bool usable = true;
    part.name = p.Text("name").value_or(part.name);
    if (!p.Has("joint")) {
        p.Find("joint");
        p.Report("joint", "missing; the part is left off");
        usable = false;
    } else if (auto joint = p.Choice("joint", {"hinge", "fixed"})) {
        part.joint = *joint == "hinge" ? PartJoint::Hinge : PartJoint::Fixed;
    } else {
        // A joint that is given but is neither of the two names also drops the part; it does not
        // fall back to the Fixed default.
        usable = false;
    }
    // A missing position keeps the default origin, while one that is given but unusable drops the
    // part. The Has test is what tells the two apart.
    if (auto position = Offset(p, "position", "the part is left off"))
        part.positionM = *position;
    else if (p.Has("position"))
        usable = false;
    part.sizeM = p.Vector("size", kMinPartSizeM, kMaxPartSizeM, "m").value_or(part.sizeM);
    part.massKg = p.Number("mass", kMinPartMassKg, kMaxPartMassKg, "kg").value_or(part.massKg);
    // Without a usable value this stays infinite, so the joint holds under any load.
    part.breakForceN =
        p.Number("breakForce", kMinBreakForceN, kMaxBreakForceN, "N").value_or(part.breakForceN);
    part.anchorM = Offset(p, "anchor").value_or(part.anchorM);
    part.axis = p.Direction("axis").value_or(part.axis);
    part.mirror = p.Flag("mirror").value_or(false);
    part.material = p.Text("material").value_or(part.material);
    part.brokenMaterial = p.Text("brokenMaterial").value_or(part.brokenMaterial);
    // Kept optional instead of given a default, so users of the record can tell that no shatter
    // force was set.
    part.shatterForceN = p.Number("shatterForce", kMinBreakForceN, kMaxBreakForceN, "N");
    p.ReportUnknownKeys();
    if (!usable) return std::nullopt;
    return part;
}

void ReadSpecs(FieldReader& vehicle, VehicleSpecs& specs) {
    auto r = vehicle.Object("specs", "its bars keep their defaults");
    if (!r) return;
    // Pairs each key with the address of its member, so the loop below writes straight into the
    // caller's specs.
    const std::pair<const char*, float*> bars[] = {{"speed", &specs.speed},
                                                   {"brakes", &specs.brakes},
                                                   {"power", &specs.power},
                                                   {"acceleration", &specs.acceleration},
                                                   {"nos", &specs.nos}};
    // A bar outside 0 to 1 keeps what it had: a speed of 1.4 leaves the default 0.5.
    for (const auto& [key, bar] : bars) *bar = r->Number(key, 0.0f, 1.0f).value_or(*bar);
    specs.driveTerrain = r->Text("driveTerrain").value_or(specs.driveTerrain);
    r->ReportUnknownKeys();
}

std::string ColourNameList() {
    std::string names;
    for (std::string_view name : CarColorNames())
        names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return names;
}

// The colour names the garage offers for the car, as codes; a bad or repeated name is left out.
void ReadPaints(FieldReader& r, std::vector<int>& codes) {
    const nlohmann::json* list = r.List("paints");
    if (!list) return;
    // Collected apart from `codes`, so the record's default offer is replaced only once at least
    // one colour has proved valid.
    std::vector<int> read;
    const auto names = CarColorNames();
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The limit counts entries, not accepted colours, so bad and repeated names use up places
        // too. With three colours, reading stops at the fourth entry, index 3.
        if (i == names.size()) {
            r.Report("paints", "has more than " + std::to_string(names.size()) +
                                   " entries, one per colour; the rest are left out");
            break;
        }
        const nlohmann::json& entry = (*list)[i];
        const std::string key = "paints[" + std::to_string(i) + "]";
        // A colour's code is its index in CarColorNames; -1 means no match, which covers entries
        // that are not strings as well.
        int code = -1;
        if (entry.is_string())
            for (std::size_t c = 0; c < names.size(); ++c)
                if (entry.get_ref<const std::string&>() == names[c]) code = static_cast<int>(c);
        if (code < 0) {
            r.Report(key,
                     "must be one of " + ColourNameList() + ", not " + Shown(entry) + "; it is left out");
        } else if (std::find(read.begin(), read.end(), code) != read.end()) {
            r.Report(key, "repeats " + Shown(entry) + "; it is left out");
        } else {
            // Appending keeps the file's order, which is the order the garage offers them in.
            read.push_back(code);
        }
    }
    if (read.empty())
        r.Report("paints", "offers no colour; the car's own colour is offered");
    else
        codes = std::move(read);
}

// `index` is the entry's place in the file. It names the record in the problems, supplies a
// fallback name such as "Vehicle3", and marks the first car.
std::optional<VehicleRecord> ReadVehicle(const nlohmann::json& entry, int index, Problems& problems) {
    const std::string record = "vehicle " + std::to_string(index);
    if (!entry.is_object()) {
        problems.Add(kVehiclesFile, record, "-",
                     "must be an object, not " + Shown(entry) + "; the vehicle is left out");
        return std::nullopt;
    }
    VehicleRecord vehicle;
    FieldReader r(entry, problems, kVehiclesFile, record);
    vehicle.name = r.Text("name").value_or("Vehicle" + std::to_string(index));
    // For index 0 a price such as 500 is reported and not stored, so priceCoins stays 0. Other
    // cars keep 0 as well when no usable price is given.
    if (auto price = r.WholeNumber("price", 0, kMaxVehiclePriceCoins)) {
        if (index == 0 && *price != 0)
            r.Report("price", "must be 0 for the first vehicle, which a new player owns, not " +
                                  std::to_string(*price) + "; it is free");
        else
            vehicle.priceCoins = static_cast<int>(*price);
    }
    ReadSpecs(r, vehicle.specs);
    // The file gives three components from 0 to 1; alpha is fixed at 1.
    if (auto paint = r.Vector("paint", 0.0f, 1.0f)) vehicle.paint = {paint->x, paint->y, paint->z, 1.0f};
    ReadPaints(r, vehicle.paintCodes);
    if (auto body = r.Object("body", "it keeps the default box")) {
        vehicle.bodySizeM =
            body->Vector("size", kMinBodySizeM, kMaxBodySizeM, "m").value_or(vehicle.bodySizeM);
        vehicle.bodyCenterM = Offset(*body, "center").value_or(vehicle.bodyCenterM);
        body->ReportUnknownKeys();
    }
    vehicle.rigidbody = ReadTuned(r, "rigidbody", RigidbodyTunables());
    vehicle.car = ReadTuned(r, "car", CarTunables());
    if (const nlohmann::json* parts = r.List("parts")) {
        for (std::size_t i = 0; i < parts->size(); ++i) {
            // Reached only when there is an entry beyond the limit, so a list of exactly
            // kMaxListEntries parts is read without a report.
            if (i == kMaxListEntries) {
                r.Report("parts", "has more than " + std::to_string(kMaxListEntries) +
                                      " entries; the rest are left off");
                break;
            }
            auto p = r.Entry("parts", i, (*parts)[i], "the part is left off");
            if (!p) continue;
            if (auto part = ReadPart(*p)) vehicle.parts.push_back(std::move(*part));
        }
    }
    // Has to follow every read of this object's keys, including the sections above.
    r.ReportUnknownKeys();
    return vehicle;
}

}  // namespace

// Entries left out close the gap in the result but not in the numbering: if the second of three is
// not an object, two records come back and the last is still reported as "vehicle 2".
std::vector<VehicleRecord> ReadVehicles(const nlohmann::json& list, Problems& problems) {
    std::vector<VehicleRecord> vehicles;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (auto vehicle = ReadVehicle(list[i], static_cast<int>(i), problems))
            vehicles.push_back(std::move(*vehicle));
    return vehicles;
}

// A document that cannot be read and one without a usable list both give an empty result.
std::vector<VehicleRecord> ReadVehiclesFile(const std::filesystem::path& file, Problems& problems) {
    auto document = ReadContentDocument(file, kVehiclesFile, problems);
    if (!document) return {};
    const nlohmann::json* list = ContentList(*document, kVehiclesFile, "vehicles", problems);
    return list ? ReadVehicles(*list, problems) : std::vector<VehicleRecord>{};
}

}  // namespace zunk::content
